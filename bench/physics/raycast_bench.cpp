// Ray casts against meshes of garment size and against scenes of many primitives.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/headless_runner.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/geometry.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/triangle_bvh.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {
namespace {

// A wavy grid of n x n quads (2 n^2 triangles) over [-1, 1]^2, like a cloth panel.
std::shared_ptr<Mesh> MakeGrid(int n) {
  auto mesh = std::make_shared<Mesh>("grid");
  std::vector<Vec3> v;
  std::vector<Vec2> uv;
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) {
      // Both loops include their end value, so n quads a side need (n + 1) squared vertices,
      // stored row by row; n = 50 gives 2,601.
      const float u = float(x) / float(n), w = float(y) / float(n);
      v.push_back({u * 2 - 1, w * 2 - 1, 0.1f * std::sin(u * 12.0f) * std::cos(w * 9.0f)});
      uv.push_back({u, w});
    }
  std::vector<std::uint32_t> idx;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // A row holds n + 1 vertices, so that is the step to the vertex above. With n = 50, the quad
      // at x = 0, y = 1 has bl = 51, br = 52, tl = 102 and tr = 103.
      const std::uint32_t bl = std::uint32_t(y * (n + 1) + x), br = bl + 1;
      const std::uint32_t tl = bl + std::uint32_t(n + 1), tr = tl + 1;
      idx.insert(idx.end(), {bl, tl, tr, bl, tr, br});
    }
  mesh->SetVertices(std::move(v));
  mesh->SetUVs(std::move(uv));
  mesh->SetTriangles(std::move(idx));
  return mesh;
}

// The fixed seed makes every call with the same count return the same rays, which is what lets the
// tree and brute-force timings be compared. Targets reach 1.2 while the panel ends at 1, so some
// rays pass beside it and misses are timed too.
std::vector<Ray> RaysAtPanel(int count) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> d(-1.2f, 1.2f);
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) {
    // Origins stay within 0.36 of the axis (1.2 * 0.3), three units in front of the panel.
    const Vec3 o(d(rng) * 0.3f, d(rng) * 0.3f, -3.0f);
    rays.push_back({o, glm::normalize(Vec3(d(rng), d(rng), 0) - o)});
  }
  return rays;
}

// The tree against testing every triangle, on the same rays.
void BM_MeshRaycastBvh(benchmark::State& state) {
  HeadlessRunner runner;
  GameObject& go = GameObject::Create("panel");
  go.AddComponent<MeshCollider>(MakeGrid(int(state.range(0))));
  const auto rays = RaysAtPanel(256);
  size_t i = 0;
  for (auto _ : state) {
    RaycastHit hit;
    // The index wraps after 256 casts, so the time is an average over the whole set, not the cost
    // of one lucky ray.
    benchmark::DoNotOptimize(Physics::Raycast(rays[i++ % rays.size()], hit));
  }
  state.counters["triangles"] = double(2 * state.range(0) * state.range(0));
}
BENCHMARK(BM_MeshRaycastBvh)->Arg(50)->Arg(100)->Arg(200);

void BM_MeshRaycastBruteForce(benchmark::State& state) {
  auto mesh = MakeGrid(int(state.range(0)));
  const auto& v = mesh->vertices();
  const auto& idx = mesh->triangles();
  const auto rays = RaysAtPanel(256);
  size_t i = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ % rays.size()];
    // The nearest distance so far is handed to RayTriangle as its limit. The result is stored
    // without a comparison here, so finding the nearest hit relies on that limit.
    float best = geom::kInfinity;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      geom::TriangleHit h;
      if (geom::RayTriangle(r.origin, r.direction, v[idx[t]], v[idx[t + 1]], v[idx[t + 2]], best,
                            h))
        best = h.t;
    }
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_MeshRaycastBruteForce)->Arg(50)->Arg(100);

// What a morph costs the collider: one rebuild of the tree.
void BM_BvhBuild(benchmark::State& state) {
  auto mesh = MakeGrid(int(state.range(0)));
  // Kept outside the loop so that constructing and destroying the tree object is not timed.
  TriangleBvh bvh;
  for (auto _ : state) {
    bvh.Build(mesh->vertices(), mesh->triangles());
    benchmark::DoNotOptimize(bvh.nodeCount());
  }
}
BENCHMARK(BM_BvhBuild)->Arg(50)->Arg(100);

// What a morph that keeps the triangles costs: refitting the boxes.
void BM_BvhRefit(benchmark::State& state) {
  auto mesh = MakeGrid(int(state.range(0)));
  TriangleBvh bvh;
  bvh.Build(mesh->vertices(), mesh->triangles());
  // Only positions change: the count and order of the vertices stay as built, so the tree's
  // triangles still refer to the right ones. The shear lifts x = 1 by 0.3 and lowers x = -1 by as
  // much.
  std::vector<Vec3> moved = mesh->vertices();
  for (auto& p : moved) p.z += 0.3f * p.x;
  for (auto _ : state) benchmark::DoNotOptimize(bvh.Refit(moved));
}
BENCHMARK(BM_BvhRefit)->Arg(50)->Arg(100);

// A garment whose blend weight changes every frame: morph, refit, then one tap.
void BM_MorphThenRaycast(benchmark::State& state) {
  HeadlessRunner runner;
  auto mesh = MakeGrid(int(state.range(0)));
  std::vector<Vec3> delta(size_t(mesh->vertexCount()));
  for (size_t i = 0; i < delta.size(); ++i) delta[i] = Vec3(0, 0, 0.5f * mesh->vertices()[i].x);
  mesh->AddBlendShape("lean", delta);
  GameObject& go = GameObject::Create("garment");
  auto& skin = go.AddComponent<SkinnedMeshRenderer>();
  skin.SetSharedMesh(mesh);
  // Unlike in BM_MeshRaycastBvh, no mesh is passed; the skinned renderer added before it holds the
  // one that morphs.
  go.AddComponent<MeshCollider>();
  const auto rays = RaysAtPanel(64);
  size_t i = 0;
  float w = 0;
  for (auto _ : state) {
    // Runs 1, 2, up to 100, then 0 and round again, so the weight differs from the previous pass
    // each time and no cast can reuse the last shape.
    w = w >= 100 ? 0 : w + 1;
    skin.SetBlendShapeWeight(0, w);
    RaycastHit hit;
    benchmark::DoNotOptimize(Physics::Raycast(rays[i++ % rays.size()], hit));
  }
}
BENCHMARK(BM_MorphThenRaycast)->Arg(50);

// A screen tap over a scene of boxes (the per-collider bounds test dominates).
void BM_SceneRaycastBoxes(benchmark::State& state) {
  HeadlessRunner runner;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> d(-20.0f, 20.0f);
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& go = GameObject::Create("box");
    go.transform().localPosition = Vec3(d(rng), d(rng), 10 + d(rng));
    go.AddComponent<BoxCollider>();
  }
  // Starts at the near end of the boxes' depth range (-10 to 30) and runs down the middle, while x
  // and y spread over 20 either way, so few boxes lie on its path.
  const Ray r{Vec3(0, 0, -10), Vec3(0, 0, 1)};
  for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(r));
}
BENCHMARK(BM_SceneRaycastBoxes)->Arg(50)->Arg(500);

}  // namespace
}  // namespace engine

// Defines main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();

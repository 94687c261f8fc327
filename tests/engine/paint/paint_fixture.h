#pragma once

// A painted test sheet: one unit square in the XY plane facing -Z (toward a camera on -Z), cut
// at x = 0 into two uv islands with a gutter between them, so the seam is a real uv seam:
//   left half  x in [-0.5, 0] -> u in [0.0, 0.4]
//   right half x in [ 0, 0.5] -> u in [0.6, 1.0]
//   y in [-0.5, 0.5]          -> v in [0, 1]
// Its one blend shape, "shift", moves the whole sheet kShift along +X at 100.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/headless_runner.h"
#include "engine/paint/paint_surface.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine::test {

inline constexpr float kShift = 0.3f;
inline constexpr int kLayerSize = 128;

inline std::shared_ptr<Mesh> TwoIslandSheet(int cellsPerHalf = 8) {
  auto mesh = std::make_shared<Mesh>("sheet");
  std::vector<Vec3> v;
  std::vector<Vec2> uv;
  std::vector<std::uint32_t> idx;
  const int n = cellsPerHalf;
  for (int island = 0; island < 2; ++island) {
    const std::uint32_t base = std::uint32_t(v.size());
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        const float fx = float(i) / float(n), fy = float(j) / float(n);
        const float x = island == 0 ? -0.5f + 0.5f * fx : 0.5f * fx;
        v.push_back({x, fy - 0.5f, 0.0f});
        uv.push_back({island == 0 ? 0.4f * fx : 0.6f + 0.4f * fx, fy});
      }
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const std::uint32_t bl = base + std::uint32_t(j * (n + 1) + i), br = bl + 1;
        const std::uint32_t tl = bl + std::uint32_t(n + 1), tr = tl + 1;
        // Clockwise seen from -Z: bottom-left, top-left, top-right, bottom-right.
        idx.insert(idx.end(), {bl, tl, tr, bl, tr, br});
      }
  }
  mesh->SetVertices(v);
  mesh->SetUVs(uv);
  mesh->SetTriangles(idx);
  mesh->RecalculateNormals();
  mesh->AddBlendShape("shift", std::vector<Vec3>(v.size(), Vec3(kShift, 0, 0)));
  return mesh;
}

// Where the centre of texel (x, y) of a layer lies on the unmorphed sheet; nullopt in the gutter.
inline std::optional<Vec3> SheetPoint(int x, int y, int size = kLayerSize) {
  const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
  if (u <= 0.4f) return Vec3(u / 0.8f - 0.5f, v - 0.5f, 0.0f);
  if (u >= 0.6f) return Vec3((u - 0.6f) / 0.8f, v - 0.5f, 0.0f);
  return std::nullopt;
}

// A headless engine with one sheet (skinned renderer, collider, paint layers).
class PaintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& go = GameObject::Create("Sheet");
    sheet = &go;
    skin = &go.AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(TwoIslandSheet());
    collider = &go.AddComponent<MeshCollider>();
    surface = &go.AddComponent<PaintSurface>();
    surface->CreateGarmentLayers(kLayerSize);
  }

  HeadlessRunner runner;
  GameObject* sheet = nullptr;
  SkinnedMeshRenderer* skin = nullptr;
  MeshCollider* collider = nullptr;
  PaintSurface* surface = nullptr;
};

}  // namespace engine::test

// Levels of detail: what a mesh keeps, when they are dropped, how they are built and which one
// the renderer draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_lod.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "tests/engine/render/gl_fixture.h"

using namespace engine;

namespace {

// Two sub-meshes (two triangles each) over four vertices, with one level of one triangle each.
std::shared_ptr<Mesh> QuadPair() {
  auto m = std::make_shared<Mesh>("pair");
  m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  m->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}, 0);
  m->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}, 1);
  return m;
}

MeshLod HalfOfQuadPair(float screenHeight) {
  return MeshLod{screenHeight, {0, 1, 2, 0, 2, 3}, {SubMesh{0, 3}, SubMesh{3, 3}}};
}

TEST(MeshLods, TheLevelDrawnFollowsTheShareOfTheView) {
  auto m = QuadPair();
  m->SetLods({HalfOfQuadPair(0.4f), HalfOfQuadPair(0.2f)});
  ASSERT_EQ(m->lods().size(), 2u);
  const struct {
    float screenHeight;
    int lod;
  } cases[] = {{2.0f, 0}, {0.4f, 0}, {0.39f, 1}, {0.2f, 1}, {0.1f, 2}, {0.0f, 2}};
  for (const auto& c : cases) EXPECT_EQ(m->LodFor(c.screenHeight), c.lod) << c.screenHeight;
  // The full set first, then each level's indices.
  EXPECT_EQ(m->LodIndexOffset(0), 0);
  EXPECT_EQ(m->LodIndexOffset(1), 12);
  EXPECT_EQ(m->LodIndexOffset(2), 18);
  EXPECT_EQ(m->GetLodSubMesh(2, 1).indexStart, 3);
  EXPECT_EQ(m->GetLodSubMesh(0, 1).indexStart, 6);  // the mesh's own
}

TEST(MeshLods, LevelsThatDoNotFitTheMeshAreRefused) {
  const struct {
    const char* what;
    MeshLod lod;
    const char* log;
  } cases[] = {
      {"one sub-mesh for two", MeshLod{0.3f, {0, 1, 2}, {SubMesh{0, 3}}}, "has 1 sub-meshes for 2"},
      {"an index past the vertices", MeshLod{0.3f, {0, 1, 9}, {SubMesh{0, 3}, SubMesh{0, 3}}}, "indices out of range"},
      {"a range past the indices", MeshLod{0.3f, {0, 1, 2}, {SubMesh{0, 3}, SubMesh{3, 3}}}, "outside its indices"},
      {"no screen height", MeshLod{0.0f, {0, 1, 2}, {SubMesh{0, 3}, SubMesh{0, 3}}}, "out of order"},
  };
  for (const auto& c : cases) {
    auto m = QuadPair();
    LogCapture logs;
    m->SetLods({c.lod});
    EXPECT_TRUE(m->lods().empty()) << c.what;
    EXPECT_TRUE(logs.Contains(c.log)) << c.what;
  }
  auto m = QuadPair();
  LogCapture logs;
  m->SetLods({HalfOfQuadPair(0.2f), HalfOfQuadPair(0.4f)});  // rising: out of order
  EXPECT_TRUE(m->lods().empty());
  EXPECT_TRUE(logs.Contains("out of order"));
}

TEST(MeshLods, NewIndicesOrAVertexCountDropTheLevelsAndEverythingElseKeepsThem) {
  struct Edit {
    const char* what;
    void (*apply)(Mesh&);
    bool keeps;
  };
  const Edit edits[] = {
      {"new uvs", [](Mesh& m) { m.SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}}); }, true},
      {"a blend shape", [](Mesh& m) { m.AddBlendShape("lift", std::vector<Vec3>(4, Vec3(0, 1, 0))); }, true},
      {"moved vertices", [](Mesh& m) { m.SetVertices({{0, 0, 1}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}); }, true},
      {"an in-place morph", [](Mesh& m) { m.mutableVertices()[0].x = 0.5f; m.MarkModified(); }, true},
      {"new triangles", [](Mesh& m) { m.SetTriangles({0, 1, 2}); }, false},
      {"one sub-mesh replaced", [](Mesh& m) { m.SetTriangles(std::vector<std::uint32_t>{0, 1, 2}, 1); }, false},
      {"another vertex count", [](Mesh& m) { m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}); }, false},
      {"an in-place topology edit", [](Mesh& m) { m.MarkModified(true); }, false},
      {"cleared", [](Mesh& m) { m.Clear(); }, false},
  };
  for (const Edit& e : edits) {
    auto m = QuadPair();
    m->SetLods({HalfOfQuadPair(0.3f)});
    e.apply(*m);
    EXPECT_EQ(m->lods().size(), e.keeps ? 1u : 0u) << e.what;
  }
  auto m = QuadPair();
  m->SetLods({HalfOfQuadPair(0.3f)});
  const Mesh copy(*m);
  EXPECT_EQ(copy.lods().size(), 1u);
}

// The vertices a set of indices uses.
std::set<std::uint32_t> Used(const std::vector<std::uint32_t>& indices) { return {indices.begin(), indices.end()}; }

TEST(GenerateLods, ASmoothMeshGetsCoarserLevelsOverItsOwnVertices) {
  auto sphere = primitives::Sphere(0.5f, 32, 64);
  const int full = sphere->triangleCount();
  const LodGoal goals[] = {{0.4f, 0.5f, 0.01f}, {0.2f, 0.25f, 0.02f}};
  ASSERT_EQ(GenerateLods(*sphere, goals), 2);
  const auto& lods = sphere->lods();
  EXPECT_LE(lods[0].indices.size() / 3, size_t(full) * 6 / 10);
  EXPECT_LE(lods[1].indices.size() / 3, size_t(full) * 3 / 10);
  EXPECT_LT(lods[1].indices.size(), lods[0].indices.size());
  for (const MeshLod& l : lods) {
    EXPECT_LT(*Used(l.indices).rbegin(), std::uint32_t(sphere->vertexCount()));
    EXPECT_EQ(l.subMeshes.size(), size_t(sphere->subMeshCount()));
    // Still a closed ball: every kept vertex lies on the sphere and the poles are still there.
    float top = -1, bottom = 1;
    for (std::uint32_t i : l.indices) {
      EXPECT_NEAR(glm::length(sphere->vertices()[i]), 0.5f, 1e-4f);
      top = std::max(top, sphere->vertices()[i].y);
      bottom = std::min(bottom, sphere->vertices()[i].y);
    }
    EXPECT_NEAR(top, 0.5f, 1e-4f);
    EXPECT_NEAR(bottom, -0.5f, 1e-4f);
  }
}

TEST(GenerateLods, OpenEdgesStayWhereTheyAreAndSmallMeshesGetNoLevels) {
  // A flat sheet: its outline is an open edge, so the corners and the sides must survive.
  auto sheet = primitives::Plane(1.0f, 1.0f, 24, 24);
  const LodGoal goals[] = {{0.3f, 0.25f, 0.02f}};
  ASSERT_EQ(GenerateLods(*sheet, goals), 1);
  Vec3 lo(1e9f), hi(-1e9f);
  for (std::uint32_t i : sheet->lods()[0].indices) {
    lo = glm::min(lo, sheet->vertices()[i]);
    hi = glm::max(hi, sheet->vertices()[i]);
  }
  EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-5f);
  EXPECT_NEAR(std::max(hi.y - lo.y, hi.z - lo.z), 1.0f, 1e-5f);

  // Two triangles cannot lose a fifth: no level, and earlier levels are replaced.
  auto quad = primitives::Quad();
  quad->SetLods({MeshLod{0.3f, quad->triangles(), {quad->GetSubMesh(0)}}});
  EXPECT_EQ(GenerateLods(*quad, goals), 0);
  EXPECT_TRUE(quad->lods().empty());
}

class MeshLodRender : public test::GlTest {};

// A ball drawn near uses every triangle; moved far away it draws its coarse level and still
// covers the same pixels.
TEST_F(MeshLodRender, AFarObjectDrawsItsCoarseLevel) {
  auto& camGo = GameObject::Create("cam");
  camGo.transform().SetPosition({0, 0, -3});
  auto& cam = camGo.AddComponent<Camera>();
  cam.fieldOfView = 40.0f;
  cam.backgroundColor = Color::black();
  auto ball = primitives::Sphere(0.5f, 32, 64);
  const LodGoal goals[] = {{0.4f, 0.5f, 0.01f}, {0.2f, 0.25f, 0.02f}};
  ASSERT_EQ(GenerateLods(*ball, goals), 2);
  auto& go = GameObject::Create("ball");
  go.AddComponent<MeshFilter>().sharedMesh = ball;
  go.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create(shaders::kUnlit));

  auto lit = [](const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) n += img.At(x, y)[0] > 40;
    return n;
  };
  // Near: the ball fills about a third of the view's height.
  std::vector<DrawItem> items = renderSystem().CollectVisible(cam);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].lod, 0);
  RenderScreen();
  EXPECT_EQ(renderSystem().lastFrameStats().triangles, ball->triangleCount());

  // Far: a tenth of that; drawn with the last level, at the scale a full-detail ball would show.
  camGo.transform().SetPosition({0, 0, -30});
  items = renderSystem().CollectVisible(cam);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].lod, 2);
  const Image coarse = RenderScreen();
  EXPECT_EQ(renderSystem().lastFrameStats().triangles, int(ball->lods()[1].indices.size() / 3));
  ball->SetLods({});
  const Image fine = RenderScreen();
  EXPECT_EQ(renderSystem().lastFrameStats().triangles, ball->triangleCount());
  EXPECT_NEAR(lit(coarse), lit(fine), lit(fine) / 10 + 4);
  EXPECT_GT(lit(fine), 100);
}

}  // namespace

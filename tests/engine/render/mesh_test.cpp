/*
 * Checks how a skinned renderer applies blend shapes and how a mesh keeps its own books: version
 * counters, sub-mesh index ranges, shape names, recomputed normals and tangents. Most of the morph
 * tests share one small mesh, which goes in through SetSharedMesh before the weights, since a
 * weight is accepted only for a shape that the current mesh has. Reading the current vertices or
 * the baked mesh then brings the morph up to date, so the counters are compared around those
 * reads. Refused input shows in the return value, in unchanged state or in the log that
 * HeadlessRunner captures.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/primitives.h"
#include "tests/support/param_names.h"

using namespace engine;

namespace {

// Two vertices; shape 0 moves both along +X by 2, shape 1 moves vertex 1 up by 4.
std::shared_ptr<Mesh> TwoShapeMesh() {
  auto m = std::make_shared<Mesh>("pair");
  m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  // Origin, up, right: clockwise as seen from -Z, in agreement with the -Z normals.
  m->SetTriangles({0, 2, 1});
  // Shape indices are handed out in the order of adding, and the tests rely on 0 being "slide" and
  // 1 being "lift".
  EXPECT_EQ(m->AddBlendShape("slide", {{2, 0, 0}, {2, 0, 0}, {2, 0, 0}}), 0);
  EXPECT_EQ(m->AddBlendShape("lift", {{0, 0, 0}, {0, 4, 0}, {0, 0, 0}}), 1);
  return m;
}

// Weights are percentages and go to the renderer raw, so a case may lie outside 0 to 100.
struct MorphCase {
  float slide;
  float lift;
  Vec3 vertex1;  // expected position of vertex 1
};

class BlendShapeMorph : public ::testing::TestWithParam<MorphCase> {};

TEST_P(BlendShapeMorph, WeightsScaleDeltasAndClampToRange) {
  HeadlessRunner runner;
  auto& go = GameObject::Create("garment");
  auto& skin = go.AddComponent<SkinnedMeshRenderer>();
  skin.SetSharedMesh(TwoShapeMesh());
  skin.SetBlendShapeWeight(0, GetParam().slide);
  skin.SetBlendShapeWeight(1, GetParam().lift);
  // Vertex 1 starts at (1, 0, 0), and the scaled deltas of both shapes are summed onto it. Slide
  // 50 with lift 25 gives x = 1 + 0.5 * 2 = 2 and y = 0.25 * 4 = 1.
  const Vec3 v = skin.currentVertices()[1];
  EXPECT_NEAR(v.x, GetParam().vertex1.x, 1e-5f);
  EXPECT_NEAR(v.y, GetParam().vertex1.y, 1e-5f);
  EXPECT_NEAR(v.z, GetParam().vertex1.z, 1e-5f);
  // The stored weight is the clamped one.
  EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(0), Mathf::Clamp(GetParam().slide, 0.0f, 100.0f));
}

INSTANTIATE_TEST_SUITE_P(Weights, BlendShapeMorph,
                         ::testing::Values(MorphCase{0, 0, {1, 0, 0}}, MorphCase{50, 0, {2, 0, 0}},
                                           MorphCase{100, 0, {3, 0, 0}},
                                           MorphCase{0, 50, {1, 2, 0}},
                                           MorphCase{50, 25, {2, 1, 0}},
                                           MorphCase{-30, 0, {1, 0, 0}},    // below range
                                           MorphCase{250, 0, {3, 0, 0}},    // above range
                                           MorphCase{100, 100, {3, 4, 0}}),
    [](const auto& info) { return "Slide" + hemloft::testing::NumberName(info.param.slide) + "_Lift" + hemloft::testing::NumberName(info.param.lift); });

TEST(BlendShapes, MorphRunsOnlyWhenWeightsOrMeshChange) {
  HeadlessRunner runner;
  auto& go = GameObject::Create("garment");
  auto& skin = go.AddComponent<SkinnedMeshRenderer>();
  auto mesh = TwoShapeMesh();
  skin.SetSharedMesh(mesh);
  skin.SetBlendShapeWeight(0, 50);
  const Mesh* baked = skin.bakedMesh();
  ASSERT_NE(baked, nullptr);
  // Taken after the first read, so the later checks count morphs relative to it and do not depend
  // on what the set-up cost.
  const int afterFirst = skin.morphCount();
  const auto deform = skin.deformVersion();

  for (int i = 0; i < 5; ++i) skin.bakedMesh();
  skin.SetBlendShapeWeight(0, 50);  // same value: not a change
  skin.currentVertices();
  EXPECT_EQ(skin.morphCount(), afterFirst);
  EXPECT_EQ(skin.deformVersion(), deform);

  // The setter raises deformVersion at once, but the morph waits for the next read. The two
  // bakedMesh calls that follow therefore cost one morph between them.
  skin.SetBlendShapeWeight(0, 60);
  EXPECT_GT(skin.deformVersion(), deform) << "a pending change is visible before the morph";
  skin.bakedMesh();
  EXPECT_EQ(skin.morphCount(), afterFirst + 1);
  EXPECT_EQ(skin.bakedMesh(), baked) << "the baked mesh keeps its identity across morphs";

  // Editing the shared mesh re-morphs as well.
  auto verts = mesh->vertices();
  // Neither shape has a delta along Z, so the 7 must come through unchanged whatever the weights
  // are.
  verts[1].z = 7.0f;
  mesh->SetVertices(verts);
  EXPECT_NEAR(skin.currentVertices()[1].z, 7.0f, 1e-6f);
  EXPECT_EQ(skin.morphCount(), afterFirst + 2);
}

TEST(BlendShapes, BadIndicesAreRefusedWithALogLine) {
  HeadlessRunner runner;
  auto& go = GameObject::Create("garment");
  auto& skin = go.AddComponent<SkinnedMeshRenderer>();
  // This weight must not be held back for a later mesh: applied to "slide", it would put vertex 1
  // at x = 2, and the last check expects 1.
  skin.SetBlendShapeWeight(0, 50);  // no mesh yet
  skin.SetSharedMesh(TwoShapeMesh());
  skin.SetBlendShapeWeight(2, 50);
  skin.SetBlendShapeWeight(-1, 50);
  EXPECT_TRUE(runner.logs().Contains("no blend shape 2"));
  EXPECT_TRUE(runner.logs().Contains("no blend shape -1"));
  EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(2), 0.0f);
  EXPECT_EQ(skin.currentVertices()[1], Vec3(1, 0, 0));
}

// Weights are carried over by name, not by index. "lift" moves from index 1 to index 0 and takes
// its 40 along, while "other" now sits at index 1 and must start from 0.
TEST(BlendShapes, NewMeshKeepsWeightsOfSameNamedShapes) {
  HeadlessRunner runner;
  auto& go = GameObject::Create("garment");
  auto& skin = go.AddComponent<SkinnedMeshRenderer>();
  skin.SetSharedMesh(TwoShapeMesh());
  skin.SetBlendShapeWeight(1, 40);  // "lift"
  auto swapped = std::make_shared<Mesh>("variant");
  swapped->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  swapped->AddBlendShape("lift", {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}});
  swapped->AddBlendShape("other", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  skin.SetSharedMesh(swapped);
  EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(0), 40.0f);
  EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(1), 0.0f);
  EXPECT_EQ(swapped->GetBlendShapeIndex("lift"), 0);
  EXPECT_EQ(swapped->GetBlendShapeIndex("missing"), -1);
}

TEST(BlendShapes, NormalsFollowTheirDeltasAndStayUnit) {
  Mesh m("n");
  m.SetVertices({{0, 0, 0}});
  m.SetNormals({{0, 0, -1}});
  m.AddBlendShape("tilt", {{0, 0, 0}}, {{0, 1, 1}});  // at full weight the normal is (0,1,0)
  std::vector<Vec3> v, n;
  const float w[] = {50.0f};
  // Half of the delta gives (0, 0, -1) + (0, 0.5, 0.5) = (0, 0.5, -0.5), whose length is about
  // 0.71. The result has to be normalised again to pass the unit-length check.
  ApplyBlendShapes(m, w, v, n);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_NEAR(glm::length(n[0]), 1.0f, 1e-5f);
  EXPECT_NEAR(n[0].y, n[0].z * -1.0f, 1e-5f) << "halfway between -Z and +Y";
}

// version rises when positions alone change, while topologyVersion stays put as long as the vertex
// count does. New UVs raise topologyVersion even though no triangle changed, so it covers the
// vertex layout as well as the indices.
TEST(Mesh, VersionsSeparateMorphsFromLayoutChanges) {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  const auto v0 = m.version(), t0 = m.topologyVersion();
  m.SetVertices({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});  // same count: a morph-like change
  EXPECT_GT(m.version(), v0);
  EXPECT_EQ(m.topologyVersion(), t0);
  m.SetUVs({{0, 0}, {1, 0}, {0, 1}});
  EXPECT_GT(m.topologyVersion(), t0);
  // A copy has equal contents but an id of its own, so the two meshes can be told apart by id.
  const Mesh copy = m;
  EXPECT_NE(copy.id(), m.id());
  EXPECT_EQ(copy.vertices(), m.vertices());
}

TEST(Mesh, TrianglesOutOfRangeAreDroppedAndSubMeshesKeepTheirRanges) {
  HeadlessRunner runner;
  Mesh m("bad");
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  // Of the seven indices, 0 1 2 is kept, 0 9 2 goes because there are only four vertices, and the
  // trailing 3 is cut off. The log counts just the one complete triangle.
  m.SetTriangles({0, 1, 2, 0, 9, 2, 3});  // one bad triangle and a partial one
  EXPECT_EQ(m.triangleCount(), 1);
  EXPECT_TRUE(runner.logs().Contains("dropped 1 triangles"));
  const std::uint32_t second[] = {1, 3, 2};
  m.SetTriangles(second, 1);
  ASSERT_EQ(m.subMeshCount(), 2);
  EXPECT_EQ(m.GetTriangles(0), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(m.GetTriangles(1), (std::vector<std::uint32_t>{1, 3, 2}));
  // Sub-mesh 0 grows from three indices to six, so the start of sub-mesh 1 must shift from 3 to 6
  // while its own indices stay the same.
  const std::uint32_t replaced[] = {3, 2, 1, 0, 1, 2};
  m.SetTriangles(replaced, 0);
  EXPECT_EQ(m.GetSubMesh(1).indexStart, 6);
  EXPECT_EQ(m.GetTriangles(1), (std::vector<std::uint32_t>{1, 3, 2}));
  EXPECT_TRUE(m.GetTriangles(5).empty());
}

TEST(Mesh, BlendShapeOfWrongLengthIsRefused) {
  HeadlessRunner runner;
  Mesh m("m");
  m.SetVertices({{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(m.AddBlendShape("short", {{1, 0, 0}}), -1);
  // Getting index 0 here shows that the refused shape before it took no slot.
  EXPECT_EQ(m.AddBlendShape("ok", {{1, 0, 0}, {1, 0, 0}}), 0);
  EXPECT_EQ(m.AddBlendShape("ok", {{1, 0, 0}, {1, 0, 0}}), -1) << "names are unique";
  EXPECT_EQ(m.blendShapeCount(), 1);
  // Changing the vertex count drops shapes that no longer fit.
  m.SetVertices({{0, 0, 0}});
  EXPECT_EQ(m.blendShapeCount(), 0);
}

TEST(Mesh, RecalculatedNormalsFaceTheViewerOfAClockwiseQuad) {
  // A quad facing -Z (towards a camera at -Z), wound clockwise as seen from there.
  Mesh quad = *primitives::Quad(2.0f, 2.0f);
  // Works on a copy of the primitive; the normals must come out of the winding alone.
  quad.RecalculateNormals();
  for (const Vec3& n : quad.normals()) EXPECT_NEAR(n.z, -1.0f, 1e-6f);
  quad.RecalculateTangents();
  for (const Vec4& t : quad.tangents()) {
    EXPECT_NEAR(t.x, 1.0f, 1e-5f) << "u grows along +X";
    // The sign of w is left open; only its magnitude is checked.
    EXPECT_NEAR(std::abs(t.w), 1.0f, 1e-6f);
  }
  EXPECT_EQ(quad.bounds().size(), Vec3(2, 2, 0));
}

}  // namespace

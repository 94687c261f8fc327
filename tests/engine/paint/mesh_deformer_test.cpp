// The deformer eases vertices within the force's radius toward their targets, leaves the rest,
// and the collider and normals follow the moved region.

#include "engine/paint/mesh_deformer.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/headless_runner.h"
#include "engine/paint/paint_surface.h"
#include "engine/paint/sphere_painter.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/skinned_mesh_renderer.h"

using namespace engine;

namespace {

class MeshDeformerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& go = GameObject::Create("Cloth");
    go.transform().SetPosition({1.0f, 0.0f, 0.0f});
    auto& filter = go.AddComponent<MeshFilter>();
    // A 2 x 2 sheet facing -Z, 20 x 20 cells, moved 1 along +X.
    auto sheet = primitives::Plane(2.0f, 2.0f, 20, 20);
    rest = sheet->vertices();
    filter.sharedMesh = sheet;
    go.AddComponent<MeshRenderer>();
    collider = &go.AddComponent<MeshCollider>();
    deformer = &go.AddComponent<MeshDeformer>();
    deformer->targetOffset = {0.0f, 0.0f, -0.2f};  // toward the camera side
  }

  float HitDistanceAt(float x, float y) {
    RaycastHit hit;
    if (!Physics::Raycast(Ray{{x, y, -2.0f}, {0, 0, 1}}, hit, 10.0f)) return -1.0f;
    return hit.distance;
  }

  HeadlessRunner runner;
  std::vector<Vec3> rest;
  MeshCollider* collider = nullptr;
  MeshDeformer* deformer = nullptr;
};

TEST_F(MeshDeformerTest, MovesVerticesInsideTheRadiusTowardTheirTargetsOnly) {
  ASSERT_FLOAT_EQ(HitDistanceAt(1.0f, 0.0f), 2.0f);
  const Vec3 center(1.0f, 0.0f, 0.0f);  // world: the sheet's middle
  const int moved = deformer->AddDeformingForce(center, 0.35f, 0.5f);
  EXPECT_GT(moved, 0);
  const auto& v = deformer->mesh()->vertices();
  ASSERT_EQ(v.size(), rest.size());
  int inside = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const float d = glm::length(rest[i] - Vec3(0.0f));
    if (d <= 0.35f) {
      EXPECT_NEAR(v[i].z, rest[i].z - 0.1f, 1e-5f) << "half way to the target";
      ++inside;
    } else {
      EXPECT_EQ(v[i], rest[i]) << "vertex " << i << " outside the radius moved";
    }
  }
  EXPECT_EQ(inside, moved);

  // Again: half of what is left, never past the target.
  deformer->AddDeformingForce(center, 0.35f, 1.0f);
  for (size_t i = 0; i < v.size(); ++i)
    if (glm::length(rest[i]) <= 0.35f) {
      EXPECT_NEAR(v[i].z, rest[i].z - 0.2f, 1e-5f);
    }

  // The collider follows the moved patch, by a partial refit, and nothing else moved.
  EXPECT_NEAR(HitDistanceAt(1.0f, 0.0f), 1.8f, 1e-4f);
  EXPECT_NEAR(HitDistanceAt(1.8f, 0.8f), 2.0f, 1e-4f);
  EXPECT_GE(collider->partialRefitCount(), 1);

  // Normals: the patch's flat top still faces -Z; its slopes lean outward.
  const auto& n = deformer->mesh()->normals();
  for (size_t i = 0; i < v.size(); ++i)
    if (glm::length(rest[i]) < 0.1f) {
      EXPECT_NEAR(n[i].z, -1.0f, 1e-4f);
    }
}

// Paint follows the deformed mesh: a stamp at the pressed-in patch lands there, not where the
// sheet was.
TEST_F(MeshDeformerTest, PaintLandsOnTheDeformedSurface) {
  GameObject& go = deformer->gameObject();
  auto& surface = go.AddComponent<PaintSurface>();
  surface.CreateGarmentLayers(64);
  auto& brush = go.AddComponent<SpherePainter>();
  brush.radius = 0.05f;
  brush.SetTargetTexture(surface.sharedLayer(kColorLayer));
  deformer->AddDeformingForce({1.0f, 0.0f, 0.0f}, 0.35f, 1.0f);  // the middle moves to z = -0.2
  EXPECT_FALSE(brush.PaintAt({1.0f, 0.0f, 0.0f}, {0, 0, 1})) << "nothing is left at the old place";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{1.0f, 0.0f, -2.0f}, {0, 0, 1}}, hit, 10.0f));
  EXPECT_TRUE(brush.Paint(hit, {0, 0, 1}));
  EXPECT_EQ(surface.layer(kColorLayer)->GetPixel(32, 32).a, 1.0f);
}

TEST_F(MeshDeformerTest, ResetReturnsToRestAndRestNeverChanges) {
  deformer->AddDeformingForce({1.0f, 0.0f, 0.0f}, 0.5f, 1.0f);
  deformer->ResetMesh();
  EXPECT_EQ(deformer->mesh()->vertices(), rest);
  EXPECT_EQ(deformer->restVertices(), rest);
  EXPECT_NEAR(HitDistanceAt(1.0f, 0.0f), 2.0f, 1e-4f);
}

TEST_F(MeshDeformerTest, ExplicitTargetsAndBadInput) {
  std::vector<Vec3> targets = rest;
  for (Vec3& t : targets) t.z += 0.3f;
  deformer->SetTargets(targets);
  deformer->AddDeformingForce({1.0f, 0.0f, 0.0f}, 0.2f, 1.0f);
  EXPECT_NEAR(HitDistanceAt(1.0f, 0.0f), 2.3f, 1e-4f);
  deformer->SetTargets({Vec3(0.0f)});  // wrong count: refused, the old targets stay
  EXPECT_FLOAT_EQ(deformer->TargetOf(0).z, rest[0].z + 0.3f);
  EXPECT_EQ(deformer->AddDeformingForce({1.0f, 0.0f, 0.0f}, -1.0f, 1.0f), 0);
  EXPECT_EQ(deformer->AddDeformingForce({NAN, 0.0f, 0.0f}, 1.0f, 1.0f), 0);
}

// A garment: the deformer edits its own copy of the skinned mesh, the blend shapes still apply
// on top, and the collider (which follows the morph) sees the moved surface.
TEST(MeshDeformerSkinTest, DeformsTheSkinnedMeshUnderItsBlendShapes) {
  HeadlessRunner runner;
  GameObject& go = GameObject::Create("Garment");
  auto& skin = go.AddComponent<SkinnedMeshRenderer>();
  auto sheet = primitives::Plane(2.0f, 2.0f, 20, 20);
  sheet->AddBlendShape("back", std::vector<Vec3>(size_t(sheet->vertexCount()), Vec3(0, 0, 0.5f)));
  skin.SetSharedMesh(sheet);
  skin.SetBlendShapeWeight(0, 100.0f);
  go.AddComponent<MeshCollider>();
  auto& deformer = go.AddComponent<MeshDeformer>();
  deformer.targetOffset = {0.0f, 0.0f, -0.2f};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, -2}, {0, 0, 1}}, hit, 10.0f));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

  EXPECT_GT(deformer.AddDeformingForce({0, 0, 0.5f}, 0.3f, 1.0f), 0);
  EXPECT_NE(skin.sharedMesh(), sheet) << "the shared garment mesh is left alone";
  EXPECT_EQ(sheet->vertices()[0], deformer.restVertices()[0]);
  EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(0), 100.0f);
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, -2}, {0, 0, 1}}, hit, 10.0f));
  EXPECT_NEAR(hit.distance, 2.3f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast(Ray{{0.8f, 0.8f, -2}, {0, 0, 1}}, hit, 10.0f));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
}

}  // namespace

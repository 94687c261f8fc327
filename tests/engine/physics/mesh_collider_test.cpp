#include "engine/physics/mesh_collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

// A 2x2 quad in the z = 0 plane facing -Z: corners bottom-left, top-left, top-right,
// bottom-right, with uvs running 0..1 over it.
std::shared_ptr<Mesh> MakeQuad() {
  auto mesh = std::make_shared<Mesh>("quad");
  mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

Ray Toward(float x, float y) {
  return Ray{Vec3(x, y, -5), Vec3(0, 0, 1)};
}

class MeshColliderTest : public PhysicsFixture {
 protected:
  MeshCollider& AddQuad(const std::string& name = "quad") {
    GameObject& go = GameObject::Create(name);
    return go.AddComponent<MeshCollider>(MakeQuad());
  }
};

TEST_F(MeshColliderTest, TriangleBarycentricAndUvOfAKnownQuad) {
  AddQuad();
  struct Case {
    float x, y;
    int triangle;
    Vec3 barycentric;
  };
  // Triangle 0 is (BL, TL, TR), above the diagonal; triangle 1 is (BL, TR, BR), below it.
  const Case cases[] = {
      {-0.5f, 0.5f, 0, {0.25f, 0.5f, 0.25f}},
      {0.5f, -0.5f, 1, {0.25f, 0.25f, 0.5f}},
      {-0.99f, 0.99f, 0, {0.005f, 0.99f, 0.005f}},  // near the top-left corner
      {0.9f, -0.9f, 1, {0.05f, 0.05f, 0.9f}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Toward(c.x, c.y), hit)) << c.x << "," << c.y;
    EXPECT_EQ(hit.triangleIndex, c.triangle) << c.x << "," << c.y;
    ExpectVecNear(hit.barycentricCoordinate, c.barycentric);
    EXPECT_NEAR(hit.textureCoord.x, (c.x + 1) / 2, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.y, (c.y + 1) / 2, 1e-5f);
    ExpectVecNear(hit.point, Vec3(c.x, c.y, 0));
    ExpectVecNear(hit.normal, Vec3(0, 0, -1));
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);
  }
  EXPECT_FALSE(Physics::Raycast(Toward(1.01f, 0.0f)));
}

TEST_F(MeshColliderTest, BackfacesAreMissedUnlessAsked) {
  AddQuad();
  const Ray fromBehind{Vec3(0.2f, 0.3f, 5), Vec3(0, 0, -1)};
  EXPECT_FALSE(Physics::Raycast(fromBehind));
  Physics::queriesHitBackfaces = true;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(fromBehind, hit));
  ExpectVecNear(hit.normal, Vec3(0, 0, 1));  // facing the ray
  EXPECT_NEAR(hit.textureCoord.x, 0.6f, 1e-5f);
}

// The tree lives in mesh space; the transform places the hit. A mirrored object keeps its
// outside, as it does when drawn.
TEST_F(MeshColliderTest, FollowsTheTransform) {
  MeshCollider& quad = AddQuad();
  struct Case {
    const char* name;
    Vec3 position, euler, scale;
    Ray ray;
    Vec3 point;
    Vec2 uv;
  };
  const Case cases[] = {
      {"moved",
       {3, 0, 2},
       {0, 0, 0},
       {1, 1, 1},
       {{3.5f, 0.5f, -5}, {0, 0, 1}},
       {3.5f, 0.5f, 2},
       {0.75f, 0.75f}},
      {"scaled",
       {0, 0, 0},
       {0, 0, 0},
       {4, 2, 1},
       {{2, -1, -5}, {0, 0, 1}},
       {2, -1, 0},
       {0.75f, 0.25f}},
      {"turned to face -X",
       {0, 0, 0},
       {0, 90, 0},
       {1, 1, 1},
       {{-5, 0.5f, 0.5f}, {1, 0, 0}},
       {0, 0.5f, 0.5f},
       {0.25f, 0.75f}},
      {"mirrored",
       {0, 0, 0},
       {0, 0, 0},
       {-1, 1, 1},
       {{0.5f, 0.5f, -5}, {0, 0, 1}},
       {0.5f, 0.5f, 0},
       {0.25f, 0.75f}},
  };
  for (const Case& c : cases) {
    quad.transform().localPosition = c.position;
    quad.transform().SetLocalEulerAngles(c.euler);
    quad.transform().localScale = c.scale;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.ray, hit)) << c.name;
    ExpectVecNear(hit.point, c.point);
    EXPECT_NEAR(hit.distance, glm::length(c.point - c.ray.origin), 1e-4f) << c.name;
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-5f) << c.name;
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-5f) << c.name;
    EXPECT_LT(glm::dot(hit.normal, c.ray.direction), 0.0f) << c.name;
  }
  EXPECT_EQ(quad.rebuildCount(), 1) << "moving the object never rebuilds the tree";
}

TEST_F(MeshColliderTest, EditingTheMeshRebuildsOnce) {
  MeshCollider& quad = AddQuad();
  EXPECT_TRUE(Physics::Raycast(Toward(0, 0)));
  EXPECT_TRUE(Physics::Raycast(Toward(0, 0)));
  EXPECT_EQ(quad.rebuildCount(), 1);
  quad.sharedMesh->SetVertices({{-1, -1, 3}, {-1, 1, 3}, {1, 1, 3}, {1, -1, 3}});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Toward(0.2f, 0.2f), hit));
  EXPECT_FLOAT_EQ(hit.distance, 8.0f);
  EXPECT_TRUE(Physics::Raycast(Toward(0, 0)));
  EXPECT_EQ(quad.rebuildCount(), 2);
}

TEST_F(MeshColliderTest, UsesTheMeshFilterWhenNoMeshIsSet) {
  GameObject& go = GameObject::Create("filtered");
  go.AddComponent<MeshFilter>().sharedMesh = MakeQuad();
  go.AddComponent<MeshCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Toward(0.5f, -0.5f), hit));
  EXPECT_EQ(hit.triangleIndex, 1);
}

// Meshes are data: broken indices or non-finite vertices cost those triangles, nothing more.
TEST_F(MeshColliderTest, DamagedMeshDataIsSkipped) {
  MeshCollider& quad = AddQuad();
  quad.sharedMesh->mutableVertices()[3] = Vec3(std::numeric_limits<float>::quiet_NaN());
  quad.sharedMesh->MarkModified();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Toward(-0.5f, 0.5f), hit));
  EXPECT_EQ(hit.triangleIndex, 0);
  EXPECT_FALSE(Physics::Raycast(Toward(0.5f, -0.5f)));
  EXPECT_EQ(quad.triangleCount(), 1);

  // Fewer vertices than the indices expect (uvs go with them).
  quad.sharedMesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
  EXPECT_TRUE(Physics::Raycast(Toward(-0.5f, 0.5f), hit));
  EXPECT_EQ(hit.textureCoord, Vec2(0.0f));

  quad.sharedMesh->Clear();
  EXPECT_FALSE(Physics::Raycast(Toward(0, 0)));
  EXPECT_EQ(quad.shape().kind, CollisionShape::Kind::None);
}

TEST_F(MeshColliderTest, BoundsEncloseTheWorldTriangles) {
  MeshCollider& quad = AddQuad();
  quad.transform().localPosition = Vec3(0, 0, 4);
  quad.transform().SetLocalEulerAngles(Vec3(0, 90, 0));
  const Bounds b = quad.bounds();
  ExpectVecNear(b.center, Vec3(0, 0, 4));
  ExpectVecNear(b.extents, Vec3(0, 1, 1));
}

class MorphedMeshColliderTest : public MeshColliderTest {
 protected:
  // The quad with a shape "push" that moves its right edge (TR, BR) 2 forward.
  void SetUp() override {
    auto mesh = MakeQuad();
    mesh->AddBlendShape("push", {{0, 0, 0}, {0, 0, 0}, {0, 0, 2}, {0, 0, 2}});
    GameObject& go = GameObject::Create("garment");
    skin = &go.AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(mesh);
    collider = &go.AddComponent<MeshCollider>();
  }
  SkinnedMeshRenderer* skin = nullptr;
  MeshCollider* collider = nullptr;
};

TEST_F(MorphedMeshColliderTest, FollowsTheWeightAndRebuildsOnlyOnChange) {
  const struct {
    float weight;
    float distanceAtRightEdge;  // at x = 1, below the diagonal (triangle 1)
  } steps[] = {{0, 5}, {100, 7}, {100, 7}, {50, 6}, {0, 5}};
  int expectedBuilds = 0;
  float lastWeight = -1;
  for (const auto& s : steps) {
    skin->SetBlendShapeWeight(0, s.weight);
    if (s.weight != lastWeight) ++expectedBuilds;
    lastWeight = s.weight;
    for (int repeat = 0; repeat < 2; ++repeat) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(Toward(0.999f, -0.5f), hit)) << s.weight;
      EXPECT_EQ(hit.triangleIndex, 1);
      EXPECT_NEAR(hit.distance, s.distanceAtRightEdge, 0.01f) << s.weight;
      // The left edge does not move.
      ASSERT_TRUE(Physics::Raycast(Toward(-0.999f, 0.0f), hit));
      EXPECT_NEAR(hit.distance, 5.0f, 0.01f);
    }
    EXPECT_EQ(collider->rebuildCount(), expectedBuilds) << s.weight;
  }
}

// With the shape fully on, the right half sits 2 further away: a ray through the middle of the
// old lower triangle now meets the tilted surface at its moved position.
TEST_F(MorphedMeshColliderTest, RayHitsTheMovedTriangle) {
  skin->SetBlendShapeWeight(0, 100);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Toward(0.5f, -0.5f), hit));
  EXPECT_EQ(hit.triangleIndex, 1);
  // On triangle 1 (BL, TR, BR) depth goes from 0 at x = -1 to 2 at x = 1.
  ExpectVecNear(hit.point, Vec3(0.5f, -0.5f, 1.5f), 1e-3f);
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-4f);
  // The world bounds grew with the morph, so triggers see it too.
  EXPECT_NEAR(collider->bounds().max().z, 2.0f, 1e-4f);
}

TEST_F(MorphedMeshColliderTest, AnExplicitMeshOtherThanTheSkinsIsNotMorphed) {
  collider->sharedMesh = MakeQuad();
  skin->SetBlendShapeWeight(0, 100);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Toward(0.999f, -0.5f), hit));
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  // Naming the skin's own mesh follows the morph again.
  collider->sharedMesh = skin->sharedMesh();
  ASSERT_TRUE(Physics::Raycast(Toward(0.999f, -0.5f), hit));
  EXPECT_NEAR(hit.distance, 7.0f, 0.01f);
}

}  // namespace
}  // namespace engine::testing

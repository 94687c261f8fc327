/*
 * Checks ray queries against box and sphere colliders: which hit is reported, how it is measured,
 * what filters it out and which input must miss. A typical test places colliders through the
 * fixture, casts a ray along +Z and compares the hit with distances worked out by hand. Layer
 * names are static state, which the fixture clears after its tests. The two tests that stand
 * outside the fixture start their own engine or clean up the names themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

// Starts at the origin with unit length, so a hit's distance equals its z coordinate.
const Ray kForward{Vec3(0, 0, 0), Vec3(0, 0, 1)};

using RaycastTest = PhysicsFixture;

// Creation order must not matter: the closest collider wins whichever registered first.
TEST_F(RaycastTest, ClosestOfSeveralWhateverTheCreationOrder) {
  // The closest box registers first in the first row and last in the other two.
  const std::vector<std::vector<float>> orders = {{5, 10, 15}, {15, 10, 5}, {10, 15, 5}};
  for (const auto& order : orders) {
    // A new engine for each order keeps the boxes of the previous round out of the count of three
    // below.
    HeadlessRunner local;
    std::vector<GameObject*> made;
    for (float z : order)
      made.push_back(&AddBox("box" + std::to_string(int(z)), Vec3(0, 0, z)).gameObject());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "box5");
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    // Boxes are 1 unit wide by default, so the near face of the box centred at 5 lies at 4.5.
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    ExpectVecNear(hit.point, Vec3(0, 0, 4.5f));
    ExpectVecNear(hit.normal, Vec3(0, 0, -1));
    // Only meshes have triangles and uvs; a box hit reports -1 and a zero uv.
    EXPECT_EQ(hit.triangleIndex, -1);
    EXPECT_EQ(hit.textureCoord, Vec2(0.0f));

    const auto all = Physics::RaycastAll(kForward);
    // All hits come back nearest first, also when the boxes were created in another order.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_FLOAT_EQ(all[0].distance, 4.5f);
    EXPECT_FLOAT_EQ(all[1].distance, 9.5f);
    EXPECT_FLOAT_EQ(all[2].distance, 14.5f);
  }
}

TEST_F(RaycastTest, LayerMaskSelectsLayers) {
  LayerMask::SetLayerName(8, "Walls");
  AddBox("wall", Vec3(0, 0, 5)).gameObject().layer = LayerMask::NameToLayer("Walls");
  // Left on layer 0, "Default", and behind the wall, so it is found only when the mask leaves the
  // wall out.
  AddBox("floor", Vec3(0, 0, 10));
  struct Case {
    int mask;
    const char* expected;  // null: no hit
  };
  // A name that is not in the table adds no bit, so a mask made only of unknown names hits
  // nothing.
  const Case cases[] = {
      {LayerMask::Everything, "wall"},
      {LayerMask::GetMask({"Default"}), "floor"},
      {LayerMask::GetMask({"Walls"}), "wall"},
      {LayerMask::GetMask({"Default", "Walls"}), "wall"},
      {~LayerMask::GetMask({"Walls"}), "floor"},
      {LayerMask::Nothing, nullptr},
      {LayerMask::GetMask({"NoSuchLayer"}), nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = Physics::Raycast(kForward, hit, Physics::Infinity, c.mask);
    ASSERT_EQ(found, c.expected != nullptr) << "mask " << c.mask;
    // After a miss there is no collider to read a name from.
    if (found) {
      EXPECT_EQ(hit.collider->gameObject().name, c.expected) << "mask " << c.mask;
    }
  }
}

TEST(LayerMaskTest, NameTable) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::NameToLayer("Walls"), -1);
  // Layer 31 is the highest valid one; 40 and -1 lie outside the table and must be ignored.
  LayerMask::SetLayerName(31, "Top");
  LayerMask::SetLayerName(40, "Ignored");
  LayerMask::SetLayerName(-1, "Ignored");
  EXPECT_EQ(LayerMask::NameToLayer("Top"), 31);
  EXPECT_EQ(LayerMask::NameToLayer("Ignored"), -1);
  EXPECT_EQ(LayerMask::LayerToName(31), "Top");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  // The top bit is the sign bit of the int mask.
  EXPECT_EQ(unsigned(LayerMask::GetMask({"Top", "Default"})), 0x80000001u);
  LayerMask::SetLayerName(31, "");
  EXPECT_EQ(LayerMask::NameToLayer("Top"), -1);
  // This test has no fixture to reset the static names, so it does so itself.
  LayerMask::ResetNames();
}

// Layers come from data; one outside 0..31 must neither crash nor shift by an invalid amount.
TEST_F(RaycastTest, OutOfRangeLayerCountsAsDefault) {
  for (int layer : {32, 99, -1, std::numeric_limits<int>::min()}) {
    HeadlessRunner local;
    AddBox("odd", Vec3(0, 0, 5)).gameObject().layer = layer;
    EXPECT_TRUE(Physics::Raycast(kForward, 100.0f, LayerMask::GetMask({"Default"}))) << layer;
    // The complement holds every layer except Default, so a miss here shows that the odd value was
    // not wrapped onto another layer's bit, as 99 would be onto 3 if only its low five bits were
    // used.
    EXPECT_FALSE(Physics::Raycast(kForward, 100.0f, ~LayerMask::GetMask({"Default"}))) << layer;
  }
}

TEST_F(RaycastTest, TriggersAreSkippedUnlessAsked) {
  AddBox("zone", Vec3(0, 0, 5)).isTrigger = true;
  AddBox("solid", Vec3(0, 0, 10));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "solid");
  // The last argument lets triggers in, and the zone's face at 4.5 then beats the solid's at 9.5.
  ASSERT_TRUE(Physics::Raycast(kForward, hit, Physics::Infinity, LayerMask::Everything, true));
  EXPECT_EQ(hit.collider->gameObject().name, "zone");
  EXPECT_EQ(Physics::RaycastAll(kForward).size(), 1u);
  EXPECT_EQ(Physics::RaycastAll(kForward, Physics::Infinity, LayerMask::Everything, true).size(),
            2u);
}

TEST_F(RaycastTest, MaxDistanceIsInclusiveAndBadValuesHitNothing) {
  AddBox("box", Vec3(0, 0, 5.5f));  // near face at exactly 5
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN compares false with everything, so a test written as "distance > limit" would let it
  // through; it has to count as a miss.
  const struct {
    float maxDistance;
    bool hits;
  } cases[] = {{Physics::Infinity, true},
               {5.0f, true},
               {100.0f, true},
               {4.999f, false},
               {0.0f, false},
               {-1.0f, false},
               {nan, false}};
  for (const auto& c : cases) {
    // Both queries must apply the same limit, so each value is tried on the single and the
    // collecting form.
    EXPECT_EQ(Physics::Raycast(kForward, c.maxDistance), c.hits) << c.maxDistance;
    EXPECT_EQ(Physics::RaycastAll(kForward, c.maxDistance).size(), c.hits ? 1u : 0u)
        << c.maxDistance;
  }
}

TEST_F(RaycastTest, BadRaysHitNothing) {
  AddBox("box", Vec3(0, 0, 5));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // In turn: no direction at all, NaN in the direction, NaN in the origin, and an infinite
  // direction and origin, none of which can be normalised or placed.
  const Ray rays[] = {{Vec3(0), Vec3(0)},
                      {Vec3(0), Vec3(nan, 0, 1)},
                      {Vec3(nan), Vec3(0, 0, 1)},
                      {Vec3(0), Vec3(0, 0, inf)},
                      {Vec3(-inf, 0, 0), Vec3(1, 0, 0)}};
  for (const Ray& r : rays) EXPECT_FALSE(Physics::Raycast(r));
}

// A direction that is not unit length still measures distance in world units.
TEST_F(RaycastTest, DirectionIsNormalised) {
  AddBox("box", Vec3(0, 0, 5));
  RaycastHit hit;
  // Measured in multiples of the direction, the face at 4.5 would be at 4.5 / 40 = 0.1125; the
  // limit of 5 and the result are both in world units.
  ASSERT_TRUE(Physics::Raycast(Ray{Vec3(0), Vec3(0, 0, 40)}, hit, 5.0f));
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
}

TEST_F(RaycastTest, RayFromInsideABoxSkipsThatBox) {
  // A 4-unit box around the origin has its faces at -2 and 2, so the ray starts inside it; from z
  // = -5 the near face is 3 away.
  BoxCollider& around = AddBox("around", Vec3(0), Vec3(4.0f));
  AddBox("beyond", Vec3(0, 0, 10));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "beyond");
  EXPECT_FALSE(around.Raycast(kForward, hit, 100.0f));
  // From outside, the same box is hit on its near face.
  ASSERT_TRUE(around.Raycast(Ray{Vec3(0, 0, -5), Vec3(0, 0, 1)}, hit, 100.0f));
  EXPECT_FLOAT_EQ(hit.distance, 3.0f);
}

TEST_F(RaycastTest, SpheresHitOnTheirSurfaceAndScaleByTheLargestAxis) {
  SphereCollider& s = AddSphere("ball", Vec3(0, 0, 10), 1.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{Vec3(0, 0.6f, 0), Vec3(0, 0, 1)}, hit));
  // At height 0.6 the unit sphere's surface is sqrt(1 - 0.36) = 0.8 in front of its centre, which
  // puts the hit at 9.2.
  EXPECT_NEAR(hit.distance, 10.0f - 0.8f, 1e-5f);
  ExpectVecNear(hit.normal, Vec3(0, 0.6f, -0.8f));
  EXPECT_FALSE(Physics::Raycast(Ray{Vec3(0, 1.5f, 0), Vec3(0, 0, 1)}));
  // From inside the sphere, and from beyond it looking away: nothing.
  EXPECT_FALSE(Physics::Raycast(Ray{Vec3(0, 0, 10), Vec3(0, 0, 1)}));
  EXPECT_FALSE(Physics::Raycast(Ray{Vec3(0, 0, 12), Vec3(0, 0, 1)}));

  // The largest factor, 2, applies to the whole sphere: the ray at height 1.5 that missed before
  // now hits, and the front moves to 10 - 2 = 8.
  s.transform().localScale = Vec3(1, 2, 0.5f);  // radius 2 now
  EXPECT_TRUE(Physics::Raycast(Ray{Vec3(0, 1.5f, 0), Vec3(0, 0, 1)}));
  ASSERT_TRUE(Physics::Raycast(kForward, hit));
  EXPECT_NEAR(hit.distance, 8.0f, 1e-5f);
}

// Under a non-uniformly scaled parent a rotated box is sheared; its hit normal must still be
// perpendicular to the face it hit (the inverse transpose, not the matrix itself).
TEST_F(RaycastTest, ShearedBoxNormalIsPerpendicularToTheFace) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().localScale = Vec3(3, 1, 1);
  parent.transform().localPosition = Vec3(0, 0, 10);
  // A local position of zero puts the box at the parent's origin, 10 units ahead of the rays.
  BoxCollider& box = AddBox("box", Vec3(0), Vec3(1.0f), &parent.transform());
  box.transform().SetLocalEulerAngles(Vec3(0, 30, 0));
  const Mat4 m = box.transform().localToWorldMatrix();

  for (float x : {-0.6f, 0.0f, 0.4f}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{Vec3(x, 0.1f, 0), Vec3(0, 0, 1)}, hit)) << x;
    // Find the local face the point lies on and check the normal against two of its edges.
    const Vec3 local = Vec3(glm::inverse(m) * Vec4(hit.point, 1.0f));
    // On the surface of a unit box the coordinate of largest magnitude is 0.5 and names the face
    // that was hit.
    int axis = 0;
    for (int i = 1; i < 3; ++i)
      if (std::fabs(local[i]) > std::fabs(local[axis])) axis = i;
    EXPECT_NEAR(std::fabs(local[axis]), 0.5f, 1e-4f);
    Vec3 e1(0.0f), e2(0.0f);
    // The other two axes run along the face: for axis 2 they are 0 and 1.
    e1[(axis + 1) % 3] = 1.0f;
    e2[(axis + 2) % 3] = 1.0f;
    // Edges are directions, so w = 0 keeps the translation out; they follow the matrix itself, and
    // a true normal has a zero dot product with both.
    EXPECT_NEAR(glm::dot(hit.normal, Vec3(m * Vec4(e1, 0.0f))), 0.0f, 1e-4f) << x;
    EXPECT_NEAR(glm::dot(hit.normal, Vec3(m * Vec4(e2, 0.0f))), 0.0f, 1e-4f) << x;
    EXPECT_LT(glm::dot(hit.normal, Vec3(0, 0, 1)), 0.0f) << "faces the ray";
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-5f);
  }
}

TEST_F(RaycastTest, OnlyLiveCollidersAreHit) {
  BoxCollider& near = AddBox("near", Vec3(0, 0, 5));
  AddBox("far", Vec3(0, 0, 10));
  RaycastHit hit;
  // Casts again on each call, so every change of state below is seen by a new query; a miss gives
  // an empty name.
  auto firstName = [&] {
    return Physics::Raycast(kForward, hit) ? hit.collider->gameObject().name : std::string();
  };
  EXPECT_EQ(firstName(), "near");
  near.SetEnabled(false);
  EXPECT_EQ(firstName(), "far");
  near.SetEnabled(true);
  near.gameObject().SetActive(false);
  EXPECT_EQ(firstName(), "far");
  near.gameObject().SetActive(true);
  EXPECT_EQ(firstName(), "near");
  // Destroyed objects stay in the scene until the end of the frame, then are gone for good.
  Destroy(near.gameObject());
  EXPECT_EQ(firstName(), "near");
  // Ends the frame, which carries out the pending destruction; the reference to the near box must
  // not be used after this.
  runner.Step();
  EXPECT_EQ(firstName(), "far");
}

// A collider on an object created inactive wakes (and registers) on first activation.
TEST_F(RaycastTest, ColliderOnObjectCreatedInactiveJoinsWhenActivated) {
  GameObject& go = GameObject::Create("late");
  // Must come before the collider is added, or the collider would wake at once and the late
  // registration would go untested.
  go.SetActive(false);
  go.transform().localPosition = Vec3(0, 0, 5);
  go.AddComponent<BoxCollider>();
  EXPECT_FALSE(Physics::Raycast(kForward));
  go.SetActive(true);
  EXPECT_TRUE(Physics::Raycast(kForward));
}

// A flattened object has no inverse; it is skipped instead of producing NaN hits.
TEST_F(RaycastTest, ZeroScaleIsSkipped) {
  BoxCollider& flat = AddBox("flat", Vec3(0, 0, 5));
  // Zero height squashes the box into the plane y = 0, where the ray runs, so it would be the
  // nearer candidate if it were not skipped.
  flat.transform().localScale = Vec3(1, 0, 1);
  AddBox("behind", Vec3(0, 0, 10));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "behind");
}

TEST(RaycastWithoutColliders, MissesQuietly) {
  // Nothing has created a collider in this engine, so both queries must cope with an empty world.
  HeadlessRunner runner;
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(kForward, hit));
  EXPECT_TRUE(Physics::RaycastAll(kForward).empty());
}

}  // namespace
}  // namespace engine::testing

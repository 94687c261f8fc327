/*
 * Gives the physics tests a running engine, short ways to place boxes and spheres, and a tolerant
 * vector comparison. The engine is a member, so gtest builds a new one for each test before SetUp,
 * and the helpers can create objects at once.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/headless_runner.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"

namespace engine::testing {

// A headless engine with helpers that place primitive colliders.
class PhysicsFixture : public ::testing::Test {
 protected:
  // Layer names and the backface switch are static and outlive the runner, so a test that changed
  // them would otherwise affect the next one.
  void TearDown() override {
    LayerMask::ResetNames();
    Physics::queriesHitBackfaces = false;
  }

  BoxCollider& AddBox(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f),
                      Transform* parent = nullptr) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().localPosition = position;
    return go.AddComponent<BoxCollider>(size);
  }
  SphereCollider& AddSphere(const std::string& name, const Vec3& position, float radius) {
    GameObject& go = GameObject::Create(name);
    go.transform().localPosition = position;
    return go.AddComponent<SphereCollider>(radius);
  }

  HeadlessRunner runner;
};

inline void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

}  // namespace engine::testing

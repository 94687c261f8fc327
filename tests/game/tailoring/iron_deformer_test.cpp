/*
 * Checks an iron that smooths a garment mesh where a ray from the camera through the finger meets
 * it. IronDeformer follows the finger, moves the cursor and counts down the contact time, while
 * IronController keeps the rest positions and the displaced ones and writes the latter to the
 * mesh. The fixture builds a small flat panel with both wired up and starts the game. Tests then
 * press, step and release, and compare vertices, the time left and the number of completion
 * events.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/tailoring/iron_controller.h"
#include "game/tailoring/iron_deformer.h"

using namespace engine;
using namespace game;

namespace {

// A flat garment panel (a grid in x/y, facing the camera at -z) ironed through a camera ray.
class SmoothingIron : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a square screen of 400 and the camera on the z axis, a press at (200, 200) looks
    // straight at the origin, where the middle vertex lies.
    Screen::width = 400;
    Screen::height = 400;
    GameObject& camObject = GameObject::Create("Camera");
    camObject.tag = "MainCamera";
    camObject.transform().localPosition = {0, 0, -5};
    camObject.AddComponent<Camera>();

    mesh = std::make_shared<Mesh>("Panel");
    std::vector<Vec3> v;
    std::vector<std::uint32_t> tris;
    // 11 by 11 vertices, 0.2 apart, cover -1 to 1 both ways. Index 0 is a corner and 5 * 11 + 5 =
    // 60 is the centre.
    const int n = 11;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) v.push_back({-1.0f + 0.2f * x, -1.0f + 0.2f * y, 0.0f});
    for (int y = 0; y + 1 < n; ++y)
      for (int x = 0; x + 1 < n; ++x) {
        // For the first cell these are 0, 11, 12 and 1. Going up before going right turns the
        // normals towards -z, where the camera stands.
        const std::uint32_t a = y * n + x, b = a + n, c = b + 1, d = a + 1;
        tris.insert(tris.end(), {a, b, c, a, c, d});
      }
    mesh->SetVertices(v);
    mesh->SetTriangles(tris);
    // Needs both the positions and the triangles, so it comes after them.
    mesh->RecalculateNormals();

    GameObject& garment = GameObject::Create("Garment");
    filter = &garment.AddComponent<MeshFilter>();
    filter->SetMesh(mesh);
    garment.AddComponent<MeshCollider>(mesh);
    controller = &garment.AddComponent<IronController>();
    controller->_meshFilter = *filter;
    // Ironing pulls vertices towards the camera, from z = 0 to a goal of z = -0.2.
    controller->_axis = {0, 0, -0.2f};
    post = &GameObject::Create("After").AddComponent<SkinnedMeshRenderer>();
    pre = &GameObject::Create("Before").AddComponent<SkinnedMeshRenderer>();

    GameObject& ironObject = GameObject::Create("Iron");
    iron = &ironObject.AddComponent<IronDeformer>();
    iron->_ironController = *controller;
    iron->_postTarget = *post;
    iron->_preTargets = {*pre};
    // Deliberately no multiple of the 0.1 s frame: the eleventh frame of contact ends it, with
    // half a frame to spare against rounding.
    iron->_duration = 1.05f;
    iron->_forceOffset = 0.0f;
    cursor = &GameObject::Create("Cursor").transform();
    iron->_cursor = *cursor;
    iron->_onCompleted.AddListener([this] { ++completions; });
    // The event is wired by the scene; a disabled, re-enabled deformer picks its cursor up.
    iron->SetEnabled(false);
    iron->SetEnabled(true);
    runner.Step();
    iron->OnGameStart();
  }

  HeadlessRunner runner{0.1f};
  std::shared_ptr<Mesh> mesh;
  MeshFilter* filter = nullptr;
  IronController* controller = nullptr;
  IronDeformer* iron = nullptr;
  SkinnedMeshRenderer *post = nullptr, *pre = nullptr;
  Transform* cursor = nullptr;
  int completions = 0;
};

TEST_F(SmoothingIron, TargetsGetTheGarmentMeshAndAFrozenCopy) {
  EXPECT_TRUE(runner.logs().Contains("OnGameStart"));
  EXPECT_TRUE(runner.logs().Contains("New Mesh"));
  EXPECT_EQ(post->sharedMesh(), mesh);
  EXPECT_EQ(controller->deformingMesh, mesh);
  ASSERT_NE(pre->sharedMesh(), nullptr);
  // The "before" target must hold a mesh of its own. If it shared the live one, it would change
  // along with the ironing.
  EXPECT_NE(pre->sharedMesh(), mesh);
  EXPECT_EQ(pre->sharedMesh()->vertices(), mesh->vertices());
}

struct ReachCase {
  const char* name;
  float distance;  // from the iron point, along x
  bool moves;
};
class SmoothingReach : public SmoothingIron, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(SmoothingReach, AVertexMovesOnlyWithinTheSquaredReach) {
  // The radius is compared with the squared distance: 0.5 squared is exactly 0.25 and still moves,
  // while 0.5001 squared is just over and does not.
  controller->_radius = 0.25f;  // a squared reach: 0.5 units
  const int centre = 5 * 11 + 5;  // the vertex at the origin
  const Vec3 point = controller->originalVertices[centre] + Vec3(GetParam().distance, 0, 0);
  const Vec3 before = controller->_displacedVertices[centre];
  // Called directly, without a ray, so the distance is exactly the one in the case.
  controller->AddForceToVertex(centre, point);
  EXPECT_EQ(controller->_displacedVertices[centre] != before, GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmoothingReach,
                         ::testing::Values(ReachCase{"AtTheIron", 0.0f, true},
                                           ReachCase{"ExactlyAtTheReach", 0.5f, true},
                                           ReachCase{"JustBeyond", 0.5001f, false},
                                           ReachCase{"FarAway", 2.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmoothingIron, HoldingEasesTheNearVerticesExponentiallyAndNeverPast) {
  runner.Press({200, 200});  // the middle of the panel
  std::vector<float> steps;
  for (int i = 0; i < 80; ++i) {
    runner.Step();
    steps.push_back(controller->_displacedVertices[60].z);
  }
  // The goal lies below the start, so easing towards it means falling z values that never drop
  // under it.
  const float goal = controller->originalVertices[60].z + controller->_axis.z;
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_LE(steps[i], steps[i - 1]);
    EXPECT_GE(steps[i], goal);
    // The check needs the following sample as well, so the last index is left out. The small
    // margin allows for rounding.
    if (i + 1 < steps.size()) {
      EXPECT_LE(steps[i] - steps[i + 1], steps[i - 1] - steps[i] + 1e-6f);  // ever more slowly
    }
  }
  EXPECT_NEAR(steps.back(), goal, 0.02f);
  // A corner far from the iron has not moved, and the drawn mesh shows the displaced positions.
  EXPECT_EQ(controller->_displacedVertices[0], controller->originalVertices[0]);
  EXPECT_EQ(mesh->vertices()[60], controller->_displacedVertices[60]);
  EXPECT_NEAR(glm::length(Vec2(cursor->position())), 0.0f, 0.01f);  // on the ironed surface
}

TEST_F(SmoothingIron, ResetGoesBackToRestAndRestNeverChanges) {
  // A copy, not a reference. Otherwise the comparison with the rest positions would be true
  // whatever happened.
  const std::vector<Vec3> rest = controller->originalVertices;
  runner.Press({200, 200});
  runner.Step(10);
  runner.Release();
  runner.Step();
  // Proves that the ironing moved something, without which the reset check would pass for nothing.
  ASSERT_NE(controller->_displacedVertices, rest);
  EXPECT_EQ(controller->originalVertices, rest);
  runner.KeyPress(KeyCode::R);
  runner.Step();
  EXPECT_EQ(controller->_displacedVertices, rest);
  EXPECT_EQ(mesh->vertices(), rest);
}

TEST_F(SmoothingIron, ARebuildKeepsTheDeformation) {
  runner.Press({200, 200});
  runner.Step(5);
  const std::vector<Vec3> ironed = controller->_displacedVertices;
  // The fixture has already built the mesh once, so this takes the update path and must not put
  // the displaced positions back to rest.
  controller->BuildMesh();
  EXPECT_TRUE(runner.logs().Contains("Updated Mesh"));
  EXPECT_EQ(controller->_displacedVertices, ironed);
}

TEST_F(SmoothingIron, CompletionFiresOnceAfterTheContactTimeSpreadOverPresses) {
  // Four frames of 0.1 s, released, then more: only frames on the garment count.
  runner.Press({200, 200});
  runner.Step(4);
  runner.Release();
  runner.Step(20);
  EXPECT_EQ(completions, 0);
  // The duration field is itself the countdown: 1.05 less four frames of 0.1 s. The twenty frames
  // without a press cost nothing.
  EXPECT_NEAR(iron->_duration, 0.65f, 1e-4f);

  // Off the garment the iron moves but neither smooths nor counts down.
  GameObject& board = GameObject::Create("Board");
  // The board spans y from 2 to 4, clear of the panel, whose top edge is at y = 1.
  board.transform().localPosition = {0, 3, 0};
  board.AddComponent<BoxCollider>().size = Vec3(4, 2, 1);
  runner.Press({200, 390});
  runner.Step(10);
  EXPECT_NEAR(iron->_duration, 0.65f, 1e-4f);
  // Higher than any point of the panel, so the cursor must have followed the ray to the board.
  EXPECT_GT(cursor->position().y, 1.5f);
  runner.Release();
  runner.Step();

  runner.Press({200, 200});
  runner.Step(6);
  EXPECT_EQ(completions, 0);  // 0.05 s still needed
  // The seventh frame of this press takes the remaining 0.05 s below zero.
  runner.Step();
  EXPECT_EQ(completions, 1);
  // The finger is still down on the garment, so this shows that more contact does not fire the
  // event again.
  runner.Step(20);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(iron->_isCompleted);
}

}  // namespace

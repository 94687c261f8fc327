/*
 * Drives a line-following cutter and two tool followers frame by frame through a headless runner
 * with 0.05 s frames, so progress can be worked out as speed times frames. The line tests build a
 * cut from a guide line, a piece and a shared cursor, take one frame so that the follower picks up
 * its line, and then press, move and release the pointer. Finishing a cut leads through a delay to
 * its own event and, for a final cut, to the group's event. The follower tests at the end build
 * their own small scenes.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/physics/box_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "game/tailoring/cutting_manager.h"
#include "game/tailoring/follow_raycast.h"
#include "game/tailoring/follow_tool.h"
#include "game/tailoring/line_follower.h"

using namespace engine;
using namespace game;

namespace {

// Line cuts under one group: an L-shaped line 0..3 along x then 0..1 up y (length 4).
class LineFollowerTest : public ::testing::Test {
 protected:
  LineFollowerTest() : runner(0.05f) {}

  // Builds one cut under the group and wires it before any frame runs, because the follower reads
  // its line on the first step. At speed 0.5 a full line takes two seconds of holding, and the
  // finish event follows 0.3 s later. Cuts made here share the one cursor.
  LineFollower& AddLine(const std::string& name, bool final, std::vector<Vec3> points = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}}) {
    GameObject& o = GameObject::Create(name, &group->transform());
    auto& line = GameObject::Create("Guide", &o.transform()).AddComponent<LineRenderer>();
    line.SetPositions(std::move(points));
    line.SetSharedMaterial(Material::Create(shaders::kCutLine));
    GameObject& piece = GameObject::Create("Piece", &o.transform());
    // The piece's animator starts switched off, so finding it enabled later shows that the cut has
    // finished.
    piece.AddComponent<Animator>().SetEnabled(false);
    auto& f = o.AddComponent<LineFollower>();
    f._lineRenderer = line;
    f._cursor = cursor->transform();
    f._cut = piece.transform();
    f._isFinal = final;
    f._speed = 0.5f;
    f._finishDelay = 0.3f;
    return f;
  }

  // Members are initialised in declaration order: the runner exists before any object is created,
  // and group reads groupObject, so it has to stay below it.
  HeadlessRunner runner;
  GameObject* groupObject = &GameObject::Create("Group");
  CuttingManager* group = &groupObject->AddComponent<CuttingManager>();
  GameObject* cursor = &GameObject::Create("Cursor");
};

TEST_F(LineFollowerTest, HoldingFillsTheLineAndFiresItsEventAndTheGroupsOnce) {
  LineFollower& only = AddLine("Only", true);
  int own = 0, groupEvents = 0;
  only._onFinish.AddListener([&] { ++own; });
  group->_onFinish.AddListener([&] { ++groupEvents; });
  runner.Step();  // Start takes the line
  EXPECT_FLOAT_EQ(only.length(), 4.0f);
  runner.Press({10, 10});
  runner.Step(20);  // one second at 0.5 per second
  EXPECT_NEAR(only._value, 0.5f, 1e-4f);
  EXPECT_NEAR(only._lineRenderer->material()->GetFloat("_Progress"), 0.5f, 1e-4f);
  EXPECT_NEAR(cursor->transform().position().x, 2.0f, 1e-3f);  // half of the length, on the first leg
  runner.Release();
  // Five frames without a finger must leave the progress where it was.
  runner.Step(5);
  EXPECT_NEAR(only._value, 0.5f, 1e-4f);
  runner.Press({10, 10});
  // Twenty frames add the missing 0.5; the extra one absorbs rounding in the summed frame times.
  runner.Step(21);
  EXPECT_FALSE(only.enabled());
  EXPECT_FALSE(only._lineRenderer->gameObject().activeSelf());
  EXPECT_FALSE(cursor->activeSelf());
  EXPECT_TRUE(only._cut->GetComponent<Animator>()->enabled());
  // The line, the cursor and the follower go off at once, while the event still waits for the 0.3
  // s delay.
  EXPECT_EQ(own, 0);
  runner.RunFor(0.35f);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(groupEvents, 1);
  // A further second shows that neither event repeats.
  runner.RunFor(1.0f);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(groupEvents, 1);
}

TEST_F(LineFollowerTest, OnlyTheFinalCutFiresTheGroupsEvent) {
  LineFollower& first = AddLine("First", false);
  int groupEvents = 0;
  group->_onFinish.AddListener([&] { ++groupEvents; });
  runner.Step();
  first.Finish();
  // Longer than the 0.3 s finish delay, so an event from this cut would have arrived by now.
  runner.RunFor(0.5f);
  EXPECT_EQ(groupEvents, 0);
}

// Screen y grows upwards here: with the press at y 100, y 60 counts as below and y 140 as above.
// Four frames below add 4 * 0.05 * 0.5 = 0.1, and four above add nothing.
TEST_F(LineFollowerTest, SwipeModeAdvancesOnlyBelowThePressPoint) {
  LineFollower& f = AddLine("Swipe", true);
  f._swipe = true;
  runner.Step();
  runner.Press({100, 100});
  runner.Step(5);
  EXPECT_FLOAT_EQ(f._value, 0.0f);  // a press without motion
  runner.MoveTo({100, 60});
  runner.Step(4);  // held still below: keeps going
  EXPECT_NEAR(f._value, 0.1f, 1e-4f);
  runner.MoveTo({100, 140});
  runner.Step(4);
  EXPECT_NEAR(f._value, 0.1f, 1e-4f);
}

TEST_F(LineFollowerTest, EvaluateSitsOnTheEndsFacingAlongTheEndSegmentsAndClosesALoop) {
  LineFollower& f = AddLine("Loop", false, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  // Has to be set before the first step, which copies the points and appends the first one again
  // to close the loop: three points become four, and the length is 2 + 2 + sqrt(8).
  f._lineRenderer->loop = true;
  runner.Step();
  ASSERT_EQ(f.positions().size(), 4u);
  EXPECT_FLOAT_EQ(f.length(), 4.0f + std::sqrt(8.0f));
  EXPECT_EQ(f.positions().back(), Vec3(0, 0, 0));
  EXPECT_EQ(f.Evaluate(0.0f).Position, Vec3(0, 0, 0));
  // Rotating +Z gives the facing direction; a dot product of 1 with a unit vector means both point
  // the same way.
  EXPECT_NEAR(glm::dot(f.Evaluate(0.0f).Rotation * Vec3(0, 0, 1), Vec3(1, 0, 0)), 1.0f, 1e-4f);
  EXPECT_EQ(f.Evaluate(1.0f).Position, Vec3(0, 0, 0));
  const Vec3 back = glm::normalize(Vec3(-2, -2, 0));
  EXPECT_NEAR(glm::dot(f.Evaluate(1.0f).Rotation * Vec3(0, 0, 1), back), 1.0f, 1e-4f);
  const Vec3 mid = f.Evaluate(3.0f / f.length()).Position;  // one unit up the second leg
  EXPECT_NEAR(mid.x, 2.0f, 1e-4f);
  EXPECT_NEAR(mid.y, 1.0f, 1e-4f);
}

// --- the tool followers ---

TEST(FollowToolTest, TheTargetStaysInsideItsBounds) {
  HeadlessRunner runner(0.05f);
  GameObject& toolObject = GameObject::Create("Tool");
  auto& follow = GameObject::Create("Follow").AddComponent<FollowTool>();
  follow.tool = toolObject.transform();
  follow.mouseSensitivity = 200.0f;
  // The second value is the full size, so the target may move half of it from the centre: 0.5
  // along x and 0.25 along y.
  follow.bounds = Bounds({0, 0, 0}, {1, 0.5f, 1});
  runner.Step();
  runner.Press({100, 100});
  runner.Step();
  // Drags 600 pixels to the right and down in ten moves, far enough to push the target against
  // both limits.
  for (int i = 1; i <= 10; ++i) {
    runner.MoveTo({100.0f + 60.0f * float(i), 100.0f - 60.0f * float(i)});
    runner.Step();
  }
  EXPECT_FLOAT_EQ(follow.position.x, 0.5f);
  EXPECT_FLOAT_EQ(follow.position.y, -0.25f);
  EXPECT_FLOAT_EQ(follow.position.z, 0.0f);
  // The tool trails its target, so it gets two seconds to settle and a looser tolerance than the
  // target itself.
  runner.RunFor(2.0f);
  EXPECT_NEAR(toolObject.transform().position().x, 0.5f, 1e-2f);
}

// The wall is 0.2 thick and centred at z 5, so a ray along +Z hits its near face at 4.9. With the
// offset of -0.5 the tool comes to rest at 4.4.
TEST(FollowRaycastTest, GlidesToTheHitOnlyWhileTheFingerIsDownAndKeepsItsTargetOnAMiss) {
  HeadlessRunner runner(0.05f);
  GameObject& wall = GameObject::Create("Wall");
  wall.transform().localPosition = {0, 0, 5};
  wall.AddComponent<BoxCollider>().size = Vec3(10, 10, 0.2f);
  GameObject& origin = GameObject::Create("Origin");
  auto& tool = GameObject::Create("Tool").AddComponent<FollowRaycast>();
  tool.raycastOrigin = origin.transform();
  tool.speed = 100.0f;  // all the way in one frame
  tool.offset = {0, 0, -0.5f};
  runner.Step(3);
  EXPECT_EQ(tool.transform().position(), Vec3(0));
  runner.Press({10, 10});
  runner.Step();
  EXPECT_NEAR(tool.targetPos.z, 4.9f, 1e-4f);
  EXPECT_NEAR(tool.transform().position().z, 4.4f, 1e-4f);
  origin.transform().SetEulerAngles({0, 180, 0});  // looking away: a miss
  runner.Step();
  EXPECT_NEAR(tool.targetPos.z, 4.9f, 1e-4f);
  // The finger is still down here, so it is the cleared flag that keeps the tool at the place it
  // is put back to.
  tool.isActivated = false;
  tool.transform().SetPosition({0, 0, 0});
  runner.Step();
  EXPECT_EQ(tool.transform().position(), Vec3(0));
}

}  // namespace

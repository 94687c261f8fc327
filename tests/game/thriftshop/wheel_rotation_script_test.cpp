/*
 * Checks the two turning props of the thrift shop: the clothes rack, moved by swipes, and a model
 * turned while a button is held. For the rack, a swipe goes in as pointer input, the wheel picks
 * its slot in the frame of the release, and the tests then step frames until it rests and read the
 * angle from the turntable's rotation. Tests may set the slot index directly, which doesn't turn
 * the rack, so angles are measured from where the rack stood and not from the slot's place. The
 * held-button test builds its own scene and shares nothing with the rack's fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/physics/box_collider.h"
#include "game/thriftshop/detect_clothes_reference.h"
#include "game/thriftshop/wheel_rotation.h"
#include "game/thriftshop/wheel_rotation_script.h"
#include "tests/support/param_names.h"

using namespace engine;
using namespace game;

namespace {

class WheelRotationScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& rack = GameObject::Create("Rack");
    wheel = &rack.AddComponent<WheelRotationScript>();
    turntable = &GameObject::Create("RotateObject", &rack.transform());
    wheel->RotateObject = *turntable;
    // A hanger's place in Colliders equals its ClothesNumOnRack, so a slot number can index the
    // list directly.
    for (int i = 0; i < 3; ++i) {
      GameObject& h = GameObject::Create("Hanger" + std::to_string(i), &turntable->transform());
      h.tag = "Clothes";
      h.AddComponent<DetectClothesReference>().ClothesNumOnRack = i;
      wheel->Colliders.emplace_back(h.AddComponent<BoxCollider>());
    }
    GameObject& hint = GameObject::Create("SwipeHint");
    wheel->SwipeTutorial = hint.AddComponent<Animator>();
    shine = &GameObject::Create("Shine");
    wheel->shineFX = *shine;
    // Gives the wheel its first frame before a test acts; the check of which collider starts
    // enabled relies on this alone.
    runner.Step();
  }

  // Degrees the rack has turned about its local z axis, in (-180, 180].
  float Turned() const {
    // Follows where the local x axis ends up. A turn of 270 degrees therefore reads as -90, and
    // whole turns are lost.
    const Vec3 x = turntable->transform().localRotation * Vec3(1, 0, 0);
    return std::atan2(x.y, x.x) * 180.0f / 3.14159265f;
  }
  void SwipeBy(float dx) { runner.Swipe({270, 480}, {270 + dx, 480}); }
  // A garment in the keeper's hand is both flagged and switched off, so both are set here. The
  // slot must be 0 to 2.
  void Hide(int slot) {
    wheel->Colliders[size_t(slot)]->GetComponent<DetectClothesReference>()->ClotheHide = true;
    wheel->Colliders[size_t(slot)]->gameObject().SetActive(false);
  }
  // Frames until the rack rests.
  int FramesWhileTurning() {
    int frames = 0;
    // The limit of 1000 frames ends the loop even if the rack never rests. A rack at rest gives 0.
    while (wheel->rotating && frames < 1000) {
      runner.Step();
      ++frames;
    }
    return frames;
  }

  HeadlessRunner runner;
  WheelRotationScript* wheel = nullptr;
  GameObject* turntable = nullptr;
  GameObject* shine = nullptr;
};

// Brings a difference of angles into (-180, 180]. fmod keeps the sign, so both ends need a
// correction: 270 becomes -90, and -180 becomes 180.
float Wrap(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

struct SwipeCase {
  int from;
  float dx;
  int hidden;  // slot whose garment is in the keeper's hand, or -1
  int to;
  float degrees;
  friend void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << "slot " << c.from << " swiped " << c.dx << " px, held " << c.hidden << " -> slot " << c.to;
  }
};

class WheelSwipeTest : public WheelRotationScriptTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(WheelSwipeTest, SwipeLandsOnTheRightSlot) {
  const SwipeCase c = GetParam();
  // Sets the slot but not the rack's angle, so the expected degrees count from 0 whatever the
  // starting slot.
  wheel->clothesCountIndex = c.from;
  if (c.hidden >= 0) Hide(c.hidden);
  SwipeBy(c.dx);
  // The slot, a skip included, is decided in the frame of the release.
  EXPECT_EQ(wheel->clothesCountIndex, c.to);
  FramesWhileTurning();
  // Wrapping the difference makes equal positions compare equal: the 270 degree case reads as -90,
  // and -90 - 270 = -360 wraps to 0.
  EXPECT_NEAR(Wrap(Turned() - c.degrees), 0.0f, 0.01f) << "turned " << Turned();
  // Without a move the colliders still belong to slot 0, whatever index was set above, so they are
  // checked only after a real change.
  if (c.to != c.from) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wheel->Colliders[size_t(i)]->enabled(), i == c.to) << "collider " << i;
  }
}

// The rack has four positions a quarter turn apart, the fourth one empty. A left swipe adds 90
// degrees for each position passed: 0 to 1 gives 90, 2 over the empty one to 0 gives 180, and 1
// over a held 2 and the empty one gives 270. A right swipe subtracts in the same way.
INSTANTIATE_TEST_SUITE_P(
    Cases, WheelSwipeTest,
    ::testing::Values(SwipeCase{0, -30.0f, -1, 0, 0.0f},    // exactly 30 px: nothing
                      SwipeCase{0, 30.0f, -1, 0, 0.0f},     //
                      SwipeCase{1, -12.0f, -1, 1, 0.0f},    //
                      SwipeCase{0, -31.0f, -1, 1, 90.0f},   // left: the next slot
                      SwipeCase{1, 80.0f, -1, 0, -90.0f},   // right: back
                      SwipeCase{2, -80.0f, -1, 0, 180.0f},  // left past the empty position
                      SwipeCase{0, 80.0f, -1, 2, -180.0f},  // right past it
                      SwipeCase{0, -80.0f, 1, 2, 180.0f},   // the held garment is skipped
                      SwipeCase{2, 80.0f, 1, 0, -180.0f},   //
                      SwipeCase{1, -80.0f, 2, 0, 270.0f}),
    [](const auto& info) { const auto& c = info.param; return "FromSlot" + std::to_string(c.from) + "_By" + hemloft::testing::NumberName(c.dx) + "px" + (c.hidden >= 0 ? "_Hidden" + std::to_string(c.hidden) : std::string()); });  // skip, then past the empty position

TEST_F(WheelRotationScriptTest, HalfTurnTakesAsLongAsAQuarterTurn) {
  SwipeBy(-80);
  const int quarter = FramesWhileTurning();
  EXPECT_GE(quarter, 35);
  // From slot 2 a left swipe crosses the empty position, a half turn. Equal frame counts mean the
  // speed follows the distance.
  wheel->clothesCountIndex = 2;
  SwipeBy(-80);
  EXPECT_EQ(FramesWhileTurning(), quarter);
}

TEST_F(WheelRotationScriptTest, SwipeDuringATurnAddsATurnAndKeepsTurning) {
  SwipeBy(-80);
  runner.Step(10);
  SwipeBy(-80);
  EXPECT_EQ(wheel->clothesCountIndex, 2);
  runner.Step(25);  // the first turn is over, the second is not
  EXPECT_TRUE(wheel->rotating);
  FramesWhileTurning();
  // The sign is dropped because a half turn can read as just under 180 or just above -180.
  EXPECT_NEAR(std::abs(Wrap(Turned())), 180.0f, 0.01f);
}

TEST_F(WheelRotationScriptTest, OnlyTheFrontColliderStartsEnabled) {
  EXPECT_TRUE(wheel->Colliders[0]->enabled());
  EXPECT_FALSE(wheel->Colliders[1]->enabled());
  EXPECT_FALSE(wheel->Colliders[2]->enabled());
}

TEST_F(WheelRotationScriptTest, FirstTurnFadesTheSwipeHintAndTheGlitter) {
  SwipeBy(-80);
  EXPECT_TRUE(wheel->SwipeTutorial->WasTriggered("fadeOut"));
  EXPECT_FALSE(shine->activeSelf());
  EXPECT_FALSE(wheel->TurnOffTutorial);
  // The hint's object stays on while the fade plays; TurnOffTutorial is set only once that is
  // over.
  runner.RunFor(0.55f);
  EXPECT_FALSE(wheel->SwipeTutorial->gameObject().activeSelf());
  EXPECT_TRUE(wheel->TurnOffTutorial);
}

TEST(WheelRotationTest, HeldButtonsTurnTheModelWhileThePointerIsDown) {
  HeadlessRunner runner;
  GameObject& model = GameObject::Create("Model");
  auto& table = GameObject::Create("Table").AddComponent<WheelRotation>();
  table.rotateModel = model;
  table.rotateSpeed = 60.0f;
  // The angle about the y axis, read from where the forward axis points.
  auto yaw = [&] {
    const Vec3 f = model.transform().localRotation * Vec3(0, 0, 1);
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  };
  table.RotateLeft(true);
  runner.Step(30);
  EXPECT_NEAR(yaw(), 0.0f, 1e-4f);  // no pointer down: nothing
  runner.Press({100, 100});
  runner.Step(30);  // half a second
  const float left = yaw();
  // 60 degrees a second for half a second is 30 degrees. The margin of 1.5 allows for about one
  // frame, which turns 1 degree at 60 frames a second. The sign is left open.
  EXPECT_NEAR(std::abs(left), 30.0f, 1.5f);
  // Left is let go first, so that only the right turn acts in the next half second and undoes the
  // first.
  table.RotateLeft(false);
  table.Rotate(5.0f);  // a drag to the right
  EXPECT_TRUE(table.rotateRight);
  runner.Step(30);
  EXPECT_NEAR(yaw(), 0.0f, 1.5f);  // back where it started
  // A drag of zero clears both directions, even with the pointer still down.
  table.Rotate(0.0f);
  EXPECT_FALSE(table.rotateRight || table.rotateLeft);
  runner.Release();
}

}  // namespace

/*
 * Feeds synthetic pointer, touch, key, text and focus events to a headless engine and checks what
 * the static Input queries answer. Events are queued first and take effect when the runner steps,
 * so the tests run in rounds of queue, step, assert. Edge results such as a button going down or a
 * touch having begun last one frame, while held state stays until the matching release event is
 * processed.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/input/input.h"

using namespace engine;

namespace {

InputEvent Touch(InputEvent::Type type, int finger, float x, float y) {
  InputEvent e;
  e.type = type;
  e.fingerId = finger;
  e.x = x;
  e.y = y;
  return e;
}

InputEvent Key(InputEvent::Type type, KeyCode key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  return e;
}

// The text matters for Text events; focus events leave it at its empty default.
InputEvent Simple(InputEvent::Type type, std::string text = "") {
  InputEvent e;
  e.type = type;
  e.text = std::move(text);
  return e;
}

class InputTest : public ::testing::Test {
 protected:
  HeadlessRunner runner;
};

TEST_F(InputTest, PressHoldRelease) {
  runner.Press({100, 200});
  runner.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(100, 200, 0));
  runner.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  runner.Release();
  runner.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

// Both events are queued before one step, yet the release is held back a frame. Otherwise code
// that polls once per frame could miss a short click. The pointer reaches (6, 6) together with the
// delayed release.
TEST_F(InputTest, PressAndReleaseInOneFrameAreSpreadOverTwo) {
  runner.Press({5, 5});
  runner.Release({6, 6});
  runner.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  runner.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(6, 6, 0));
}

// An axis reports the frame's movement times 0.1: moving from (100, 100) to (130, 80) gives 30 *
// 0.1 = 3 and -20 * 0.1 = -2. A frame without movement reads 0, and so does an unknown axis name.
TEST_F(InputTest, MouseAxesReadTheFrameMovement) {
  runner.MoveTo({100, 100});
  runner.Step();
  runner.MoveTo({130, 80});
  runner.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
  runner.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Nope"), 0.0f);
}

TEST_F(InputTest, FirstTouchDrivesThePrimaryPointer) {
  runner.Queue(Touch(InputEvent::Type::TouchDown, 7, 10, 20));
  runner.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  runner.Queue(Touch(InputEvent::Type::TouchDown, 8, 300, 300));  // a second finger
  runner.Queue(Touch(InputEvent::Type::TouchMove, 7, 15, 25));
  runner.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 5));
  EXPECT_EQ(Input::mousePosition(), Vec3(15, 25, 0));  // the second finger doesn't move it

  // A lifted finger stays listed for one frame as Ended so that its end can be seen. It then drops
  // out, and finger 8 moves down to index 0, so an index does not identify a finger across frames.
  runner.Queue(Touch(InputEvent::Type::TouchUp, 7, 15, 25));
  runner.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  runner.Step();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

// Touches follow the same rule as the mouse button: down and up in one batch still take two
// frames.
TEST_F(InputTest, QuickTouchTapIsSeenAsBeganThenEnded) {
  runner.Queue(Touch(InputEvent::Type::TouchDown, 1, 10, 10));
  runner.Queue(Touch(InputEvent::Type::TouchUp, 1, 10, 10));
  runner.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  runner.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, KeysAndText) {
  runner.Queue(Key(InputEvent::Type::KeyDown, KeyCode::Space));
  runner.Queue(Simple(InputEvent::Type::Text, "hé"));
  runner.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::inputString(), "hé");
  runner.Queue(Key(InputEvent::Type::KeyUp, KeyCode::Space));
  runner.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, FocusChangesRaiseTheEngineEvent) {
  std::vector<bool> seen;
  auto sub = runner.engine().focusChanged.Subscribe([&](bool f) { seen.push_back(f); });
  runner.Queue(Simple(InputEvent::Type::FocusLost));
  // The repeated loss changes nothing, so subscribers hear a single false for the pair.
  runner.Queue(Simple(InputEvent::Type::FocusLost));
  runner.Step();
  runner.Queue(Simple(InputEvent::Type::FocusGained));
  runner.Step();
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace

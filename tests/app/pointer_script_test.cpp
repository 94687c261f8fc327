/*
 * Queues pointer gestures in a script and plays them into an input state, then compares what a
 * game would see frame by frame. Each round steps the script first and begins the input frame
 * second, so a queued press shows up as a change in that same frame. Playing ends when the script
 * reports that it has nothing left to do.
 */
#include "app/pointer_script.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace {

using engine::Vec2;

// Steps the script and the input until the script is idle, recording what the game sees each
// frame ("-" for a frame with no change).
std::vector<std::string> Play(app::PointerScript& script, engine::InputState& input) {
  std::vector<std::string> frames;
  while (script.Step(input)) {
    input.BeginFrame();
    const engine::Vec3 p = input.mousePosition();
    const std::string at = std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    if (input.GetMouseButtonDown(0)) frames.push_back("down " + at);
    else if (input.GetMouseButtonUp(0)) frames.push_back("up " + at);
    else if (input.pointerDelta() != engine::Vec2(0.0f)) frames.push_back("move " + at);
    else frames.push_back("-");
  }
  return frames;
}

TEST(PointerScriptTest, TapPressesHoldsAndReleasesOnTheSameSpot) {
  app::PointerScript script;
  engine::InputState input;
  // A hold of 3 counts the frame of the press: down, two quiet frames, then up on the fourth. The
  // wait adds two more quiet frames.
  script.Tap({10, 20}, 3).Wait(2);
  EXPECT_EQ(Play(script, input), (std::vector<std::string>{"down 10,20", "-", "-", "up 10,20", "-", "-"}));
  EXPECT_FALSE(script.pressed());
}

TEST(PointerScriptTest, DragMovesInEvenStepsFromWhereThePointerIs) {
  app::PointerScript script;
  engine::InputState input;
  script.Press({0, 0}).MoveTo({40, 0}, 4).Hold(1).Release();
  EXPECT_EQ(Play(script, input), (std::vector<std::string>{"down 0,0", "move 10,0", "move 20,0", "move 30,0",
                                                          "move 40,0", "-", "up 40,0"}));
}

TEST(PointerScriptTest, ClearLiftsAFingerThatIsDown) {
  app::PointerScript script;
  engine::InputState input;
  script.Press({5, 5}).Hold(100);
  ASSERT_TRUE(script.Step(input));
  input.BeginFrame();
  script.Clear();
  EXPECT_EQ(Play(script, input), (std::vector<std::string>{"up 5,5"}));
}

}  // namespace

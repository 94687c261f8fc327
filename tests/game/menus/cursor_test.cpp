#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/ui/canvas_group.h"
#include "game/flow/cursor.h"

using namespace engine;
using namespace game;

namespace {

struct CursorSettings {
  CursorState state = CursorState::Hold;
  float duration = 2.0f;
  float awakeDelay = 0.0f;
  float fadeDuration = 0.5f;
};

// Frames of 1/8 s keep every sum exact, so the "below 0" edge is tested exactly.
class CursorTest : public ::testing::Test {
 protected:
  Cursor& Make(CursorSettings s) {
    Template t{"Cursor", [s](GameObject& root) {
      root.AddComponent<Animator>();
      auto& group = root.AddComponent<CanvasGroup>();
      group.alpha = 0.0f;
      auto& c = root.AddComponent<Cursor>();
      c._state = s.state;
      c._duration = s.duration;
      c._awakeDelay = s.awakeDelay;
      c._fadeDuration = s.fadeDuration;
      c._canvasGroup = group;
    }};
    return *Instantiate(t).GetComponent<Cursor>();
  }
  void Hold(int frames) {
    runner.Press({100, 100});
    runner.Step(frames);
    runner.Release();
    runner.Step();
  }
  HeadlessRunner runner{0.125f};
};

TEST_F(CursorTest, GoesAfterTwoSecondsOfHoldingSummedOverPressesNotAfterTwoSeconds) {
  Cursor& c = Make({});
  auto& group = *c.GetComponent<CanvasGroup>();
  runner.Step();
  EXPECT_FALSE(c._finished);

  Hold(8);             // 1 s held
  runner.RunFor(3.0f);  // long past 2 s of time, but not of holding
  EXPECT_FALSE(c._finished);
  EXPECT_TRUE(c.enabled());
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);

  runner.Press({100, 100});
  runner.Step(8);  // exactly 2 s held: the time left is 0, not below it
  EXPECT_FALSE(c._finished);
  runner.Step();
  EXPECT_TRUE(c._finished);
  runner.Release();
  runner.Step(4);  // the fade out
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  EXPECT_FALSE(c.enabled());
}

TEST_F(CursorTest, WaitsItsDelayWithTheAnimatorOffAndIgnoresHoldingUntilItShows) {
  const std::pair<CursorState, const char*> states[] = {{CursorState::Hold, "Hold"},
                                                        {CursorState::Swipe, "Swipe"},
                                                        {CursorState::SwipeOne, "SwipeOne"},
                                                        {CursorState::Infinity, "Infinity"},
                                                        {CursorState::Slide, "Slide"}};
  for (auto [state, trigger] : states) {
    Cursor& c = Make({.state = state, .awakeDelay = 1.0f});
    Animator& animator = *c.GetComponent<Animator>();
    EXPECT_TRUE(animator.WasTriggered(trigger)) << trigger;
    EXPECT_EQ(animator.CountInHistory(AnimatorCallKind::SetTrigger, trigger), 1);
    EXPECT_FALSE(animator.enabled());

    runner.Press({100, 100});
    runner.Step(7);
    EXPECT_TRUE(c._finished) << trigger;
    EXPECT_FALSE(animator.enabled());
    runner.Step();  // 1 s: it shows, and the holding so far did not count
    EXPECT_TRUE(animator.enabled());
    EXPECT_FALSE(c._finished);
    runner.Step(15);
    EXPECT_FALSE(c._finished) << trigger;
    runner.Release();
    runner.Step();
    DestroyImmediate(c.gameObject());
  }
}

TEST_F(CursorTest, FadeEasesToItsTargetAndTheNewestFadeWins) {
  Cursor& c = Make({.fadeDuration = 0.5f});
  auto& group = *c.GetComponent<CanvasGroup>();
  float last = group.alpha;
  for (int i = 0; i < 4; ++i) {
    runner.Step();
    EXPECT_GT(group.alpha, last);
    last = group.alpha;
  }
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);

  // Hidden but left enabled, as an animation event may ask.
  c.SetVisible(false, true);
  runner.Step(4);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  EXPECT_TRUE(c.enabled());

  // A fade out started during a fade in ends the fade in: the alpha only goes down from then on.
  c.SetVisible(true, true);
  c.SetVisible(false, false);
  last = group.alpha;
  for (int i = 0; i < 6; ++i) {
    runner.Step();
    EXPECT_LE(group.alpha, last) << i;
    last = group.alpha;
  }
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  EXPECT_FALSE(c.enabled());
}

TEST_F(CursorTest, ZeroFadeDurationSwitchesAtOnce) {
  Cursor& c = Make({.fadeDuration = 0.0f});
  runner.Step();
  EXPECT_FLOAT_EQ(c.GetComponent<CanvasGroup>()->alpha, 1.0f);
  c.SetVisible(false, false);
  EXPECT_FLOAT_EQ(c.GetComponent<CanvasGroup>()->alpha, 0.0f);
  EXPECT_FALSE(c.enabled());
}

}  // namespace

/*
 * Checks coroutines that move, scale and fade objects along a curve, helpers that show, hide and
 * destroy children, and a component that follows a target. The coroutines run on an otherwise
 * empty host component and advance in 0.1 s frames, while the follower tests pass their own frame
 * lengths to the engine. StartCoroutine runs the first stretch of a motion at once, so a test can
 * check its effect before any frame.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/ui/canvas_group.h"
#include "game/services/tweener.h"
#include "game/services/utils.h"

using namespace engine;
using game::Utils;

namespace {

struct Host : Component {};

class MotionTest : public ::testing::Test {
 protected:
  HeadlessRunner runner{0.1f};
  // Members are initialised in declaration order, so the runner exists before this object is
  // created.
  Host& host = GameObject::Create("Host").AddComponent<Host>();
};

std::vector<bool> Visibility(Transform& parent) {
  std::vector<bool> v;
  for (int i = 0; i < parent.childCount(); ++i) v.push_back(parent.GetChild(i).gameObject().activeSelf());
  return v;
}

TEST_F(MotionTest, ChildVisibilityHelpers) {
  auto& p = GameObject::Create("P");
  for (int i = 0; i < 5; ++i) GameObject::Create("c" + std::to_string(i), &p.transform());
  Utils::SetChildrenVisible(p.transform(), false, 3);
  // The count of 3 exempts the first three children; those from index 3 on take the flag.
  EXPECT_EQ(Visibility(p.transform()), (std::vector<bool>{true, true, true, false, false}));
  Utils::SetChildVisible(p.transform().GetChild(1), true);
  // The siblings get the opposite of the flag: true shows this child alone, and false below hides
  // it and shows the rest.
  EXPECT_EQ(Visibility(p.transform()), (std::vector<bool>{false, true, false, false, false}));
  Utils::SetChildVisible(p.transform().GetChild(1), false);
  EXPECT_EQ(Visibility(p.transform()), (std::vector<bool>{true, false, true, true, true}));
  // The 2 is how many children stay, not how many go.
  Utils::DestroyChilds(p.transform(), 2);
  Utils::DestroyChild(p.transform(), 99);  // out of range: nothing
  runner.Step();
  EXPECT_EQ(p.transform().childCount(), 2);
}

TEST_F(MotionTest, ZeroDurationAppliesTheEndOnTheFirstFrame) {
  auto& t = GameObject::Create("T").transform();
  t.localPosition = {1, 0, 2};
  // No frame is stepped, so the end value must be in place when StartCoroutine returns. Only y
  // moves; x and z keep their 1 and 2.
  host.StartCoroutine(Utils::TranslateY(t, 0.0f, AnimationCurve::Linear(0, 0, 1, 1), 0.0f, 5.0f));
  EXPECT_EQ(t.localPosition, Vec3(1, 5, 2));
}

TEST_F(MotionTest, MotionFollowsTheCurveAndEndsExactly) {
  auto& t = GameObject::Create("T").transform();
  Coroutine c = host.StartCoroutine(
      Utils::Scale(t, 0.4f, AnimationCurve::Linear(0, 0, 1, 1), Vec3(0), Vec3(4)));
  std::vector<float> xs{t.localScale.x};
  for (int i = 0; i < 5; ++i) {
    runner.Step();
    xs.push_back(t.localScale.x);
  }
  // The first step runs inside StartCoroutine with this frame's time (0 before any frame).
  EXPECT_NEAR(xs[0], 0.0f, 1e-4);
  // Each 0.1 s frame is a quarter of the 0.4 s, so the scale goes 0, 1, 2, 3, 4 and then stays at
  // 4.
  EXPECT_NEAR(xs[1], 1.0f, 1e-4);
  EXPECT_NEAR(xs[4], 4.0f, 1e-4);
  EXPECT_NEAR(xs[5], 4.0f, 1e-4);
  (void)c;
}

TEST_F(MotionTest, OvershootingCurvesAreClamped) {
  // Unclamped, this curve would put x at -5 at the start, 17 halfway and 13 at the end.
  AnimationCurve wild;
  wild.AddKey(0.0f, -0.5f);
  wild.AddKey(0.5f, 1.7f);
  wild.AddKey(1.0f, 1.3f);
  auto& t = GameObject::Create("T").transform();
  host.StartCoroutine(Utils::Translate(t, 1.0f, wild, Vec3(0), Vec3(10, 0, 0)));
  float lo = 1e9f, hi = -1e9f;
  // Twelve frames make 1.2 s, which takes the samples past the end of the 1 s motion.
  for (int i = 0; i < 12; ++i) {
    lo = std::min(lo, t.position().x);
    hi = std::max(hi, t.position().x);
    runner.Step();
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 10.0f);
  EXPECT_FLOAT_EQ(t.position().x, 10.0f);
}

TEST_F(MotionTest, FadeEndsInTheRightStateTable) {
  for (bool isActive : {false, true}) {
    auto& g = GameObject::Create("G").AddComponent<CanvasGroup>();
    host.StartCoroutine(Utils::Fade(g, 0.3f, AnimationCurve::Linear(0, 0, 1, 1), isActive));
    // Input is off from the start of the fade in both directions, and comes back only when a fade
    // in has ended.
    EXPECT_FALSE(g.interactable);
    runner.Step(5);
    EXPECT_FLOAT_EQ(g.alpha, isActive ? 1.0f : 0.0f);
    EXPECT_EQ(g.interactable, isActive);
  }
}

TEST_F(MotionTest, TargetDestroyedMidMotionEndsQuietly) {
  auto& t = GameObject::Create("T").transform();
  host.StartCoroutine(Utils::TranslateY(t, 1.0f, AnimationCurve::Linear(0, 0, 1, 1), 0, 1));
  runner.Step();
  // The host lives on, so the coroutine has to notice by itself that its target is gone.
  Destroy(t.gameObject());
  runner.Step(15);  // ASan: no use after free
}

TEST_F(MotionTest, TweenerSnapsOnALongFrame) {
  auto& target = GameObject::Create("Target").transform();
  target.localPosition = {3, 4, 5};
  target.localScale = Vec3(2);
  auto& follower = GameObject::Create("F").AddComponent<game::Tweener>();
  follower.target = target;
  runner.engine().Frame(0.2f);  // 0.2 * speed 10 >= 1
  EXPECT_EQ(follower.transform().position(), Vec3(3, 4, 5));
  EXPECT_EQ(follower.transform().localScale, Vec3(2));
}

TEST_F(MotionTest, TweenerMovesAFractionPerFrame) {
  auto& target = GameObject::Create("Target").transform();
  target.localPosition = {10, 0, 0};
  auto& follower = GameObject::Create("F").AddComponent<game::Tweener>();
  follower.target = target;
  follower.SetSpeed(5);
  runner.engine().Frame(0.1f);  // Start
  runner.engine().Frame(0.1f);
  // The factor is 5 * 0.1 = 0.5, giving 0 to 5 and then 5 to 7.5, so the frame that runs Start
  // already moves the follower.
  EXPECT_NEAR(follower.transform().position().x, 7.5f, 1e-4);  // two frames of half the way
}

}  // namespace

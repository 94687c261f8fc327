#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// Poses x (Idle), y (Happy) or z (others) with the clip's normalized time, so the pose tells
// which clip ran last and how far.
std::shared_ptr<AnimationClip> PoseClip(const std::string& name, float length, bool loop,
                                        int axis) {
  return std::make_shared<AnimationClip>(
      name, length, loop,
      [axis](GameObject& go, float, float n) { go.transform().localPosition[axis] = n; });
}

// Idle (1 s loop) -> Happy (0.5 s, back to Idle at its end) on trigger "happy";
// Idle <-> Walk on float "pace" or int "gear"; any state -> Sad while bool "sad".
std::shared_ptr<AnimatorController> MakeAvatarController() {
  auto c = std::make_shared<AnimatorController>("Avatar");
  c->AddState("Idle", PoseClip("Idle", 1.0f, true, 0));
  c->AddState("Happy", PoseClip("Happy", 0.5f, false, 1));
  c->AddState("Sad", PoseClip("Sad", 1.0f, true, 2));
  c->AddState("Walk", PoseClip("Walk", 1.0f, true, 2));
  c->AddTransition("Idle", "Happy").If("happy");
  c->AddTransition("Happy", "Idle").ExitTime(1.0f);
  c->AddTransition("Idle", "Walk").Greater("pace", 0.5f);
  c->AddTransition("Idle", "Walk").Equals("gear", 2);
  c->AddTransition("Walk", "Idle").Less("pace", 0.1f).NotEqual("gear", 2);
  c->AddAnyStateTransition("Sad").If("sad").NoSelfTransition();
  c->AddTransition("Sad", "Idle").IfNot("sad");
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // Frames of 1/8 s add up exactly, so pass boundaries land where the tests say.
  AnimatorTest() : runner(0.125f) {}

  Animator& MakeAvatar(std::shared_ptr<const AnimatorController> controller = nullptr) {
    GameObject& go = GameObject::Create("avatar");
    go.transform().localPosition = Vec3(-1.0f);
    return go.AddComponent<Animator>(controller ? controller : avatar);
  }

  HeadlessRunner runner;
  std::shared_ptr<AnimatorController> avatar = MakeAvatarController();
};

TEST_F(AnimatorTest, StartsInTheDefaultStatePosedAtOnce) {
  Animator& a = MakeAvatar();
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_EQ(a.GetCurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);
  EXPECT_FLOAT_EQ(a.transform().localPosition.x, 0.0f);
  runner.Step(2);
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.25f);
  EXPECT_FLOAT_EQ(a.transform().localPosition.x, 0.25f);
  const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_TRUE(info.loop);
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  // Loops keep counting in normalized time; the pose wraps.
  runner.Step(10);
  EXPECT_FLOAT_EQ(a.normalizedTime(), 1.5f);
  EXPECT_FLOAT_EQ(a.transform().localPosition.x, 0.5f);
}

TEST_F(AnimatorTest, TriggerTransitionsAndIsConsumed) {
  Animator& a = MakeAvatar();
  runner.Step();
  a.SetTrigger("happy");
  EXPECT_TRUE(a.GetTrigger("happy"));
  runner.Step();
  EXPECT_TRUE(a.IsInState("Happy"));
  EXPECT_FALSE(a.GetTrigger("happy")) << "the transition used it up";
  EXPECT_FLOAT_EQ(a.transform().localPosition.y, 0.0f) << "Happy posed on entry";
  // Happy lasts 0.5 s = 4 frames and leaves through its exit time.
  runner.Step(3);
  EXPECT_TRUE(a.IsInState("Happy"));
  EXPECT_FLOAT_EQ(a.transform().localPosition.y, 0.75f);
  runner.Step();
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_FLOAT_EQ(a.transform().localPosition.y, 1.0f) << "Happy's last pose was sampled";
  runner.Step(4);
  EXPECT_TRUE(a.IsInState("Idle")) << "no trigger left to go back";
}

// A trigger no transition of the current state tests stays set until one does.
TEST_F(AnimatorTest, UnusedTriggerWaitsForAStateThatTestsIt) {
  Animator& a = MakeAvatar();
  a.SetFloat("pace", 1.0f);
  runner.Step();
  ASSERT_TRUE(a.IsInState("Walk"));
  a.SetTrigger("happy");
  runner.Step(3);
  EXPECT_TRUE(a.IsInState("Walk"));
  EXPECT_TRUE(a.GetTrigger("happy"));
  a.SetFloat("pace", 0.0f);
  runner.Step();
  EXPECT_TRUE(a.IsInState("Idle")) << "one transition per update";
  runner.Step();
  EXPECT_TRUE(a.IsInState("Happy"));
  EXPECT_FALSE(a.GetTrigger("happy"));
}

TEST_F(AnimatorTest, ConditionsOnParameters) {
  struct Case {
    const char* name;
    std::function<void(Animator&)> set;
    const char* expected;
  };
  const Case cases[] = {
      {"nothing set", [](Animator&) {}, "Idle"},
      {"float above", [](Animator& a) { a.SetFloat("pace", 0.6f); }, "Walk"},
      {"float at the threshold is not above", [](Animator& a) { a.SetFloat("pace", 0.5f); },
       "Idle"},
      {"int equal", [](Animator& a) { a.SetInteger("gear", 2); }, "Walk"},
      {"int not equal", [](Animator& a) { a.SetInteger("gear", 3); }, "Idle"},
      {"bool true", [](Animator& a) { a.SetBool("sad", true); }, "Sad"},
      {"bool false", [](Animator& a) { a.SetBool("sad", false); }, "Idle"},
      {"a float named like a bool is not true", [](Animator& a) { a.SetFloat("sad", 1.0f); },
       "Idle"},
      {"any state comes first",
       [](Animator& a) {
         a.SetTrigger("happy");
         a.SetBool("sad", true);
       },
       "Sad"},
  };
  for (const Case& c : cases) {
    Animator& a = MakeAvatar();
    c.set(a);
    runner.Step();
    EXPECT_EQ(a.GetCurrentStateName(), c.expected) << c.name;
    Destroy(a.gameObject());
  }
}

TEST_F(AnimatorTest, AnyStateTransitionRestartsOnlyWhenAllowed) {
  avatar->AddAnyStateTransition("Happy").If("cheer");
  Animator& a = MakeAvatar();
  a.SetBool("sad", true);
  runner.Step();
  ASSERT_TRUE(a.IsInState("Sad"));
  const auto entries = a.stateEntries();
  runner.Step(3);
  EXPECT_EQ(a.stateEntries(), entries) << "NoSelfTransition: Sad does not restart itself";

  a.SetBool("sad", false);
  a.SetTrigger("cheer");
  runner.Step();
  ASSERT_TRUE(a.IsInState("Happy"));
  runner.Step(2);
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f);
  a.SetTrigger("cheer");
  runner.Step();
  EXPECT_TRUE(a.IsInState("Happy"));
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f) << "restarted";
  EXPECT_EQ(a.stateEntries(), entries + 2);
}

TEST_F(AnimatorTest, SpeedZeroFreezesTimeAndTransitions) {
  Animator& a = MakeAvatar();
  runner.Step(2);
  a.speed = 0.0f;
  a.SetTrigger("happy");
  runner.Step(5);
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.25f);
  EXPECT_TRUE(a.GetTrigger("happy")) << "waits for the thaw";
  a.speed = -3.0f;  // counts as 0
  runner.Step();
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.25f);
  a.speed = 2.0f;
  runner.Step();
  EXPECT_TRUE(a.IsInState("Happy"));
  runner.Step();
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f) << "twice the speed: 0.25 s of a 0.5 s clip";
}

TEST_F(AnimatorTest, UpdateModeDecidesWhetherAPauseStopsIt) {
  for (auto mode : {AnimatorUpdateMode::Normal, AnimatorUpdateMode::UnscaledTime}) {
    Animator& a = MakeAvatar();
    a.updateMode = mode;
    Time::timeScale = 0.0f;
    runner.Step(2);
    EXPECT_FLOAT_EQ(a.normalizedTime(), mode == AnimatorUpdateMode::Normal ? 0.0f : 0.25f);
    Time::timeScale = 1.0f;
    Destroy(a.gameObject());
    runner.Step();
  }
}

TEST_F(AnimatorTest, DisabledOrInactiveDoesNotAdvance) {
  for (bool deactivateObject : {false, true}) {
    for (bool keep : {false, true}) {
      Animator& a = MakeAvatar();
      a.keepAnimatorStateOnDisable = keep;
      a.SetFloat("pace", 1.0f);
      runner.Step(3);
      ASSERT_TRUE(a.IsInState("Walk"));
      const float before = a.normalizedTime();
      if (deactivateObject)
        a.gameObject().SetActive(false);
      else
        a.SetEnabled(false);
      a.Tick(1.0f);
      runner.Step(4);
      EXPECT_EQ(a.normalizedTime(), before) << deactivateObject << keep;
      a.SetFloat("pace", 0.0f);
      if (deactivateObject)
        a.gameObject().SetActive(true);
      else
        a.SetEnabled(true);
      // Enabling again restarts the default state unless asked to keep it; parameters stay.
      EXPECT_EQ(a.GetCurrentStateName(), keep ? "Walk" : "Idle") << deactivateObject << keep;
      EXPECT_EQ(a.normalizedTime(), keep ? before : 0.0f) << deactivateObject << keep;
      EXPECT_FLOAT_EQ(a.GetFloat("pace"), 0.0f);
      Destroy(a.gameObject());
      runner.Step();
    }
  }
}

TEST_F(AnimatorTest, HistoryRecordsWhatItWasTold) {
  Animator& a = MakeAvatar();
  a.SetTrigger("happy");
  a.SetBool("sad", true);
  a.SetFloat("pace", 0.25f);
  a.SetInteger("gear", 3);
  a.ResetTrigger("happy");
  a.Play("Walk", 0.5f);
  a.SetTrigger("happy");
  const std::vector<AnimatorCall> expected = {
      {AnimatorCallKind::SetTrigger, "happy", 1.0},   {AnimatorCallKind::SetBool, "sad", 1.0},
      {AnimatorCallKind::SetFloat, "pace", 0.25},     {AnimatorCallKind::SetInteger, "gear", 3.0},
      {AnimatorCallKind::ResetTrigger, "happy", 0.0}, {AnimatorCallKind::Play, "Walk", 0.5},
      {AnimatorCallKind::SetTrigger, "happy", 1.0},
  };
  EXPECT_EQ(a.history(), expected);
  EXPECT_TRUE(a.WasTriggered("happy"));
  EXPECT_FALSE(a.WasTriggered("sad")) << "a bool is not a trigger";
  EXPECT_EQ(a.CountInHistory(AnimatorCallKind::SetTrigger, "happy"), 2);
  // The history is what it was told, not what the machine did with it.
  runner.Step();
  EXPECT_EQ(a.history().size(), expected.size());
  a.ClearHistory();
  EXPECT_TRUE(a.history().empty());
  EXPECT_FALSE(a.WasTriggered("happy"));
}

TEST_F(AnimatorTest, WorksAsARecorderWithoutController) {
  GameObject& go = GameObject::Create("plain");
  Animator& a = go.AddComponent<Animator>();
  a.SetTrigger("happy");
  a.SetBool("open", true);
  a.Play("Anything");
  runner.Step(3);
  EXPECT_TRUE(a.WasTriggered("happy"));
  EXPECT_TRUE(a.GetTrigger("happy"));
  EXPECT_TRUE(a.GetBool("open"));
  EXPECT_EQ(a.GetCurrentStateName(), "");
  EXPECT_TRUE(runner.logs().Contains("no controller"));
}

// A parameter set every frame must not grow memory forever, and counts stay exact.
TEST_F(AnimatorTest, HistoryIsBoundedButCountsStayExact) {
  Animator& a = MakeAvatar();
  a.SetTrigger("happy");
  for (int i = 0; i < 5000; ++i) a.SetFloat("pace", float(i));
  EXPECT_LE(a.history().size(), 2 * Animator::kHistoryLimit);
  EXPECT_GE(a.history().size(), Animator::kHistoryLimit);
  EXPECT_EQ(a.history().back(), (AnimatorCall{AnimatorCallKind::SetFloat, "pace", 4999.0}));
  EXPECT_TRUE(a.WasTriggered("happy"));
  EXPECT_EQ(a.CountInHistory(AnimatorCallKind::SetFloat, "pace"), 5000);
}

TEST_F(AnimatorTest, PlayJumpsAndPosesAtOnce) {
  Animator& a = MakeAvatar();
  a.Play("Happy", 0.5f);
  EXPECT_TRUE(a.IsInState("Happy"));
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f);
  EXPECT_FLOAT_EQ(a.transform().localPosition.y, 0.5f);
  a.Play("Nowhere");
  EXPECT_TRUE(a.IsInState("Happy"));
  EXPECT_TRUE(runner.logs().Contains("no state 'Nowhere'"));
}

TEST_F(AnimatorTest, ControllerProblemsAreLogged) {
  auto c = std::make_shared<AnimatorController>("Broken");
  c->AddState("A");
  c->AddTransition("A", "Missing").If("go");
  c->AddTransition("A", "A");
  MakeAvatar(c);
  EXPECT_TRUE(runner.logs().Contains("A -> Missing: no such state"));
  EXPECT_TRUE(runner.logs().Contains("A -> A: no condition and no exit time"));
}

// A state without a clip (or with a zero-length one) is over at once: exit time 1 is reached on
// its first update.
TEST_F(AnimatorTest, ClipLessStateLeavesThroughExitTime) {
  avatar->AddState("Flash");
  avatar->AddTransition("Flash", "Happy").ExitTime(1.0f);
  Animator& a = MakeAvatar();
  a.Play("Flash");
  EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f);
  runner.Step();
  EXPECT_TRUE(a.IsInState("Happy"));
}

// --- events ----------------------------------------------------------------------------------

class AnimatorEventTest : public AnimatorTest {
 protected:
  // One state playing `clip`, with every event counted both by its callback and by the relay.
  Animator& MakeWith(std::shared_ptr<AnimationClip> clip) {
    auto c = std::make_shared<AnimatorController>("Events");
    c->AddState("Play", std::move(clip));
    c->AddState("Other");
    Animator& a = MakeAvatar(c);
    relay = a.animationEvent.Subscribe([this](const std::string& n) { ++relayed[n]; });
    return a;
  }
  AnimationClip::EventCallback Count(const std::string& n) {
    return [this, n](GameObject&) { ++called[n]; };
  }
  std::map<std::string, int> called;
  std::map<std::string, int> relayed;
  Subscription relay;
};

TEST_F(AnimatorEventTest, LoopingClipFiresEachEventOncePerPass) {
  auto clip = std::make_shared<AnimationClip>("Loop", 1.0f, true);
  clip->AddEvent(0.0f, "start", Count("start"))
      .AddEvent(0.5f, "half", Count("half"))
      .AddEvent(1.0f, "end", Count("end"));
  Animator& a = MakeWith(clip);
  runner.Step(24);  // exactly three passes
  EXPECT_EQ(called, (std::map<std::string, int>{{"start", 3}, {"half", 3}, {"end", 3}}));
  EXPECT_EQ(relayed, called);
  runner.Step();
  EXPECT_EQ(called["start"], 4) << "the fourth pass starts";
  EXPECT_EQ(called["end"], 3);

  // One long step still fires pass by pass: from 0 to 2.5 s passes two ends and two halves.
  called.clear();
  a.Play("Play");
  a.Tick(2.5f);
  EXPECT_EQ(called, (std::map<std::string, int>{{"start", 3}, {"half", 2}, {"end", 2}}));
}

TEST_F(AnimatorEventTest, NonLoopingClipFiresOnceUntilPlayedAgain) {
  auto clip = std::make_shared<AnimationClip>("Once", 0.5f, false);
  clip->AddEvent(0.25f, "mid", Count("mid")).AddEvent(0.5f, "done", Count("done"));
  clip->AddEvent(9.0f, "late", Count("late"));  // clamped to the end
  Animator& a = MakeWith(clip);
  runner.Step(20);
  EXPECT_EQ(called, (std::map<std::string, int>{{"mid", 1}, {"done", 1}, {"late", 1}}));
  a.Play("Play");
  runner.Step(4);
  EXPECT_EQ(called, (std::map<std::string, int>{{"mid", 2}, {"done", 2}, {"late", 2}}));
}

// A callback that switches state ends the old pass: later events of the old clip do not fire.
TEST_F(AnimatorEventTest, CallbackThatChangesStateStopsThePass) {
  Animator* self = nullptr;
  auto clip = std::make_shared<AnimationClip>("Jump", 1.0f, true);
  clip->AddEvent(0.25f, "jump", [&](GameObject&) { self->Play("Other"); });
  clip->AddEvent(0.5f, "late", Count("late"));
  Animator& a = MakeWith(clip);
  self = &a;
  a.Tick(1.0f);
  EXPECT_TRUE(a.IsInState("Other"));
  EXPECT_EQ(called["late"], 0);
  EXPECT_EQ(relayed.count("late"), 0u);
}

// Callbacks may switch the animator off (the rest of that step is dropped) or destroy its
// object (deferred, so the step finishes safely).
TEST_F(AnimatorEventTest, CallbackMayDisableOrDestroy) {
  bool switchOff = true;
  auto clip = std::make_shared<AnimationClip>("Bye", 1.0f, true);
  clip->AddEvent(0.05f, "off", [&](GameObject& go) {
    if (switchOff) go.GetComponent<Animator>()->SetEnabled(false);
  });
  clip->AddEvent(0.1f, "bye", [](GameObject& go) { Destroy(go); });
  Animator& a = MakeWith(clip);
  runner.Step();
  EXPECT_FALSE(a.enabled());
  EXPECT_EQ(relayed.count("bye"), 0u);

  switchOff = false;
  a.SetEnabled(true);
  runner.Step();
  EXPECT_EQ(relayed["off"], 1) << "the first call was cut short before the relay";
  EXPECT_EQ(relayed["bye"], 1);
  EXPECT_EQ(GameObject::Find("avatar"), nullptr);
  runner.Step();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A gauge that sweeps 0..1 over 2 s (speed from "sliderSpeed", direction from "mirror") and a cut
// path placed by "motionTime"; "done" leaves the path once it is scrubbed past 0.9.
std::shared_ptr<AnimatorController> MakeDrivenController() {
  auto c = std::make_shared<AnimatorController>("Driven");
  AnimatorState& sweep = c->AddState("Sweep", PoseClip("Sweep", 2.0f, true, 0));
  sweep.speedParameter = "sliderSpeed";
  sweep.mirrorParameter = "mirror";
  AnimatorState& path = c->AddState("Path", PoseClip("Path", 4.0f, false, 1));
  path.timeParameter = "motionTime";
  path.clip = std::make_shared<AnimationClip>(
      AnimationClip("Path", 4.0f, false, [](GameObject& go, float, float n) {
        go.transform().localPosition.y = n;
      }).AddEvent(2.0f, "half"));
  c->AddState("Done");
  c->AddTransition("Sweep", "Path").If("scrub");
  c->AddTransition("Path", "Done").ExitTime(0.9f);
  c->AddParameter("sliderSpeed", AnimatorParameterType::Float, 1.0f);
  return c;
}

TEST_F(AnimatorTest, SpeedParameterScalesTheStateAndZeroHoldsIt) {
  Animator& a = MakeAvatar(MakeDrivenController());
  runner.Step(4);  // 0.5 s at speed 1 of a 2 s clip
  EXPECT_FLOAT_EQ(a.transform().localPosition.x, 0.25f);
  a.SetFloat("sliderSpeed", 0.0f);
  runner.Step(4);
  EXPECT_FLOAT_EQ(a.transform().localPosition.x, 0.25f);
  a.SetFloat("sliderSpeed", 2.0f);
  runner.Step(2);  // 0.25 s at double speed
  EXPECT_FLOAT_EQ(a.transform().localPosition.x, 0.5f);
  a.SetFloat("sliderSpeed", -3.0f);  // counts as 0
  runner.Step(2);
  EXPECT_FLOAT_EQ(a.transform().localPosition.x, 0.5f);
}

TEST_F(AnimatorTest, MirrorFlagPlaysTheClipBackwards) {
  Animator& a = MakeAvatar(MakeDrivenController());
  a.SetBool("mirror", true);
  runner.Step(4);  // 0.5 s into 2 s, seen from the end
  EXPECT_FLOAT_EQ(a.transform().localPosition.x, 0.75f);
  a.SetBool("mirror", false);
  runner.Step(1);
  EXPECT_FLOAT_EQ(a.transform().localPosition.x, 0.3125f);
}

TEST_F(AnimatorTest, TimeParameterScrubsTheClipWithoutItsClockOrEvents) {
  Animator& a = MakeAvatar(MakeDrivenController());
  int halves = 0;
  auto token = a.animationEvent.Subscribe([&](const std::string& e) { halves += e == "half"; });
  a.SetTrigger("scrub");
  runner.Step();
  ASSERT_TRUE(a.IsInState("Path"));
  a.SetFloat("motionTime", 0.6f);
  runner.Step();
  EXPECT_FLOAT_EQ(a.transform().localPosition.y, 0.6f);
  runner.Step(20);  // time passing does not move a scrubbed state
  EXPECT_FLOAT_EQ(a.transform().localPosition.y, 0.6f);
  a.SetFloat("motionTime", 0.2f);  // backwards too
  runner.Step();
  EXPECT_FLOAT_EQ(a.transform().localPosition.y, 0.2f);
  a.SetFloat("motionTime", 7.0f);  // clamped for a clip that does not loop
  runner.Step();
  EXPECT_EQ(halves, 0);
  EXPECT_TRUE(a.IsInState("Done"));  // the exit time reads the scrubbed place
}

}  // namespace
}  // namespace engine

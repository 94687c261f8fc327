/*
 * Runs coroutines on a host component and checks the frame in which each wait ends. The routines
 * append Time::frameCount to the host's list after a wait, so a test compares that list with the
 * expected frame numbers. A body runs up to its first co_await inside StartCoroutine, and later
 * parts run while the engine steps. Routines belong to the component that started them and end
 * when it is stopped, deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "tests/support/param_names.h"

using namespace engine;

namespace {

struct Host : Component {
  std::vector<int> frames;  // frame numbers at which a step of the routine ran
  Coroutine last;

  Routine Seconds(float s) {
    co_await WaitForSeconds{s};
    frames.push_back(Time::frameCount);
  }
  Routine Realtime(float s) {
    co_await WaitForSecondsRealtime{s};
    frames.push_back(Time::frameCount);
  }
  Routine Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      frames.push_back(Time::frameCount);
    }
  }
  // The flag is polled through the pointer, so it must stay alive as long as the routine waits.
  Routine Until(bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    frames.push_back(Time::frameCount);
  }
  Routine SelfStop() {
    frames.push_back(Time::frameCount);
    // Stopping does not cut the body off at this point; it carries on to the next co_await and is
    // never resumed from there.
    StopAllCoroutines();
    co_await NextFrame{};
    frames.push_back(-1);  // never reached
  }
  Routine Outer() {
    co_await StartCoroutine(Ticks(2));
    // Adding 100 sets the outer routine's entry apart from those of the inner one.
    frames.push_back(100 + Time::frameCount);
  }
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  HeadlessRunner runner{0.1f};  // tenths make the timing rules easy to read
  Host& host = GameObject::Create("Host").AddComponent<Host>();
};

TEST_F(RoutineTest, BodyRunsToFirstWaitInsideStartCoroutine) {
  struct Eager : Component {
    int steps = 0;
    Routine R() {
      ++steps;
      co_await NextFrame{};
      ++steps;
    }
  };
  auto& e = host.gameObject().AddComponent<Eager>();
  e.StartCoroutine(e.R());
  EXPECT_EQ(e.steps, 1);
  runner.Step();
  EXPECT_EQ(e.steps, 2);
}

// Frames of 0.1 s; the routine starts before frame 1.
struct SecondsCase {
  float seconds;
  // The other frames run at a scale of 1.
  float timeScaleDuringFrames2to3;
  int expectedFrame;
};
class WaitForSecondsTable : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

// With a wait of 0.3 s and half speed in frames 2 and 3, scaled time reads 0.1, 0.15, 0.2 and 0.3,
// so the wait ends in frame 4. At scale 0 those two frames add nothing and it ends in frame 5.
TEST_P(WaitForSecondsTable, ResumesOnFirstFrameAtOrAfterDueTime) {
  const SecondsCase c = GetParam();
  host.StartCoroutine(host.Seconds(c.seconds));
  // The limit of 30 frames turns a wait that never ends into a failed assertion instead of an
  // endless loop.
  for (int f = 1; f <= 30 && host.frames.empty(); ++f) {
    Time::timeScale = (f == 2 || f == 3) ? c.timeScaleDuringFrames2to3 : 1.0f;
    runner.Step();
  }
  ASSERT_EQ(host.frames.size(), 1u);
  EXPECT_EQ(host.frames[0], c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitForSecondsTable,
                         ::testing::Values(SecondsCase{0.0f, 1.0f, 1},   // next routine pass
                                           SecondsCase{0.3f, 1.0f, 3},   // exactly due
                                           SecondsCase{0.25f, 1.0f, 3},  // first frame after
                                           SecondsCase{1.5f, 1.0f, 15},
                                           SecondsCase{0.3f, 0.0f, 5},   // paused two frames
                                           SecondsCase{0.3f, 0.5f, 4}),
    [](const auto& info) { return "Wait" + hemloft::testing::NumberName(info.param.seconds) + "s_Scale" + hemloft::testing::NumberName(info.param.timeScaleDuringFrames2to3); });

TEST_F(RoutineTest, RealtimeWaitRunsWhilePaused) {
  Time::timeScale = 0.0f;
  host.StartCoroutine(host.Realtime(0.3f));
  runner.Step(3);
  EXPECT_EQ(host.frames, std::vector<int>{3});
}

TEST_F(RoutineTest, NextFrameAndWaitUntil) {
  bool flag = false;
  host.StartCoroutine(host.Ticks(3));
  host.StartCoroutine(host.Until(&flag));
  runner.Step(2);
  // Set between frames 2 and 3, so the waiting routine resumes in frame 3. The ticking one adds
  // its last entry in that same frame, and frame 4 adds none.
  flag = true;
  runner.Step(2);
  EXPECT_EQ(host.frames, (std::vector<int>{1, 2, 3, 3}));
}

TEST_F(RoutineTest, StopCoroutineAndStopAll) {
  Coroutine a = host.StartCoroutine(host.Ticks(5));
  host.StartCoroutine(host.Ticks(5));
  runner.Step();
  host.StopCoroutine(a);
  runner.Step();
  // Both routines tick in frame 1, and only the one still running ticks in frame 2.
  EXPECT_EQ(host.frames, (std::vector<int>{1, 1, 2}));
  host.StopAllCoroutines();
  runner.Step(3);
  EXPECT_EQ(host.frames.size(), 3u);
}

TEST_F(RoutineTest, RoutineMayStopItself) {
  host.StartCoroutine(host.SelfStop());
  runner.Step(2);
  // The single entry is 0 because the body ran inside StartCoroutine, before the first frame.
  EXPECT_EQ(host.frames, std::vector<int>{0});
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutines) {
  host.StartCoroutine(host.Ticks(10));
  runner.Step();
  // Deactivating ends the routine for good; switching the object back on does not resume it.
  host.gameObject().SetActive(false);
  host.gameObject().SetActive(true);
  runner.Step(2);
  EXPECT_EQ(host.frames, std::vector<int>{1});

  LogCapture cap;
  host.gameObject().SetActive(false);
  // Starting on an inactive object is refused with an empty handle and a log line.
  EXPECT_FALSE(host.StartCoroutine(host.Ticks(1)));
  EXPECT_TRUE(cap.Contains("inactive"));
  host.gameObject().SetActive(true);

  host.StartCoroutine(host.Ticks(10));
  Destroy(host.gameObject());
  runner.Step(3);  // the routine's frame is freed with its owner (ASan checks the rest)
}

TEST_F(RoutineTest, AwaitingAnotherRoutine) {
  host.StartCoroutine(host.Outer());
  runner.Step(3);
  // The inner routine finishes in frame 2 and the outer one resumes within that same frame, giving
  // 100 + 2.
  EXPECT_EQ(host.frames, (std::vector<int>{1, 2, 102}));
}

// The exception does not escape from Step; it ends the routine and its text goes to the log.
TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
  host.StartCoroutine(host.Throws());
  runner.Step(2);
  EXPECT_TRUE(runner.logs().Contains("Routine failed: boom"));
}

TEST_F(RoutineTest, ManyRoutinesStartStopDuringOnePass) {
  // Routines that start other routines while being resumed: new ones wait for the next pass.
  struct Chain : Component {
    int count = 0;
    Routine Link(int depth) {
      co_await NextFrame{};
      ++count;
      if (depth > 0) StartCoroutine(Link(depth - 1));
    }
  };
  auto& c = host.gameObject().AddComponent<Chain>();
  c.StartCoroutine(c.Link(3));
  runner.Step();
  // Link(3) starts Link(2) during this pass, but the new routine is not resumed until the next
  // one. Depths 3 down to 0 make four links, one per frame.
  EXPECT_EQ(c.count, 1);
  runner.Step(5);
  EXPECT_EQ(c.count, 4);
}

}  // namespace

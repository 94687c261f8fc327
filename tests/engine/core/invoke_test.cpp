/*
 * Schedules named callbacks on a component with Invoke and InvokeRepeating and checks the frame in
 * which each one runs. Every callback notes its name and the current frame number in a list on the
 * host, so one comparison covers order, timing and call count. Delays are counted in scaled time,
 * and a call that is due runs during a step, not inside Invoke itself.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

struct Host : Component {
  std::vector<std::string> calls;
  void Note(const std::string& what) { calls.push_back(what + "@" + std::to_string(Time::frameCount)); }
};

class InvokeTest : public ::testing::Test {
 protected:
  // Frames of 0.1 s turn delays into frame counts: a delay of 0.5 s is due in frame 5.
  HeadlessRunner runner{0.1f};
  Host& host = GameObject::Create("Host").AddComponent<Host>();
};

TEST_F(InvokeTest, FiresOnceAfterDelayInScaledTime) {
  host.Invoke("OffFader", 0.5f, [&] { host.Note("OffFader"); });
  EXPECT_TRUE(host.IsInvoking("OffFader"));
  EXPECT_FALSE(host.IsInvoking("Other"));
  runner.Step(4);
  EXPECT_TRUE(host.calls.empty());
  runner.Step(1);
  EXPECT_EQ(host.calls, std::vector<std::string>{"OffFader@5"});
  EXPECT_FALSE(host.IsInvoking("OffFader"));
  runner.Step(5);
  EXPECT_EQ(host.calls.size(), 1u);
}

// The first call comes after 0.2 s, in frame 2, and then one every 0.3 s, in frames 5 and 8.
TEST_F(InvokeTest, RepeatingWithDelayThenRate) {
  host.InvokeRepeating("tick", 0.2f, 0.3f, [&] { host.Note("tick"); });
  runner.Step(9);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"tick@2", "tick@5", "tick@8"}));
  host.CancelInvoke("tick");
  runner.Step(5);
  EXPECT_EQ(host.calls.size(), 3u);
  EXPECT_FALSE(host.IsInvoking());
}

TEST_F(InvokeTest, CallbackCancellingItselfAndReschedulingItself) {
  host.InvokeRepeating("once", 0.1f, 0.1f, [&] {
    host.Note("once");
    host.CancelInvoke("once");
  });
  host.Invoke("again", 0.1f, [&] {
    host.Note("again");
    // In frame 1 the list holds two entries, so this schedules a new call under the name that is
    // running right now. It is due 0.2 s later, in frame 3.
    if (host.calls.size() < 6) host.Invoke("again", 0.2f, [&] { host.Note("again2"); });
  });
  runner.Step(6);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"once@1", "again@1", "again2@3"}));
}

TEST_F(InvokeTest, ScheduledFromInsideACallbackWithZeroDelayRunsNextPass) {
  host.Invoke("outer", 0.0f, [&] {
    host.Note("outer");
    host.Invoke("inner", 0.0f, [&] { host.Note("inner"); });
  });
  runner.Step(2);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"outer@1", "inner@2"}));
}

TEST_F(InvokeTest, PausedWhileInactiveAndByTimeScale) {
  host.Invoke("x", 0.3f, [&] { host.Note("x"); });
  runner.Step(1);
  host.gameObject().SetActive(false);
  runner.Step(5);
  EXPECT_TRUE(host.calls.empty());
  host.gameObject().SetActive(true);
  Time::timeScale = 0.0f;
  runner.Step(5);
  EXPECT_TRUE(host.calls.empty());
  Time::timeScale = 1.0f;
  // Frame 1 used up 0.1 s of the delay. Five inactive frames and five at time scale 0 add nothing,
  // so frames 12 and 13 supply the remaining 0.2 s.
  runner.Step(2);
  EXPECT_EQ(host.calls, std::vector<std::string>{"x@13"});
}

TEST_F(InvokeTest, CancelByNameLeavesOthersAndDestroyDropsAll) {
  host.Invoke("a", 0.1f, [&] { host.Note("a"); });
  host.Invoke("b", 0.1f, [&] { host.Note("b"); });
  host.CancelInvoke("a");
  runner.Step();
  EXPECT_EQ(host.calls, std::vector<std::string>{"b@1"});

  // A callback that destroys its own object: the object goes at the end of the frame and its
  // other pending calls never run.
  auto& other = GameObject::Create("Other").AddComponent<Host>();
  // The results go to the host's list, because the list inside the destroyed component dies with
  // it.
  std::vector<std::string>* calls = &host.calls;
  other.Invoke("kill", 0.1f, [&other] { DestroyImmediate(other.gameObject()); });
  other.Invoke("after", 0.1f, [calls] { calls->push_back("after"); });
  runner.Step(3);
  EXPECT_EQ(host.calls, std::vector<std::string>{"b@1"});
}

TEST_F(InvokeTest, RepeatRateZeroCallsOnceWithALogLine) {
  host.InvokeRepeating("bad", 0.1f, 0.0f, [&] { host.Note("bad"); });
  runner.Step(5);
  EXPECT_EQ(host.calls.size(), 1u);
  EXPECT_TRUE(runner.logs().Contains("repeat rate"));
}

}  // namespace

/*
 * Covers the static clock, event subscriptions, log capture and the pointer to the current engine.
 * The clock moves when an engine runs a frame and starts afresh with a new engine. A subscription
 * lives as long as its token, so the event tests work by dropping, resetting or outliving tokens.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/headless_runner.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

TEST(TimeTest, DeltaTimesScaleAndStallsAreClamped) {
  HeadlessRunner runner(0.02f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
  runner.Step();
  EXPECT_EQ(Time::frameCount, 1);
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.02f);
  Time::timeScale = 0.5f;
  runner.Step();
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.01f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.02f);
  // Scaled time is 0.02 + 0.01, while unscaled time is 0.02 + 0.02.
  EXPECT_NEAR(Time::time, 0.03f, 1e-6);
  EXPECT_NEAR(Time::unscaledTime, 0.04f, 1e-6);
  Time::timeScale = 1.0f;
  runner.engine().Frame(5.0f);  // a stall
  // A five-second stall counts as a third of a second, so game logic never sees one huge step. A
  // negative step counts as zero.
  EXPECT_NEAR(Time::unscaledDeltaTime, 1.0f / 3.0f, 1e-6);
  runner.engine().Frame(-1.0f);
  EXPECT_EQ(Time::deltaTime, 0.0f);
}

TEST(TimeTest, NewEngineStartsFromZero) {
  {
    HeadlessRunner a;
    // Leaves the clock in an unusual state for the second engine to reset.
    Time::timeScale = 0.0f;
    a.Step(3);
  }
  HeadlessRunner b;
  EXPECT_EQ(Time::frameCount, 0);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST(EventTest, DroppedTokensUnsubscribe) {
  Event<int> e;
  int sum = 0;
  {
    Subscription s = e.Subscribe([&](int v) { sum += v; });
    e.Invoke(2);
  }
  e.Invoke(5);
  EXPECT_EQ(sum, 2);
  EXPECT_EQ(e.subscriberCount(), 0u);
}

TEST(EventTest, TokenOutlivingTheEventIsHarmless) {
  Subscription s;
  {
    Event<> e;
    s = e.Subscribe([] {});
  }
  // The event is already gone, so resetting must not touch it.
  s.Reset();
  EXPECT_FALSE(s.active());
}

TEST(EventTest, HandlersChangingSubscriptionsDuringInvoke) {
  Event<> e;
  std::vector<std::string> calls;
  Subscription b, late;
  Subscription a = e.Subscribe([&] {
    calls.push_back("a");
    b.Reset();  // removed during the raise: not called
    late = e.Subscribe([&] { calls.push_back("late"); });  // added: from the next raise
  });
  b = e.Subscribe([&] { calls.push_back("b"); });
  e.Invoke();
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
  calls.clear();
  // Without this, the first handler would run again and replace the late subscription.
  a.Reset();
  e.Invoke();
  EXPECT_EQ(calls, std::vector<std::string>{"late"});
}

TEST(EventTest, HandlerUnsubscribingItself) {
  Event<> e;
  int n = 0;
  Subscription self;
  self = e.Subscribe([&] {
    ++n;
    // The handler removes itself while it is running, so the second raise finds no subscriber.
    self.Reset();
  });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(n, 1);
}

TEST(LogTest, CaptureSeesPlainLines) {
  LogCapture cap;
  Log("Cutting Step start");
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(cap.lines()[0], "Cutting Step start");
  EXPECT_TRUE(cap.Contains("Step start"));
}

}  // namespace

namespace {
TEST(EngineChainTest, DestroyingAnOlderEngineFirstKeepsTheCurrentOneValid) {
  auto older = std::make_unique<engine::Engine>();
  auto newer = std::make_unique<engine::Engine>();
  // Destroying an engine that is not current must leave the current one in place. Once the newer
  // engine goes as well, the result is null and not a pointer to the dead older one.
  older.reset();
  EXPECT_EQ(engine::Engine::Current(), newer.get());
  newer.reset();
  EXPECT_EQ(engine::Engine::Current(), nullptr);
}
}  // namespace

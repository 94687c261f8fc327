#include "app/stall_watch.h"

#include <gtest/gtest.h>

namespace {

using app::StallWatch;

// Frames of 1/60 s on one place, as the headless run steps them.
bool Stand(StallWatch& watch, const std::string& where, int frames) {
  bool stalled = false;
  for (int i = 0; i < frames; ++i) stalled = watch.Frame(where, 1.0 / 60.0);
  return stalled;
}

TEST(StallWatchTest, AStepThatOutlastsTheLimitIsAStall) {
  StallWatch watch;
  EXPECT_FALSE(Stand(watch, "3/ResizeClothes/level", 60 * 120 - 1));
  EXPECT_TRUE(Stand(watch, "3/ResizeClothes/level", 2));
  // Once stalled, the run is over: a later change of step does not clear it.
  EXPECT_TRUE(watch.Frame("3/Outro/level", 1.0 / 60.0));
}

TEST(StallWatchTest, EveryChangeOfStepOrScreenRestartsTheCount) {
  StallWatch watch(10.0);
  // Long visits one after another, each under the limit, are no stall; nor is going back to a
  // screen seen before.
  for (const char* where : {"1//thrift shop", "1//room", "1//thrift shop", "1/Intro/level", "2/Intro/level"})
    EXPECT_FALSE(Stand(watch, where, 60 * 9)) << where;
  EXPECT_NEAR(watch.elapsed(), 9.0, 1e-6);
  EXPECT_TRUE(Stand(watch, "2/Intro/level", 60 * 2));
}

}  // namespace

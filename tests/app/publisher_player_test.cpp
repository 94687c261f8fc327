// The bot in front of the publisher's real ad overlay: what it presses and when, in both styles.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/autoplay.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "game/flow/play_journal.h"
#include "publisher/local/local_services.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Time;

class PublisherPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogEcho(false);
    game::PlayJournal::Clear();
    game::PlayJournal::BeginDay(1, 0, false);
  }
  void TearDown() override {
    game::PlayJournal::Clear();
    engine::SetLogEcho(true);
  }

  void Start(app::AutoplayStyle style, unsigned seed) {
    publisher::LocalServicesConfig config;
    config.startDelay = config.minGap = 0.0;
    config.firstAfterLevels = 0;
    config.interstitialCountdown = 3.0;
    config.rewardedDuration = 5.0;
    services.emplace(runner.engine(), dir.path(), config, [] { return Time::unscaledTimeAsDouble; });
    bot.emplace(runner.engine(), seed, &*services, style);
  }

  // Plays frames with the bot until the ad closes; notes when the bot first pressed and what the
  // close button and the countdown showed then.
  struct Watch {
    bool closed = false;
    std::optional<double> firstPressAt;
    bool closeShownAtPress = false;
    bool finishedAtPress = false;
  };
  Watch PlayThroughAd(double shownAt, int maxFrames = 3000) {
    Watch w;
    for (int i = 0; i < maxFrames && services->adShowing(); ++i) {
      bot->BeforeFrame();
      runner.Step();
      if (!w.firstPressAt && runner.engine().input().GetMouseButtonDown(0)) {
        w.firstPressAt = Time::unscaledTimeAsDouble - shownAt;
        engine::Button* close = services->adCloseButton();
        w.closeShownAtPress = close && close->gameObject().activeInHierarchy();
        w.finishedAtPress = services->adFinished();
      }
    }
    w.closed = !services->adShowing();
    return w;
  }

  hemloft::testing::TempDir dir{"publisher-player"};
  engine::HeadlessRunner runner{1.0f / 60.0f};
  std::optional<publisher::LocalServices> services;
  std::optional<app::AutoplayDriver> bot;
};

struct StyleCase {
  const char* name;
  app::AutoplayStyle style;
};

class PublisherPlayerStyleTest : public PublisherPlayerTest, public ::testing::WithParamInterface<StyleCase> {};

// Nothing is pressed while the countdown runs: the first press comes once the close button is
// up, and it closes the ad.
TEST_P(PublisherPlayerStyleTest, ClosesAnInterstitialOnlyOnceItsCloseButtonShows) {
  Start(GetParam().style, 5);
  runner.Step();
  for (int ad = 0; ad < 4; ++ad) {
    SCOPED_TRACE(ad);
    int continued = 0;
    runner.Tap({270.0f, 500.0f});  // the player did something since the last one
    services->ShowInterstitial("FinishPhoto", [&] { ++continued; });
    ASSERT_TRUE(services->adShowing());
    const Watch w = PlayThroughAd(Time::unscaledTimeAsDouble);
    ASSERT_TRUE(w.closed);
    ASSERT_TRUE(w.firstPressAt);
    EXPECT_GE(*w.firstPressAt, 3.0);
    EXPECT_TRUE(w.closeShownAtPress);
    runner.Step(2);
    EXPECT_EQ(continued, 1);
    runner.Step(60);
  }
}

// The default style sits every video through and is paid each time; a person leaves some early
// (pressing the close button before the reward shows), is not paid for those, and the day's
// record counts them.
TEST_P(PublisherPlayerStyleTest, LeavesOnlyAsAPersonAndIsPaidOnlyForVideosWatchedThrough) {
  const bool person = GetParam().style == app::AutoplayStyle::Person;
  engine::LogCapture log;
  Start(GetParam().style, 11);
  runner.Step();
  int paid = 0, unpaid = 0;
  for (int ad = 0; ad < 16; ++ad) {
    SCOPED_TRACE(ad);
    std::vector<bool> results;
    services->ShowRewardedAd("VIPClotheSelection", [&](bool earned) { results.push_back(earned); });
    ASSERT_TRUE(services->adShowing());
    const Watch w = PlayThroughAd(Time::unscaledTimeAsDouble);
    ASSERT_TRUE(w.closed);
    runner.Step(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], w.finishedAtPress) << "paid exactly when watched to the end";
    ++(results[0] ? paid : unpaid);
    runner.Step(30);
  }
  EXPECT_EQ(services->rewardsEarned(), paid);
  EXPECT_FALSE(log.Contains("closed early was paid for"));
  const engine::Json* day = game::PlayJournal::OpenDay();
  ASSERT_NE(day, nullptr);
  if (person) {
    EXPECT_GT(unpaid, 0) << "a person leaves some videos early";
    EXPECT_GT(paid, unpaid);
    EXPECT_EQ(day->value("rewardedClosedEarly", 0), unpaid);
  } else {
    EXPECT_EQ(unpaid, 0);
    EXPECT_FALSE(day->contains("rewardedClosedEarly"));
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, PublisherPlayerStyleTest,
                         ::testing::Values(StyleCase{"Default", app::AutoplayStyle::Default},
                                           StyleCase{"Person", app::AutoplayStyle::Person}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

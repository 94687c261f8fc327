// Interstitial and rewarded ads through the real overlay: pacing, countdowns, pause, input
// blocking, and exactly one callback per show whatever happens to the overlay or the engine.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "publisher_test_util.h"
#include "tests/support/param_names.h"

namespace publisher::testing {
namespace {

using engine::Time;

// RegisterTestScene and each LoadScene call share this index, so a load that uses it must come
// after the registration.
constexpr int kSceneIndex = 41;

// The scene holds one object, "Level Root", so finding that name later is proof that the load
// really took place.
void RegisterTestScene() {
  engine::SceneManager::RegisterScene(kSceneIndex, "publisher-test-level",
                                      [] { engine::GameObject::Create("Level Root"); });
}

class AdFlowTest : public ServicesFixture {
 protected:
  // Steps until the interstitial's close button is up, then taps it.
  void WatchAndCloseInterstitial() {
    // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
    // checks still run after a failure here.
    ASSERT_TRUE(services().adShowing());
    // The wait is read from the configuration the running services hold, so the helper follows
    // whatever countdown a test has set. The extra 0.1 s carries it past the last frame of the
    // countdown.
    runner().RunFor(float(services().config().interstitialCountdown) + 0.1f);
    TapButton(services().adCloseButton());
  }
};

// --- Pacing ---------------------------------------------------------------------------------

enum class Before { Nothing, TapGame, TapBanner };

// One row of a running story: time and presses carry over from row to row, so reordering or
// removing a row changes what the later ones expect.
struct PacingStep {
  const char* what;
  double advance;  // fake-clock seconds before the request
  Before before;
  bool expectAd;
};

// With a delay of 30 s and a gap of 45 s, 10 s is too early and 10 + 21 = 31 s is enough. After
// that ad 1 + 46 = 47 s pass the gap, yet a press on the game is still missing. After the second
// ad 44 s is too short, and 44 + 1.5 = 45.5 s is enough with the press made in the row before.
TEST_F(AdFlowTest, InterstitialsArePacedByStartDelayGapAndPlayerAction) {
  LocalServicesConfig config = QuickConfig();
  config.startDelay = 30.0;
  config.minGap = 45.0;
  Start(config);
  // The banner has to be on screen before the table runs, because the TapBanner row aims at its
  // strip.
  services().ShowBanner();
  runner().Step();

  const std::vector<PacingStep> steps = {
      {"before the start delay", 10.0, Before::TapGame, false},
      {"after the start delay", 21.0, Before::Nothing, true},
      {"right after the first", 1.0, Before::Nothing, false},
      {"after the gap, no action since", 46.0, Before::Nothing, false},
      {"after the gap, only a press on the banner", 0.0, Before::TapBanner, false},
      {"after a press on the game", 0.0, Before::TapGame, true},
      {"gap not over again", 44.0, Before::TapGame, false},
      {"gap over, the press before still counts", 1.5, Before::Nothing, true},
  };
  for (const PacingStep& step : steps) {
    SCOPED_TRACE(step.what);
    // The clock moves before the press, so a press in a row counts as made at the row's new time,
    // just ahead of the request.
    clock_.Advance(step.advance);
    if (step.before == Before::TapGame) TapGame();
    if (step.before == Before::TapBanner)
      runner().Tap(ScreenCenter(services().bannerStrip()->transform()));
    // A fresh counter per row makes the check for 1 mean exactly one answer to this request,
    // whether an ad was shown or skipped.
    int continued = 0;
    services().ShowInterstitial("pacing", [&] { ++continued; });
    EXPECT_EQ(services().adShowing(), step.expectAd);
    // The ad must be closed before the next row, since a request made while one is showing is
    // answered without a new ad.
    if (step.expectAd) WatchAndCloseInterstitial();
    // A skipped request is answered on the next frame and not inside the call, so without this
    // step the counter would still be 0.
    runner().Step();
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(services().adShowing());
  }
}

// A new player's first day has no interstitial: the package asks for the completed levels at
// every request; rewarded ads, which the player asks for, are never held back.
TEST_F(AdFlowTest, NoInterstitialBeforeTheFirstCompletedLevel) {
  int levels = 0;
  LocalServicesConfig config = QuickConfig();
  // Puts the default threshold back in place of whatever the quick configuration uses. The check
  // below pins it to 1, which the expected log text "(0 of 1)" depends on.
  config.firstAfterLevels = LocalServicesConfig{}.firstAfterLevels;
  ASSERT_EQ(config.firstAfterLevels, 1);
  // Captured by reference, so raising the variable later in the test is seen by services that are
  // already running; a copy would stay at 0.
  config.completedLevels = [&levels] { return levels; };
  Start(config);

  int continued = 0;
  services().ShowInterstitial("flipStart", [&] { ++continued; });
  EXPECT_FALSE(services().adShowing());
  EXPECT_TRUE(runner().logs().Contains(
      "interstitial at \"flipStart\" skipped: too few levels completed (0 of 1)"));
  runner().Step();
  EXPECT_EQ(continued, 1) << "the game goes on without the ad";

  bool earned = false;
  services().ShowRewardedAd("VIPClotheSelection", [&](bool e) { earned = e; });
  ASSERT_TRUE(services().adShowing()) << "a rewarded ad the player asked for still shows";
  // Watching past the full duration is what earns the reward; closing sooner would report false.
  runner().RunFor(float(config.rewardedDuration) + 0.1f);
  TapButton(services().adCloseButton());
  runner().Step();
  EXPECT_TRUE(earned);

  levels = 1;  // the first day is done
  // The press meets the rule on player action, which leaves the level count as the thing being
  // tested.
  TapGame();
  services().ShowInterstitial("flipStart", [&] { ++continued; });
  ASSERT_TRUE(services().adShowing());
  WatchAndCloseInterstitial();
  runner().Step();
  // One answer came from the skipped request and one from the ad that was watched and closed.
  EXPECT_EQ(continued, 2);
}

struct FirstLevelsCase {
  const char* name;
  int firstAfterLevels;
  std::optional<int> completed;  // nullopt: the app gives no count
  bool expectAd;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the type. Failures then show the case's name instead of the bytes of the struct.
void PrintTo(const FirstLevelsCase& c, std::ostream* out) {
  *out << c.name;
}

class FirstLevelsTest : public AdFlowTest, public ::testing::WithParamInterface<FirstLevelsCase> {};

// The threshold is inclusive: with 3 asked for, 2 completed levels hold the ad back and 3 let it
// show.
TEST_P(FirstLevelsTest, DecidesTheFirstInterstitial) {
  const FirstLevelsCase& c = GetParam();
  LocalServicesConfig config = QuickConfig();
  config.firstAfterLevels = c.firstAfterLevels;
  // The number is copied out of the optional into the callback. For nullopt the callback stays
  // unset, which is how an app that gives no count is represented.
  if (c.completed) config.completedLevels = [n = *c.completed] { return n; };
  Start(config);
  services().ShowInterstitial("levelStart", [] {});
  EXPECT_EQ(services().adShowing(), c.expectAd);
  // Ties the log line to the outcome in both directions: it must appear when the ad is held back
  // and must be absent when the ad shows.
  EXPECT_EQ(runner().logs().Contains("too few levels completed"), !c.expectAd);
  // Without a count the rule cannot hold anything back, and says so once.
  EXPECT_EQ(runner().logs().Contains("no completed-level count given"),
            !c.completed && c.firstAfterLevels > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, FirstLevelsTest,
    ::testing::Values(FirstLevelsCase{"NoneToWaitFor", 0, 0, true},
                      FirstLevelsCase{"OneOfThreeDone", 3, 2, false},
                      FirstLevelsCase{"ThreeOfThreeDone", 3, 3, true},
                      FirstLevelsCase{"MoreDoneThanAsked", 1, 40, true},
                      // A damaged count reads as none done.
                      FirstLevelsCase{"NegativeCount", 1, -5, false},
                      FirstLevelsCase{"NoCountFromTheApp", 1, std::nullopt, true}),
    [](const ::testing::TestParamInfo<FirstLevelsCase>& info) { return info.param.name; });

// --- Pacing by level, by the player's hands and by the game's clock ----------------------------

struct PerLevelCase {
  const char* name;
  int perLevel;
  int expectedEachLevel;  // of three requests, each after a tap on the game
};

class PerLevelTest : public AdFlowTest, public ::testing::WithParamInterface<PerLevelCase> {};

// Plays two levels with three requests each. A cap of 2 shows two ads per level and four in total,
// while a cap of 5 is never reached and lets all three through.
TEST_P(PerLevelTest, CapsTheInterstitialsOfOneLevel) {
  const PerLevelCase& c = GetParam();
  // Starting above the default threshold of one completed level keeps that rule from being the
  // reason for a refusal.
  int levels = 3;
  LocalServicesConfig config = QuickConfig();
  config.interstitialsPerLevel = c.perLevel;
  config.completedLevels = [&levels] { return levels; };
  Start(config);
  int continued = 0;
  for (int level = 0; level < 2; ++level) {
    SCOPED_TRACE("level " + std::to_string(levels));
    int shown = 0;
    for (const char* where : {"flipStart", "ChangeMaterial", "SellButton"}) {
      // A press before each request rules out a missing player action as the cause of a skip, so
      // the cap decides.
      TapGame();
      services().ShowInterstitial(where, [&] { ++continued; });
      if (services().adShowing()) {
        ++shown;
        WatchAndCloseInterstitial();
      }
      runner().Step();
    }
    EXPECT_EQ(shown, c.expectedEachLevel);
    // The change in the completed count is what tells the services that a new level has begun and
    // renews the allowance; nothing else is reset between the two rounds.
    ++levels;  // the recap saved the day
  }
  EXPECT_EQ(continued, 6) << "every request lets the game go on";
  EXPECT_EQ(services().interstitialsShown(), 2 * c.expectedEachLevel);
  // With three or more allowed, none of the three requests is refused for the cap, so there is no
  // such log line to look for.
  if (c.expectedEachLevel < 3) {
    EXPECT_TRUE(runner().logs().Contains("skipped: this level has had its interstitials"));
  }
}

INSTANTIATE_TEST_SUITE_P(Caps, PerLevelTest,
                         ::testing::Values(PerLevelCase{"OneByDefault", LocalServicesConfig{}.interstitialsPerLevel, 1},
                                           PerLevelCase{"None", 0, 0},
                                           PerLevelCase{"Two", 2, 2},
                                           PerLevelCase{"MoreThanAsked", 5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// An ad that opened under a held finger would take a cut, a spray or a drag away from the
// player in mid-gesture: while anything is held the game goes on without one.
TEST_F(AdFlowTest, NoInterstitialWhileTheMouseOrAFingerIsDown) {
  Start();
  int continued = 0;
  // Whether an ad shows is settled inside the call, so it can be read straight away, while the
  // callback of a refused request waits for a later frame.
  auto request = [&] {
    services().ShowInterstitial("FlippingEnd", [&] { ++continued; });
    return services().adShowing();
  };

  // Pressed without a release, so the pointer counts as held through the steps and the move that
  // follow.
  runner().Press({270.0f, 600.0f});
  runner().Step();
  EXPECT_FALSE(request()) << "held still";
  runner().MoveTo({320.0f, 500.0f});
  runner().Step();
  EXPECT_FALSE(request()) << "dragged";
  runner().Step();
  EXPECT_EQ(continued, 2);
  EXPECT_TRUE(runner().logs().Contains("skipped: the player is holding or dragging"));

  engine::InputEvent finger;
  finger.type = engine::InputEvent::Type::TouchDown;
  // The same event object is sent again as TouchUp below, so the lift carries the same finger id
  // as the press it ends.
  finger.fingerId = 3;
  finger.x = 100.0f;
  finger.y = 300.0f;
  // The mouse is let go before the finger goes down, which leaves the touch as the one thing that
  // can refuse the next request.
  runner().Release();
  runner().Step();
  runner().Queue(finger);
  runner().Step();
  EXPECT_FALSE(request()) << "a touch held";
  finger.type = engine::InputEvent::Type::TouchUp;
  runner().Queue(finger);
  runner().Step(2);

  EXPECT_TRUE(request()) << "once the hands are off";
  WatchAndCloseInterstitial();
  runner().Step();
  // Three refused requests and one closed ad, each answered once.
  EXPECT_EQ(continued, 4);
}

// Without a clock of its own the package counts the game's frames: a headless run that
// simulates 30 s in no time at all has passed the start delay, and one frame less has not.
TEST_F(AdFlowTest, PacingFollowsTheGamesClockNotTheWallClock) {
  LocalServicesConfig config = QuickConfig();
  config.startDelay = 30.0;
  config.minGap = 45.0;
  // The services are built in place, without the fixture's Start, so that no clock is handed in
  // and the frames run below are what moves the pacing time.
  services_.emplace(runner().engine(), dir_.path(), config);  // the default clock
  auto request = [&] {
    TapGame();
    services().ShowInterstitial("flipStart", [] {});
    return services().adShowing();
  };

  runner().RunFor(29.0f);
  EXPECT_FALSE(request());
  EXPECT_TRUE(runner().logs().Contains("too soon after start"));
  runner().RunFor(1.0f);
  EXPECT_TRUE(request());
  WatchAndCloseInterstitial();  // the time the ad shows is not part of the gap
  // 43 s stays two seconds under the gap of 45 s, which leaves room for the frames used by the
  // presses; the further 2.5 s bring it to 45.5 s.
  runner().RunFor(43.0f);
  EXPECT_FALSE(request());
  runner().RunFor(2.5f);
  EXPECT_TRUE(request());
}

// A settings file that asks for ads of a day each and no gap between them: an interstitial can
// still be closed after 30 s and a rewarded ad still pays after 60 s. Settings made in code are
// held to the same limits.
TEST_F(AdFlowTest, AHostileSettingsFileCannotKeepThePlayerFromPlaying) {
  const auto file = dir_ / LocalServices::kSettingsFileName;
  // The stream is a temporary that is destroyed at the end of this statement, which flushes and
  // closes the file before it is loaded below.
  std::ofstream(file) << R"({"interstitialCountdownSeconds": 86400, "rewardedSeconds": 1e300,
                            "interstitialMinGapSeconds": 0, "interstitialStartDelaySeconds": 0,
                            "interstitialsPerLevel": 100000})";
  LocalServicesConfig fromFile = QuickConfig();
  // The load succeeds in spite of the extreme numbers: they are limited, not a reason to reject
  // the file.
  ASSERT_TRUE(LocalServicesConfig::LoadSettingsFile(file, fromFile, nullptr));
  // This configuration never passes through the file loader, so the limits must also hold for
  // values that reach the services directly.
  LocalServicesConfig inCode = QuickConfig();
  inCode.interstitialCountdown = 600.0;
  inCode.rewardedDuration = 1e9;

  for (const LocalServicesConfig& config : {fromFile, inCode}) {
    // The services of the previous round go first, so that at any time one set of them owns the
    // overlay and the pause.
    services_.reset();
    Start(config);
    int continued = 0;
    services().ShowInterstitial("SellButton", [&] { ++continued; });
    ASSERT_TRUE(services().adShowing());
    // 29.9 s is just short of the limit and the next 0.2 s pass it, so countdowns of 86400 s and
    // 600 s both come down to 30 s.
    runner().RunFor(29.9f);
    EXPECT_FALSE(services().adCloseButton()->gameObject().activeInHierarchy());
    runner().RunFor(0.2f);
    TapButton(services().adCloseButton());
    runner().Step();
    EXPECT_EQ(continued, 1) << "closed after 30 s";

    std::vector<bool> results;
    services().ShowRewardedAd("EndingReward", [&](bool earned) { results.push_back(earned); });
    ASSERT_TRUE(services().adShowing());
    // The same bracket around the rewarded limit: no reward at 59.9 s, and the reward at 60.1 s.
    runner().RunFor(59.9f);
    EXPECT_NE(services().adCountdownText()->text, "Reward earned");
    runner().RunFor(0.2f);
    EXPECT_EQ(services().adCountdownText()->text, "Reward earned");
    TapButton(services().adCloseButton());
    runner().Step();
    EXPECT_EQ(results, std::vector<bool>{true});
  }
}

// --- Interstitial overlay --------------------------------------------------------------------

TEST_F(AdFlowTest, InterstitialClosesOnlyAfterItsCountdownAndPausesTheGameMeanwhile) {
  LocalServicesConfig config = QuickConfig();
  config.interstitialCountdown = 3.0;
  Start(config);
  // Half speed differs from both the paused 0 and the normal 1, so the check at the end can tell a
  // restored value from a plain reset.
  Time::timeScale = 0.5f;
  int continued = 0;
  services().ShowInterstitial("level_end", [&] { ++continued; });
  runner().Step();
  // The countdown goes on while the time scale is 0, so it must not be driven by scaled time or
  // the ad could never be closed.
  EXPECT_EQ(Time::timeScale, 0.0f);
  ASSERT_NE(services().adCountdownText(), nullptr);
  // Seconds are rounded up: just after the start slightly less than 3 s remain and the text still
  // says 3.
  EXPECT_EQ(services().adCountdownText()->text, "Close in 3");
  EXPECT_FALSE(services().adCloseButton()->gameObject().activeInHierarchy());

  // The ad takes every pointer: a press in the middle of the screen is over UI.
  runner().Press({270.0f, 480.0f});
  runner().Step();
  EXPECT_TRUE(engine::EventSystem::IsPointerOverGameObject());
  runner().Release();
  runner().Step();

  // Where the close button will be, a tap does nothing before the countdown ends.
  const engine::Vec2 closeAt = ScreenCenter(*services().adCloseButton());
  // The three single steps before this make up the other 0.3 s. With 3 - 2.1 = 0.9 s left,
  // rounding up gives "Close in 1".
  runner().RunFor(1.8f);  // 2.1 s shown
  EXPECT_EQ(services().adCountdownText()->text, "Close in 1");
  runner().Tap(closeAt);
  EXPECT_TRUE(services().adShowing());
  EXPECT_EQ(continued, 0);

  runner().RunFor(1.0f);
  EXPECT_TRUE(services().adCloseButton()->gameObject().activeInHierarchy());
  EXPECT_EQ(continued, 0) << "the ad waits for the player to close it";
  runner().Tap(closeAt);
  runner().Step();
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(services().adShowing());
  EXPECT_EQ(Time::timeScale, 0.5f);

  // The overlay is gone from the screen too.
  runner().Press({270.0f, 480.0f});
  runner().Step();
  EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject());
}

// Closing gives back the earlier time scale when the ad's own pause is still in force. Restoring
// it regardless would overwrite the 2.0 set meanwhile.
TEST_F(AdFlowTest, TimeScaleTheGameSetDuringTheAdIsKept) {
  Start();
  services().ShowInterstitial("x", [] {});
  Time::timeScale = 2.0f;  // e.g. a debug speed-up pressed while the ad showed
  runner().RunFor(1.1f);
  TapButton(services().adCloseButton());
  runner().Step();
  EXPECT_FALSE(services().adShowing());
  EXPECT_EQ(Time::timeScale, 2.0f);
}

// --- Exactly one result per rewarded show ------------------------------------------------------

class RewardedResultTest;

// The script runs one frame after the ad opens. It is given the fixture, so it can close the ad,
// load a scene or tear down the engine.
struct RewardedCase {
  const char* name;
  std::function<void(RewardedResultTest&)> script;
  // A list rather than one bool, so that no answer, {}, differs from a refused reward, {false},
  // and a double answer shows as two entries.
  std::vector<bool> expected;  // results reported, in order
};

class RewardedResultTest : public AdFlowTest, public ::testing::WithParamInterface<RewardedCase> {
 public:
  // The fixture's protected parts, for the scripts.
  using AdFlowTest::runner;
  using AdFlowTest::runner_;
  using AdFlowTest::services;
  using AdFlowTest::services_;
  using AdFlowTest::TapButton;
};

TEST_P(RewardedResultTest, ReportsExactlyOnce) {
  RegisterTestScene();
  Start();  // rewarded ads last 2 s
  std::vector<bool> results;
  services().ShowRewardedAd("shop", [&](bool earned) { results.push_back(earned); });
  EXPECT_TRUE(results.empty()) << "never inside the call";
  ASSERT_TRUE(services().adShowing());
  runner().Step();
  GetParam().script(*this);
  // One case destroys the engine, and then there is nothing left to step. Where it still exists,
  // three frames give an unwanted second callback time to show up.
  if (runner_) runner().Step(3);
  EXPECT_EQ(results, GetParam().expected);
  if (runner_) {
    EXPECT_FALSE(services().adShowing());
    EXPECT_EQ(Time::timeScale, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RewardedResultTest,
    ::testing::Values(RewardedCase{"WatchedToTheEndThenClosed",
                                   [](RewardedResultTest& t) {
                                     // Together with the frame run before the script this passes
                                     // the 2 s duration.
                                     t.runner().RunFor(2.0f);
                                     EXPECT_EQ(t.services().adCountdownText()->text,
                                               "Reward earned");
                                     t.TapButton(t.services().adCloseButton());
                                   },
                                   {true}},
                      RewardedCase{"ClosedEarly",
                                   [](RewardedResultTest& t) {
                                     t.runner().RunFor(1.0f);
                                     t.TapButton(t.services().adCloseButton());
                                   },
                                   {false}},
                      RewardedCase{"ClosedJustBeforeTheEnd",
                                   [](RewardedResultTest& t) {
                                     t.runner().RunFor(1.7f);
                                     // The click lands in the frame the countdown would have
                                     // finished.
                                     t.TapButton(t.services().adCloseButton());
                                   },
                                   {false}},
                      RewardedCase{"CloseClickedTwiceInOneFrame",
                                   [](RewardedResultTest& t) {
                                     t.runner().RunFor(2.0f);
                                     engine::Button* close = t.services().adCloseButton();
                                     // Both presses come with no frame between them, before the
                                     // overlay has had a frame in which to go away, so the second
                                     // must be ignored by the ad itself.
                                     close->Press();
                                     close->Press();
                                   },
                                   {true}},
                      RewardedCase{"CloseTappedTwice",
                                   [](RewardedResultTest& t) {
                                     // The position is taken first because the button may be gone
                                     // after the first tap; the second tap then lands on the bare
                                     // spot. Hardly any time was watched, so the result is false.
                                     const engine::Vec2 at =
                                         ScreenCenter(*t.services().adCloseButton());
                                     t.runner().Tap(at);
                                     t.runner().Tap(at);
                                   },
                                   {false}},
                      RewardedCase{"SceneLoadedDuringTheAd",
                                   [](RewardedResultTest& t) {
                                     engine::SceneManager::LoadScene(kSceneIndex);
                                     // The frames let the load take effect. Finding "Level Root"
                                     // shows the scene was replaced, so the ad that is still up
                                     // cannot have belonged to the old one.
                                     t.runner().Step(2);
                                     EXPECT_NE(engine::GameObject::Find("Level Root"), nullptr);
                                     ASSERT_TRUE(t.services().adShowing())
                                         << "the ad survives the load";
                                     EXPECT_EQ(Time::timeScale, 0.0f);
                                     t.runner().RunFor(2.0f);
                                     t.TapButton(t.services().adCloseButton());
                                   },
                                   {true}},
                      RewardedCase{"OverlayDestroyedByTheGame",
                                   [](RewardedResultTest& t) {
                                     // The overlay vanishes without a close click or a finished
                                     // countdown. The game still waits for an answer, so the show
                                     // must report false once.
                                     engine::Destroy(*t.services().adOverlay());
                                     t.runner().Step();
                                   },
                                   {false}},
                      RewardedCase{"EngineDestroyedDuringTheAd",
                                   [](RewardedResultTest& t) {
                                     // Nothing may be called after this: the callback's world is
                                     // gone.
                                     t.runner_.reset();
                                     // The engine goes before the services here, so their teardown
                                     // must cope with an engine that no longer exists.
                                     t.services_.reset();
                                   },
                                   {}}),
    [](const ::testing::TestParamInfo<RewardedCase>& info) { return info.param.name; });

TEST_F(AdFlowTest, EngineGoneBeforeAWaitingCallbackDropsIt) {
  LocalServicesConfig config = QuickConfig();
  // With no ads to show, both requests below are answered at once, which leaves their callbacks
  // waiting in the queue for the next frame.
  config.fill = FillMode::None();
  Start(config);
  int called = 0;
  services().ShowInterstitial("x", [&] { ++called; });
  services().ShowRewardedAd("y", [&](bool) { ++called; });
  // No frame has run since the two requests, so both answers are still waiting when the engine is
  // destroyed.
  EXPECT_EQ(services().pendingCallbacks(), 2u);
  runner_.reset();
  // Calls after the engine went are refused without queuing anything.
  services().ShowInterstitial("z", [&] { ++called; });
  services().ShowBanner();
  services_.reset();
  EXPECT_EQ(called, 0);
}

TEST_F(AdFlowTest, ServicesClosedDuringAnAdTakeTheOverlayAndThePauseWithThem) {
  Start();
  int called = 0;
  services().ShowRewardedAd("shop", [&](bool) { ++called; });
  runner().Step();
  // Measured while the overlay exists, since there is no button left to ask once the services are
  // reset.
  const engine::Vec2 closeAt = ScreenCenter(*services().adCloseButton());
  services_.reset();
  // Checked before any frame runs: the teardown itself must lift the pause, or the game would stay
  // frozen with no ad left to close.
  EXPECT_EQ(Time::timeScale, 1.0f);
  // A tap where the close button was must not reach the services that are gone.
  runner().Tap(closeAt);
  runner().Step();
  EXPECT_EQ(engine::GameObject::Find("Rewarded Ad"), nullptr);
  // Closing the services drops the open callback; it is not called with false.
  EXPECT_EQ(called, 0);
}

// --- Callbacks are never run inside the call that passed them ---------------------------------

struct ImmediateCase {
  const char* name;
  FillMode fill;
  bool rewarded;
  // Ignored for interstitials, whose callback carries no result.
  bool expectedResult;  // rewarded only
};

class ImmediateAnswerTest : public AdFlowTest,
                            public ::testing::WithParamInterface<ImmediateCase> {};

// Each case is a request that cannot open an ad. The answer must still wait a frame, so that a
// caller is never re-entered before its own call has returned.
TEST_P(ImmediateAnswerTest, ArrivesFromTheNextFrame) {
  const ImmediateCase& c = GetParam();
  LocalServicesConfig config = QuickConfig();
  config.fill = c.fill;
  Start(config);
  // Another ad already showing makes the second request answer at once.
  if (c.fill == FillMode::Ready()) services().ShowInterstitial("first", [] {});
  std::vector<bool> results;
  int continued = 0;
  if (c.rewarded)
    services().ShowRewardedAd("x", [&](bool earned) { results.push_back(earned); });
  else
    services().ShowInterstitial("x", [&] { ++continued; });
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(continued, 0);
  runner().Step();
  if (c.rewarded)
    EXPECT_EQ(results, std::vector<bool>{c.expectedResult});
  else
    EXPECT_EQ(continued, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ImmediateAnswerTest,
    ::testing::Values(ImmediateCase{"InterstitialNoFill", FillMode::None(), false, false},
                      ImmediateCase{"RewardedNoFill", FillMode::None(), true, false},
                      ImmediateCase{"RewardedNeverFills", FillMode::Random(0.0), true, false},
                      ImmediateCase{"InterstitialWhileAnAdShows", FillMode::Ready(), false, false},
                      ImmediateCase{"RewardedWhileAnAdShows", FillMode::Ready(), true, false}),
    [](const ::testing::TestParamInfo<ImmediateCase>& info) { return info.param.name; });

TEST_F(AdFlowTest, ACallbackThatAsksAgainIsAnsweredOnALaterFrame) {
  LocalServicesConfig config = QuickConfig();
  config.fill = FillMode::None();
  Start(config);
  std::vector<int> frames;
  // The function refers to itself by reference, so it has to outlive the callbacks waiting on it.
  // It stops asking after its third run.
  std::function<void()> again = [&] {
    frames.push_back(Time::frameCount);
    if (frames.size() < 3) services().ShowInterstitial("chain", again);
  };
  services().ShowInterstitial("chain", again);
  // Five frames are more than the three answers need, so a fourth call would also be noticed.
  runner().Step(5);
  ASSERT_EQ(frames.size(), 3u);
  // Strictly increasing frames show that a request made inside a callback waits for a later frame;
  // if it were served in the same pass, two numbers would be equal.
  EXPECT_LT(frames[0], frames[1]);
  EXPECT_LT(frames[1], frames[2]);
}

// --- Fill ------------------------------------------------------------------------------------

struct FillCase {
  const char* mode;
  bool ready;
  bool interstitialShows;
};

class FillModeTest : public AdFlowTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillModeTest, DecidesReadinessAndWhetherAdsShow) {
  LocalServicesConfig config = QuickConfig();
  // The result is used without a check, so each mode in the table must be one that the parser
  // accepts.
  config.fill = *LocalServicesConfig::ParseFillMode(GetParam().mode, nullptr);
  Start(config);
  // Asked several times because the answer must hold on repeated asking, also for the random modes
  // at probability 1 and 0.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(services().IsRewardedAdReady(), GetParam().ready);
  services().ShowRewardedAd("x", [](bool) {});
  EXPECT_EQ(services().adShowing(), GetParam().ready);
  // A rewarded ad can be closed early. It has to go here, or the interstitial below would be
  // refused because an ad is already showing.
  if (services().adShowing()) TapButton(services().adCloseButton());
  runner().Step();
  TapGame();
  services().ShowInterstitial("y", [] {});
  EXPECT_EQ(services().adShowing(), GetParam().interstitialShows);
}

INSTANTIATE_TEST_SUITE_P(Modes, FillModeTest,
                         ::testing::Values(FillCase{"ready", true, true},
                                           FillCase{"none", false, false},
                                           FillCase{"random:1", true, true},
                                           FillCase{"random:0", false, false}),
    [](const auto& info) { return hemloft::testing::TestName(info.param.mode); });

// Once readiness is reported, the show must honour that answer and not draw again. At a
// probability of 0.5 a second draw would fail about half the time and leave fewer ads shown than
// reported ready.
TEST_F(AdFlowTest, RandomFillShowsTheAdItJustReportedReady) {
  LocalServicesConfig config = QuickConfig();
  config.fill = FillMode::Random(0.5);
  // A fixed seed makes the draws repeat from run to run.
  config.seed = 7;
  Start(config);
  int shown = 0, ready = 0;
  for (int i = 0; i < 40; ++i) {
    const bool isReady = services().IsRewardedAdReady();
    if (!isReady) continue;
    ++ready;
    services().ShowRewardedAd("x", [](bool) {});
    if (services().adShowing()) {
      ++shown;
      services().adCloseButton()->Press();
      // The overlay needs frames to close; otherwise the next round would find an ad still showing
      // and count one too few.
      runner().Step(2);
    }
  }
  // Keeps the equality below from passing with nothing tested, as 0 shown of 0 ready would.
  EXPECT_GT(ready, 5);
  EXPECT_EQ(shown, ready);
}

// --- Banner ----------------------------------------------------------------------------------

TEST_F(AdFlowTest, BannerIsAThinStripThatTakesOnlyItsOwnPointersAndSurvivesLoads) {
  RegisterTestScene();
  Start();
  services().ShowBanner();
  // The second call must not add another strip; the count at the end of the test checks this.
  services().ShowBanner();
  runner().Step();
  ASSERT_NE(services().bannerStrip(), nullptr);
  auto corners =
      static_cast<engine::RectTransform&>(services().bannerStrip()->transform()).GetWorldCorners();
  // 110 canvas units at 540 px for 1080 units.
  EXPECT_NEAR(corners[0].y, 0.0f, 0.5f);
  EXPECT_NEAR(corners[1].y - corners[0].y, 55.0f, 0.5f);
  EXPECT_NEAR(corners[2].x - corners[0].x, 540.0f, 0.5f);

  // Releases before returning, so that each probe starts with no pointer held over from the one
  // before.
  auto overUiAt = [&](engine::Vec2 p) {
    runner().Press(p);
    runner().Step();
    const bool over = engine::EventSystem::IsPointerOverGameObject();
    runner().Release();
    runner().Step();
    return over;
  };
  // The strip covers 0 to 55 px from the bottom (110 × 540 / 1080 = 55), so y = 20 is on it and y
  // = 80 is over the game.
  EXPECT_TRUE(overUiAt({270.0f, 20.0f}));
  EXPECT_FALSE(overUiAt({270.0f, 80.0f}));

  engine::SceneManager::LoadScene(kSceneIndex);
  runner().Step(2);
  EXPECT_NE(services().bannerStrip(), nullptr);
  int banners = 0;
  // Counts the root objects by name, adding 1 for each match. The strip pointer alone would not
  // reveal a duplicate made by the second call or by the load.
  for (engine::GameObject* root : engine::GetRootObjects()) banners += root->name == "Banner Ad";
  EXPECT_EQ(banners, 1);
}

}  // namespace
}  // namespace publisher::testing

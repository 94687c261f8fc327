// Interstitial and rewarded ads through the real overlay: pacing, countdowns, pause, input
// blocking, and exactly one callback per show whatever happens to the overlay or the engine.

#include <gtest/gtest.h>

#include <functional>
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

// Tests start the services with a config of their own, ask for an ad or the banner, move the world
// on and check what the callbacks received. Two kinds of time are involved: clock_ is moved by
// hand and drives pacing, while runner() steps frames, and countdowns and callback delivery follow
// those frames. A request is not answered inside its own call, so a test has to step before it
// checks an answer. An ad on screen also holds the global Time::timeScale at 0, which is why
// several tests check that value before and after.
constexpr int kSceneIndex = 41;

// The scene holds a single named object, so finding "Level Root" later proves that the load really
// took place. Has to run before LoadScene is called with the same index.
void RegisterTestScene() {
  engine::SceneManager::RegisterScene(kSceneIndex, "publisher-test-level",
                                      [] { engine::GameObject::Create("Level Root"); });
}

// Adds the one sequence the pacing steps repeat. Tests that need a different order of taps and
// frames spell it out themselves.
class AdFlowTest : public ServicesFixture {
 protected:
  // Steps until the interstitial's close button is up, then taps it.
  void WatchAndCloseInterstitial() {
    // ASSERT in a helper leaves only the helper, so the calling test carries on and its own checks
    // still run.
    ASSERT_TRUE(services().adShowing());
    // The extra 0.1 s carries the run past the end of the countdown, so the button is active when
    // the tap lands.
    runner().RunFor(float(services().config().interstitialCountdown) + 0.1f);
    TapButton(services().adCloseButton());
  }
};

// --- Pacing ---------------------------------------------------------------------------------

enum class Before { Nothing, TapGame, TapBanner };

// One request in a running sequence. The clock and the remembered presses carry over from step to
// step, so the rows depend on their order and can't be shuffled or removed alone.
struct PacingStep {
  const char* what;
  double advance;  // fake-clock seconds before the request
  Before before;
  bool expectAd;
};

// An interstitial needs three things at once: the start delay has passed, the gap since the last
// one has passed, and the player has pressed on the game since then. The banner is up from the
// start so that a press on it can be told from a press on the game.
TEST_F(AdFlowTest, InterstitialsArePacedByStartDelayGapAndPlayerAction) {
  LocalServicesConfig config = QuickConfig();
  config.startDelay = 30.0;
  config.minGap = 45.0;
  Start(config);
  services().ShowBanner();
  runner().Step();

  // Clock times add up to 10, 31, 32, 78, 78, 78, 122 and 123.5. The first ad shows at 31, past
  // the delay of 30, and uses the press made at 10. At 78 the gap is 47, but the tap that closed
  // the first ad and the banner press don't count as action, so the ad waits for a game press.
  // From 78 the next gap is 44 at 122, which is too short, and 45.5 at 123.5, which is enough.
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
    clock_.Advance(step.advance);
    if (step.before == Before::TapGame) TapGame();
    if (step.before == Before::TapBanner)
      runner().Tap(ScreenCenter(services().bannerStrip()->transform()));
    // The game must go on whether or not an ad appeared, so the count has to reach exactly 1 for
    // refused steps as well as shown ones.
    int continued = 0;
    services().ShowInterstitial("pacing", [&] { ++continued; });
    EXPECT_EQ(services().adShowing(), step.expectAd);
    if (step.expectAd) WatchAndCloseInterstitial();
    // Delivers the callback. For a refused request this is the first frame after the call, the
    // earliest moment it may run.
    runner().Step();
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(services().adShowing());
  }
}

// --- Interstitial overlay --------------------------------------------------------------------

TEST_F(AdFlowTest, InterstitialClosesOnlyAfterItsCountdownAndPausesTheGameMeanwhile) {
  LocalServicesConfig config = QuickConfig();
  config.interstitialCountdown = 3.0;
  Start(config);
  // A value other than 1 lets the last check tell restoring the game's own scale from resetting it
  // to the default.
  Time::timeScale = 0.5f;
  int continued = 0;
  services().ShowInterstitial("level_end", [&] { ++continued; });
  runner().Step();
  // The countdown must run on unscaled time: with the scale at 0, a scaled countdown would never
  // end.
  EXPECT_EQ(Time::timeScale, 0.0f);
  ASSERT_NE(services().adCountdownText(), nullptr);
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
  // Three single steps of 0.1 s came before, so 0.3 + 1.8 = 2.1 s have passed. The 0.9 s left are
  // rounded up, hence "Close in 1".
  runner().RunFor(1.8f);  // 2.1 s shown
  EXPECT_EQ(services().adCountdownText()->text, "Close in 1");
  runner().Tap(closeAt);
  EXPECT_TRUE(services().adShowing());
  EXPECT_EQ(continued, 0);

  // Takes the ad past 3 s. The button appears, yet the callback still waits for a tap.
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

// Closing the ad puts back the earlier scale only when the game has not set another one meanwhile.
// Restoring blindly would bring back the scale from before the ad and lose the 2.0.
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

// The name becomes part of the test's name, so it has to be unique and free of spaces and
// punctuation. An empty expected list means that the callback must not run at all.
struct RewardedCase {
  const char* name;
  std::function<void(RewardedResultTest&)> script;
  std::vector<bool> expected;  // results reported, in order
};

// The scripts are plain lambdas outside the class and can't reach protected members, so the using
// declarations make them public here. The runner_ and services_ holders are included because one
// script destroys both.
class RewardedResultTest : public AdFlowTest, public ::testing::WithParamInterface<RewardedCase> {
 public:
  // The fixture's protected parts, for the scripts.
  using AdFlowTest::runner;
  using AdFlowTest::runner_;
  using AdFlowTest::services;
  using AdFlowTest::services_;
  using AdFlowTest::TapButton;
};

// The script plays the part that differs; the checks around it are shared. Three more frames
// follow it, so a late second report would show up as an extra entry in results.
TEST_P(RewardedResultTest, ReportsExactlyOnce) {
  RegisterTestScene();
  Start();  // rewarded ads last 2 s
  std::vector<bool> results;
  services().ShowRewardedAd("shop", [&](bool earned) { results.push_back(earned); });
  EXPECT_TRUE(results.empty()) << "never inside the call";
  ASSERT_TRUE(services().adShowing());
  runner().Step();
  GetParam().script(*this);
  // A script may have destroyed the engine, and then there are no frames left to run and no
  // services to ask.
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
                                     // With the 0.1 s step taken before the script this makes 2.1
                                     // s, just over the 2 s a reward takes.
                                     t.runner().RunFor(2.0f);
                                     EXPECT_EQ(t.services().adCountdownText()->text,
                                               "Reward earned");
                                     t.TapButton(t.services().adCloseButton());
                                   },
                                   {true}},
                      RewardedCase{"ClosedEarly",
                                   [](RewardedResultTest& t) {
                                     // Unlike an interstitial, a rewarded ad can be closed before
                                     // its time is up, at the price of the reward.
                                     t.runner().RunFor(1.0f);
                                     t.TapButton(t.services().adCloseButton());
                                   },
                                   {false}},
                      RewardedCase{"ClosedJustBeforeTheEnd",
                                   [](RewardedResultTest& t) {
                                     // Together with the earlier step 1.8 s have passed, and the
                                     // frames of the tap itself use up the rest. A click in that
                                     // last frame still counts as closing early.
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
                                     // Press runs no frame in between, so the second click arrives
                                     // before the next frame could clear the overlay away. The
                                     // result must already be settled by the first.
                                     close->Press();
                                     close->Press();
                                   },
                                   {true}},
                      RewardedCase{"CloseTappedTwice",
                                   [](RewardedResultTest& t) {
                                     // Read once before the first tap, because the button may be
                                     // gone by the second one.
                                     const engine::Vec2 at =
                                         ScreenCenter(*t.services().adCloseButton());
                                     t.runner().Tap(at);
                                     t.runner().Tap(at);
                                   },
                                   {false}},
                      RewardedCase{"SceneLoadedDuringTheAd",
                                   [](RewardedResultTest& t) {
                                     engine::SceneManager::LoadScene(kSceneIndex);
                                     // Lets the load finish. The countdown goes on through it, and
                                     // the pause must hold although the scene was replaced.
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
                                     // No button was pressed here, so the overlay's disappearance
                                     // alone has to end the show, report false and lift the pause.
                                     engine::Destroy(*t.services().adOverlay());
                                     t.runner().Step();
                                   },
                                   {false}},
                      RewardedCase{"EngineDestroyedDuringTheAd",
                                   [](RewardedResultTest& t) {
                                     // Nothing may be called after this: the callback's world is
                                     // gone.
                                     t.runner_.reset();
                                     t.services_.reset();
                                   },
                                   {}}),
    [](const ::testing::TestParamInfo<RewardedCase>& info) { return info.param.name; });

// With no fill both requests leave an answer waiting for the next frame, which is why two are
// pending. That frame never comes, and neither the engine's end nor the services' end may run
// them.
TEST_F(AdFlowTest, EngineGoneBeforeAWaitingCallbackDropsIt) {
  LocalServicesConfig config = QuickConfig();
  config.fill = FillMode::None();
  Start(config);
  int called = 0;
  services().ShowInterstitial("x", [&] { ++called; });
  services().ShowRewardedAd("y", [&](bool) { ++called; });
  EXPECT_EQ(services().pendingCallbacks(), 2u);
  runner_.reset();
  // Calls after the engine went are refused without queuing anything.
  services().ShowInterstitial("z", [&] { ++called; });
  services().ShowBanner();
  services_.reset();
  EXPECT_EQ(called, 0);
}

// The engine lives on here and only the services go. The pause has to be lifted inside the reset
// itself, as the scale is checked before any frame has run.
TEST_F(AdFlowTest, ServicesClosedDuringAnAdTakeTheOverlayAndThePauseWithThem) {
  Start();
  int called = 0;
  services().ShowRewardedAd("shop", [&](bool) { ++called; });
  runner().Step();
  const engine::Vec2 closeAt = ScreenCenter(*services().adCloseButton());
  services_.reset();
  EXPECT_EQ(Time::timeScale, 1.0f);
  // A tap where the close button was must not reach the services that are gone.
  runner().Tap(closeAt);
  runner().Step();
  EXPECT_EQ(engine::GameObject::Find("Rewarded Ad"), nullptr);
  EXPECT_EQ(called, 0);
}

// --- Callbacks are never run inside the call that passed them ---------------------------------

struct ImmediateCase {
  const char* name;
  FillMode fill;
  bool rewarded;
  bool expectedResult;  // rewarded only
};

class ImmediateAnswerTest : public AdFlowTest,
                            public ::testing::WithParamInterface<ImmediateCase> {};

// The callback must be quiet before the step and have run once after it, whatever the reason for
// the refusal. Code that asks for an ad can therefore finish its own work before the answer
// arrives.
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
  // The braces build a list with one element, so this checks the number of answers as well as the
  // value.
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

// Each answer asks again from inside the callback. If the queue were emptied until nothing was
// left, all three would run in one frame and the strict comparisons would fail. Five steps leave
// room beyond the three that are needed.
TEST_F(AdFlowTest, ACallbackThatAsksAgainIsAnsweredOnALaterFrame) {
  LocalServicesConfig config = QuickConfig();
  config.fill = FillMode::None();
  Start(config);
  std::vector<int> frames;
  // The lambda refers to itself through this variable, so the variable has to outlive the steps
  // that run the chain.
  std::function<void()> again = [&] {
    frames.push_back(Time::frameCount);
    if (frames.size() < 3) services().ShowInterstitial("chain", again);
  };
  services().ShowInterstitial("chain", again);
  runner().Step(5);
  ASSERT_EQ(frames.size(), 3u);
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
  config.fill = *LocalServicesConfig::ParseFillMode(GetParam().mode, nullptr);
  Start(config);
  // Asking repeatedly must not change the answer; random:1 and random:0 have to be as steady as
  // ready and none.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(services().IsRewardedAdReady(), GetParam().ready);
  services().ShowRewardedAd("x", [](bool) {});
  EXPECT_EQ(services().adShowing(), GetParam().ready);
  // Clears the screen first, because an ad still showing would turn the interstitial down for a
  // reason other than fill.
  if (services().adShowing()) TapButton(services().adCloseButton());
  runner().Step();
  // Pacing wants a press on the game, so without one a refusal would say nothing about fill.
  TapGame();
  services().ShowInterstitial("y", [] {});
  EXPECT_EQ(services().adShowing(), GetParam().interstitialShows);
}

// A mode such as random:1 contains a colon, which a test name can't have, so TestName converts it.
INSTANTIATE_TEST_SUITE_P(Modes, FillModeTest,
                         ::testing::Values(FillCase{"ready", true, true},
                                           FillCase{"none", false, false},
                                           FillCase{"random:1", true, true},
                                           FillCase{"random:0", false, false}),
    [](const auto& info) { return hemloft::testing::TestName(info.param.mode); });

// A true answer is a promise: the show that follows must not roll again. With a second roll at
// 0.5, about half of the promised ads would be missing and shown would fall behind ready.
TEST_F(AdFlowTest, RandomFillShowsTheAdItJustReportedReady) {
  LocalServicesConfig config = QuickConfig();
  config.fill = FillMode::Random(0.5);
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
      // The closed ad has to be gone before the next round, or it would block the next show.
      runner().Step(2);
    }
  }
  // Guards against passing without testing anything, since 0 shown of 0 ready would match too.
  EXPECT_GT(ready, 5);
  EXPECT_EQ(shown, ready);
}

// --- Banner ----------------------------------------------------------------------------------

TEST_F(AdFlowTest, BannerIsAThinStripThatTakesOnlyItsOwnPointersAndSurvivesLoads) {
  // The banner is asked for twice on purpose; the root count at the end proves that there is still
  // one.
  RegisterTestScene();
  Start();
  services().ShowBanner();
  services().ShowBanner();
  runner().Step();
  ASSERT_NE(services().bannerStrip(), nullptr);
  auto corners =
      static_cast<engine::RectTransform&>(services().bannerStrip()->transform()).GetWorldCorners();
  // 110 canvas units at 540 px for 1080 units.
  EXPECT_NEAR(corners[0].y, 0.0f, 0.5f);
  // Corner 0 is bottom left, 1 top left and 2 top right, so these differences are the height and
  // the width.
  EXPECT_NEAR(corners[1].y - corners[0].y, 55.0f, 0.5f);
  EXPECT_NEAR(corners[2].x - corners[0].x, 540.0f, 0.5f);

  // Releases and steps after each probe so that one press is over before the next begins.
  auto overUiAt = [&](engine::Vec2 p) {
    runner().Press(p);
    runner().Step();
    const bool over = engine::EventSystem::IsPointerOverGameObject();
    runner().Release();
    runner().Step();
    return over;
  };
  // The strip is 55 px high from the bottom edge, so y 20 is on it and y 80 is above it, where the
  // game must still get the press.
  EXPECT_TRUE(overUiAt({270.0f, 20.0f}));
  EXPECT_FALSE(overUiAt({270.0f, 80.0f}));

  engine::SceneManager::LoadScene(kSceneIndex);
  runner().Step(2);
  EXPECT_NE(services().bannerStrip(), nullptr);
  int banners = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (engine::GameObject* root : engine::GetRootObjects()) banners += root->name == "Banner Ad";
  EXPECT_EQ(banners, 1);
}

}  // namespace
}  // namespace publisher::testing

// The garment pick inside a small game scene: the real game manager, a camera looking at three
// hangers stacked at one spot (so only the enabled collider decides what a tap hits), the rack
// turner, the keeper's hand and the publisher's scripted fake.

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/storage/prefs.h"
#include "game/flow/game_manager.h"
#include "game/thriftshop/clothe_selection.h"
#include "game/thriftshop/detect_clothes_reference.h"
#include "game/thriftshop/wheel_rotation_script.h"
#include "publisher/recording_services.h"

using namespace engine;
using namespace game;

namespace {

// Slot i of the rack gets kLevels[i], so the number in a logged catalogue entry tells which
// garment was taken: 7 is slot 0, 8 is slot 1. The values differ from the slot numbers, so a
// mix-up of slot and level would show.
constexpr int kLevels[3] = {7, 8, 9};

// The raw pointers lead into the loaded scene and are filled in by SetUp. Once a hand-over has
// completed the shop no longer exists, so tests then look only at the manager, the store, the
// recorded calls and the logs. Members are public because the IgnoredTap lambdas, which stand
// outside the class, reach them.
class ClotheSelectionTest : public ::testing::Test {
 public:
  // The store and the services go in before the scene is loaded, so that whatever the scene's
  // components read or report while starting goes to this test's own objects.
  void SetUp() override {
    Prefs::Use(&store);
    publisher::Services::Use(&services);
    SceneManager::RegisterScene(1, "Game", [this] { Build(); });
    runner.engine().LoadSceneNow(1);
    runner.Step();
    // Build only hands the shop to the manager as a template, so the lookups must wait for the
    // load and the frame above. A failed assertion here makes gtest skip the test body, which
    // would otherwise dereference null.
    pick = FindObjectOfType<ClotheSelection>();
    ASSERT_NE(pick, nullptr);
    wheel = FindObjectOfType<WheelRotationScript>();
    for (int i = 0; i < 3; ++i) hangers[i] = GameObject::Find("Hanger" + std::to_string(i));
    hand = GameObject::Find("Hand");
  }
  // All of this is global state. The scene builder captures this fixture, and the services and the
  // store are its members, so none may stay registered after it is destroyed. The time scale is
  // put back because the paused case leaves it at 0.
  void TearDown() override {
    Time::timeScale = 1.0f;
    SceneManager::ClearRegistry();
    publisher::Services::Use(nullptr);
    Prefs::Use(nullptr);
  }

  // Runs as the builder of scene 1. The two templates with empty builders give the manager
  // something to instantiate without any content; only the shop template builds real objects.
  void Build() {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>();
    GameObject& fader = GameObject::Create("Fader");
    auto& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
    gm.fader = fader.AddComponent<Animator>();
    gm.sessionChecker = Template{"Marker", [](GameObject&) {}};
    gm.noAdsCanvas = Template{"GameNoAds", [](GameObject&) {}};
    gm.thriftShopTemplate = Template{"Shop", [this](GameObject& root) { BuildShop(root); }};
  }

  // The step and the three hangers share one position straight ahead, so a tap at the screen
  // centre is in line with each of them. Index i means the same slot in the hanger names, kLevels,
  // Colliders and ClothesOnRack; keep those loops in step.
  void BuildShop(GameObject& root) {
    GameObject& rackObject = GameObject::Create("Rack", &root.transform());
    auto& turner = rackObject.AddComponent<WheelRotationScript>();
    GameObject& handObject = GameObject::Create("Hand", &root.transform());
    // Both parts start hidden, so a part that HandShows reports as visible was switched on by a
    // pick.
    for (const char* part : {"HangerUpper", "HangerLower"}) GameObject::Create(part, &handObject.transform()).SetActive(false);
    GameObject& step = GameObject::Create("Pick", &root.transform());
    step.transform().localPosition = {0, 0, 3};
    step.AddComponent<BoxCollider>(Vec3(0.5f)).isTrigger = true;
    auto& selection = step.AddComponent<ClotheSelection>();
    selection.WheelRotationScript_ = turner;
    selection.ClothesOnHand = handObject;
    selection.noAdsCanvas = Template{"NoAds", [](GameObject&) {}};
    for (int i = 0; i < 3; ++i) {
      GameObject& h = GameObject::Create("Hanger" + std::to_string(i), &rackObject.transform());
      h.tag = "Clothes";
      h.transform().localPosition = {0, 0, 3};
      auto& ref = h.AddComponent<DetectClothesReference>();
      ref.SceneNumber = kLevels[i];
      ref.ClothesNumOnRack = i;
      GameObject::Create("HangerUpper", &h.transform());
      // With only the upper part active this is an upper-body garment, and the hand is expected to
      // mirror that: HangerUpper shown, HangerLower still hidden.
      GameObject::Create("HangerLower", &h.transform()).SetActive(false);
      turner.Colliders.emplace_back(h.AddComponent<BoxCollider>(Vec3(1.0f)));
      selection.ClothesOnRack.emplace_back(h);
    }
  }

  GameManager& gm() { return *GameManager::instance; }
  // The rack triple the day started from.
  void SaveTriple(int first) {
    // Sets the manager's fields and the stored key together so that they agree. Tests pass 3,
    // giving the triple 3, 4, 5, because a non-zero start makes the later return to 0 visible.
    gm().cloth1 = first;
    gm().cloth2 = first + 1;
    gm().cloth3 = first + 2;
    store.SetInt("Cloth1Rack", first);
  }
  DetectClothesReference& ref(int slot) { return *hangers[slot]->GetComponent<DetectClothesReference>(); }
  Vec2 centre() const { return {Screen::width * 0.5f, Screen::height * 0.5f}; }
  void StartStep() {
    // The step is started by hand because this scene has no sequencer. The extra 0.05 s carries
    // the clock past the tap delay, so a tap straight after this call counts.
    pick->OnStepStart();
    runner.RunFor(ClotheSelection::kTapDelay + 0.05f);
  }
  // Runs the publisher's callbacks and the hand-over (1.5 s to the fade, 1.5 s more to the level).
  void FinishHandOver() {
    // The fake holds its callbacks until this call, and the hand-over's waits start only from
    // them. The 3.1 s is 1.5 + 1.5 plus a 0.1 s margin. Where no callback is pending it merely
    // lets that time pass, which tests use to show that no level follows.
    services.DeliverAll();
    runner.RunFor(3.1f);
  }
  bool HandShows(const char* part) { return hand->transform().Find(part)->gameObject().activeSelf(); }

  // Members are destroyed in reverse order, so the runner goes before the services and the store
  // declared above it.
  KeyValueStore store;
  publisher::RecordingServices services;
  HeadlessRunner runner;
  ClotheSelection* pick = nullptr;
  WheelRotationScript* wheel = nullptr;
  GameObject* hangers[3] = {};
  GameObject* hand = nullptr;
};

// Follows a plain pick from tap to level: the garment moves to the hand at once, the interstitial
// is requested, and the fade and the level come only after its callback.
TEST_F(ClotheSelectionTest, OrdinaryPickHandsTheFrontGarmentToItsLevel) {
  gm().isVIP = true;  // left over from a VIP level
  SaveTriple(3);
  StartStep();
  runner.Tap(centre());
  EXPECT_FALSE(gm().isVIP);
  EXPECT_TRUE(HandShows("HangerUpper"));
  EXPECT_FALSE(HandShows("HangerLower"));
  EXPECT_FALSE(hangers[0]->activeSelf());
  EXPECT_TRUE(ref(0).ClotheHide);
  ASSERT_EQ(services.CallsOf("ShowInterstitial").size(), 1u);
  EXPECT_EQ(services.CallsOf("ShowInterstitial")[0].name, "flipStart");

  services.DeliverAll();
  // Stops at 1.55 s, between the fade due at 1.5 s and the level due at 3.0 s. The second run of
  // the same length reaches 3.1 s.
  runner.RunFor(1.55f);
  EXPECT_TRUE(gm().fader->WasTriggered("fadeIn"));
  EXPECT_FALSE(runner.logs().Contains("Catalogue entry 7"));
  runner.RunFor(1.55f);
  EXPECT_TRUE(runner.logs().Contains("Catalogue entry 7 does not exist"));  // spawnLevel got slot 0's level
  EXPECT_EQ(store.GetInt("Cloth1Rack"), 0);  // moved on: with no catalogue here, back to the start
  EXPECT_EQ(FindObjectOfType<ClotheSelection>(), nullptr);  // the shop is gone
}

// The hand-over's two waits are the scene's to set: the fade comes `secondsBeforeFade` after the
// go-ahead and the level `secondsCovered` after the fade, never earlier.
struct HandOverTimes {
  // Doubles as the suffix of the generated test name, so it may hold only letters, digits and
  // underscores. PrintTo makes gtest print it instead of the struct's raw bytes.
  const char* name;
  float beforeFade, covered;
  friend void PrintTo(const HandOverTimes& c, std::ostream* os) { *os << c.name; }
};
class ClotheSelectionHandOverTest : public ClotheSelectionTest,
                                    public ::testing::WithParamInterface<HandOverTimes> {};

// Each event is bracketed by 0.05 s on both sides. With waits of 1.5 and 0.45 the checks fall at
// 1.45 s (no fade), 1.55 s (fade), 1.90 s (no level) and 2.00 s (level, due at 1.95). A new case
// needs beforeFade above 0.05 and covered above 0.1, or a run length turns zero or negative.
TEST_P(ClotheSelectionHandOverTest, FadesAndSpawnsAfterItsWaits) {
  const HandOverTimes& c = GetParam();
  pick->secondsBeforeFade = c.beforeFade;
  pick->secondsCovered = c.covered;
  StartStep();
  runner.Tap(centre());
  services.DeliverAll();
  runner.RunFor(c.beforeFade - 0.05f);
  EXPECT_FALSE(gm().fader->WasTriggered("fadeIn"));
  runner.RunFor(0.1f);
  EXPECT_TRUE(gm().fader->WasTriggered("fadeIn"));
  runner.RunFor(c.covered - 0.1f);
  EXPECT_FALSE(runner.logs().Contains("Catalogue entry 7"));
  runner.RunFor(0.1f);
  EXPECT_TRUE(runner.logs().Contains("Catalogue entry 7 does not exist")) << "the level was asked for";
}

INSTANTIATE_TEST_SUITE_P(Waits, ClotheSelectionHandOverTest,
                         ::testing::Values(HandOverTimes{"DefaultWaits", 1.5f, 1.5f},
                                           HandOverTimes{"BuiltOnceTheFadeHasCovered", 1.5f, 0.45f}),
                         [](const auto& info) { return std::string(info.param.name); });

// One left turn brings slot 1 to the front, hence level 8 and rack number 1. The one-second run
// lets the turn end first, since a tap during a turn is ignored.
TEST_F(ClotheSelectionTest, TheLevelIsTheFrontGarmentsAfterATurn) {
  StartStep();
  wheel->TurnLeftOnce();
  runner.RunFor(1.0f);
  runner.Tap(centre());
  // Read before the hand-over, while the step still exists.
  EXPECT_EQ(pick->correctLevelNum, 8);
  EXPECT_EQ(pick->rackNum, 1);
  FinishHandOver();
  EXPECT_TRUE(runner.logs().Contains("Catalogue entry 8 does not exist"));
}

struct IgnoredTap {
  const char* name;
  // A plain function pointer, so the lambdas below cannot capture anything and get the running
  // fixture as their argument.
  void (*arrange)(ClotheSelectionTest&);
  friend void PrintTo(const IgnoredTap& c, std::ostream* os) { *os << c.name; }
};
class ClotheSelectionIgnoredTapTest : public ClotheSelectionTest,
                                      public ::testing::WithParamInterface<IgnoredTap> {};

TEST_P(ClotheSelectionIgnoredTapTest, TapIsIgnored) {
  GetParam().arrange(*this);
  runner.Tap(centre());
  EXPECT_TRUE(services.CallsOf("ShowInterstitial").empty());
  EXPECT_FALSE(HandShows("HangerUpper"));
  EXPECT_FALSE(pick->committed());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClotheSelectionIgnoredTapTest,
    ::testing::Values(IgnoredTap{"WithinTheFirstSecondAndAHalf",
                                 [](ClotheSelectionTest& t) {
                                   // Does not use StartStep, which would run past the tap delay;
                                   // 1.3 s stays inside it.
                                   t.pick->OnStepStart();
                                   t.runner.RunFor(1.3f);
                                 }},
                      IgnoredTap{"WhileTheRackTurns",
                                 [](ClotheSelectionTest& t) {
                                   // The tap delay is already over here, so the turn alone can
                                   // block the tap. Three frames leave the rack still moving.
                                   t.StartStep();
                                   t.wheel->TurnLeftOnce();
                                   t.runner.Step(3);
                                 }},
                      IgnoredTap{"WhilePaused",
                                 [](ClotheSelectionTest& t) {
                                   t.StartStep();
                                   // Paused only after StartStep, so the tap delay has run out and
                                   // the pause is the one thing in the way.
                                   Time::timeScale = 0.0f;
                                 }}),
    [](const ::testing::TestParamInfo<IgnoredTap>& info) { return std::string(info.param.name); });

TEST_F(ClotheSelectionTest, ASwipeOverTheGarmentIsNotATap) {
  StartStep();
  // The drag is 40 pixels long and centred on the garment, so it is the movement and not a miss
  // that must rule it out.
  runner.Swipe(centre() + Vec2(20, 0), centre() - Vec2(20, 0));
  EXPECT_TRUE(services.CallsOf("ShowInterstitial").empty());
}

TEST_F(ClotheSelectionTest, VipPickSetsIsVipOnlyOnceTheRewardIsEarned) {
  ref(0).isVIP = true;
  ref(0).VIPName = "Starlight Gown";
  pick->detectScene = nullptr;  // the tap takes the hit hanger as it is now
  StartStep();
  runner.Tap(centre());
  ASSERT_EQ(services.CallsOf("ShowRewardedAd").size(), 1u);
  EXPECT_EQ(services.CallsOf("ShowRewardedAd")[0].name, "VIPClotheSelection");
  ASSERT_EQ(services.CallsOf("LogEvent").size(), 1u);
  EXPECT_EQ(services.CallsOf("LogEvent")[0].name, "rvClicked");
  EXPECT_FALSE(gm().isVIP);
  EXPECT_TRUE(HandShows("HangerUpper"));
  EXPECT_FALSE(hangers[0]->activeSelf());  // in the hand while the ad runs, not in both places
  // Longer than the 3.1 s a whole hand-over takes, so passing time alone would have been enough to
  // reveal a level started too early.
  runner.RunFor(4.0f);  // nothing happens until the ad reports
  EXPECT_FALSE(gm().isVIP);
  EXPECT_NE(FindObjectOfType<ClotheSelection>(), nullptr);

  FinishHandOver();
  EXPECT_TRUE(gm().isVIP);
  EXPECT_EQ(gm().VIPName, "Starlight Gown");
  // The rvClicked event was logged at the tap, so the reward's event has to be the last one.
  EXPECT_EQ(services.CallsOf("LogEvent").back().name, "rvWatched");
  EXPECT_TRUE(runner.logs().Contains("Catalogue entry 7 does not exist"));
}

TEST_F(ClotheSelectionTest, VipPickWithoutTheRewardPutsTheGarmentBack) {
  ref(0).isVIP = true;
  pick->detectScene = nullptr;
  // Must be set before the ad's result is delivered. The ad is still shown, but it reports no
  // reward.
  services.rewardEarned = false;
  StartStep();
  runner.Tap(centre());
  FinishHandOver();
  EXPECT_FALSE(gm().isVIP);
  EXPECT_FALSE(HandShows("HangerUpper"));
  EXPECT_TRUE(hangers[0]->activeSelf());
  EXPECT_FALSE(ref(0).ClotheHide);
  // The -1 default tells a missing key from a stored 0. This test never calls SaveTriple, so the 0
  // was written by the game itself.
  EXPECT_EQ(store.GetInt("Cloth1Rack", -1), 0);  // no level taken
  EXPECT_NE(FindObjectOfType<ClotheSelection>(), nullptr);
  // The player may try again.
  runner.Tap(centre());
  // The count includes the first ad, so 2 means the second tap was accepted without starting the
  // step again.
  EXPECT_EQ(services.CallsOf("ShowRewardedAd").size(), 2u);
}

TEST_F(ClotheSelectionTest, NoRewardedAdShowsTheNoAdsPanel) {
  ref(0).isVIP = true;
  pick->detectScene = nullptr;
  services.rewardedReady = false;
  StartStep();
  runner.Tap(centre());
  EXPECT_TRUE(services.CallsOf("ShowRewardedAd").empty());
  // Looks under the step for the selection's own panel; the manager's template has the different
  // name GameNoAds.
  EXPECT_NE(pick->transform().Find("NoAds"), nullptr);
  EXPECT_FALSE(HandShows("HangerUpper"));
  EXPECT_TRUE(hangers[0]->activeSelf());
  EXPECT_FALSE(ref(0).ClotheHide);
  FinishHandOver();
  EXPECT_FALSE(gm().isVIP);
  EXPECT_NE(FindObjectOfType<ClotheSelection>(), nullptr);
}

// Slot 0 is picked, then the rack is turned so that slot 1 with level 8 is in front for the second
// tap. The first pick must hold: one interstitial, level 7 and no sign of level 8.
TEST_F(ClotheSelectionTest, TapsWhileTheAdIsPendingSpawnOneLevel) {
  SaveTriple(3);
  StartStep();
  runner.Tap(centre());
  wheel->TurnLeftOnce();
  runner.RunFor(1.0f);
  runner.Tap(centre());  // the next garment, while the interstitial is still out
  FinishHandOver();
  EXPECT_EQ(services.CallsOf("ShowInterstitial").size(), 1u);
  EXPECT_EQ(store.GetInt("Cloth1Rack"), 0);  // moved on (no catalogue here: back to the start)
  EXPECT_TRUE(runner.logs().Contains("Catalogue entry 7 does not exist"));
  EXPECT_FALSE(runner.logs().Contains("Catalogue entry 8"));
}

TEST_F(ClotheSelectionTest, VipRackReportsTheOfferAtStepStart) {
  gm().isThereVIP = true;
  services.rewardedReady = false;
  // Called directly and without running a frame, so the event has to be logged within the call
  // itself.
  pick->OnStepStart();
  ASSERT_EQ(services.CallsOf("LogEvent").size(), 1u);
  const auto call = services.CallsOf("LogEvent")[0];
  EXPECT_EQ(call.name, "rvImpression");
  // The whole parameter set is compared, so an additional or missing entry fails too. The adReady
  // value of 0 follows from rewardedReady being false above.
  const publisher::EventParams expected{{"location", std::string("VIPClotheSelection")},
                                        {"adReady", 0},
                                        {"lastMissionID", 1}};
  EXPECT_EQ(call.params, expected);
}

}  // namespace

/*
 * Runs menu components beside a GameManager in a headless engine, with saved values in memory and
 * a recording double for the publisher's services. SetUp installs both before a test calls Load,
 * which registers a scene and loads it, so whatever a test saves first is there when the scene's
 * objects start. The tests then step frames, move the pointer or deliver an ad's callback by hand,
 * and check whether an object still exists or the level has started.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/haptics/haptics_service.h"
#include "engine/storage/prefs.h"
#include "game/flow/game_manager.h"
#include "game/flow/notif_off.h"
#include "game/flow/saved_keys.h"
#include "game/flow/start_button.h"
#include "game/flow/tutorial_ui.h"
#include "game/services/haptic_manager.h"
#include "publisher/recording_services.h"

using namespace engine;
using namespace game;

namespace {

// A game scene with a manager over a three-day catalogue, the haptics and the menu's objects.
class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Use(&store);
    publisher::Services::Use(&services);
  }
  void TearDown() override {
    SceneManager::ClearRegistry();
    // Services holds a plain pointer to a fixture member, so it is cleared before that member is
    // destroyed.
    publisher::Services::Use(nullptr);
    Prefs::Use(nullptr);
  }
  // Loads the game scene; `menu` adds the objects under test inside the scene build.
  void Load(std::function<void()> menu = {}) {
    // The build keeps its own copy of menu, but the tests' lambdas capture locals by reference, so
    // it must not run again once those locals are gone.
    SceneManager::RegisterScene(1, "Game", [menu] {
      GameObject::Create("Haptics").AddComponent<HapticManager>();
      auto& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
      gm.levels.resize(3);
      gm.sessionChecker = Template{"Marker", [](GameObject&) {}};
      // Calling an empty std::function throws, and Load() without an argument passes one.
      if (menu) menu();
    });
    runner.engine().LoadSceneNow(1);
  }
  // Valid only after Load, which creates the manager.
  GameManager& gm() { return *GameManager::instance; }

  KeyValueStore store;  // in memory
  publisher::RecordingServices services;
  HeadlessRunner runner;
};

TEST_F(MenusTest, StartButtonStartsTheLevelOnlyWhenThePublisherLetsItContinue) {
  Load();
  runner.Step();
  auto& button = GameObject::Create("Play").AddComponent<StartButton>();
  Haptics& device = HapticsService(runner.engine());
  // Drops anything recorded during start-up, so the list compared below holds this button's
  // haptics alone.
  device.ClearRecorded();

  button.StartGame();
  button.StartGame();  // a second tap while the ad is up
  runner.Step(3);
  ASSERT_EQ(services.CallsOf("ShowInterstitial").size(), 1u);
  EXPECT_EQ(services.CallsOf("ShowInterstitial")[0].name, "levelStart");
  EXPECT_FALSE(gm().isStarted);
  EXPECT_TRUE(device.recordedTypes().empty());

  // Clears the recorded calls but not the waiting callback, which the next line still delivers.
  // Its count of 1 also shows that the second tap queued nothing.
  services.Clear();
  ASSERT_EQ(services.DeliverAll(), 1);
  EXPECT_TRUE(gm().isStarted);
  EXPECT_EQ(device.recordedTypes(), std::vector<HapticType>{HapticType::LightImpact});
  // Ready for the next time the menu shows.
  button.StartGame();
  // The log was cleared after the first request, so this one entry comes from the new tap.
  EXPECT_EQ(services.CallsOf("ShowInterstitial").size(), 1u);
}

TEST_F(MenusTest, StartButtonGoneBeforeTheAdEndsStartsNothing) {
  Load();
  runner.Step();
  GameObject& g = GameObject::Create("Play");
  g.AddComponent<StartButton>().StartGame();
  DestroyImmediate(g);
  // The callback outlives the button: it is still delivered and counted, but must do nothing.
  EXPECT_EQ(services.DeliverAll(), 1);
  EXPECT_FALSE(gm().isStarted);
}

TEST_F(MenusTest, TutorialHintGoesOnThePointerEdgeItWaitsFor) {
  struct Case {
    bool onDown, onUp;
    bool goneAfterPress, goneAfterRelease;
  } cases[] = {
      {true, true, true, true},     // both flags: the first press
      {true, false, true, true},
      {false, true, false, true},   // held down it stays, it goes when the finger lifts
      {false, false, false, false},
  };
  Load();
  runner.Step();
  for (const Case& c : cases) {
    GameObject& g = GameObject::Create("Hint");
    auto& hint = g.AddComponent<TutorialUI>();
    hint.destroyOnMouseDown = c.onDown;
    hint.destroyOnMouseUp = c.onUp;
    // Turns null once the object is destroyed, while g would be left dangling.
    Ref<GameObject> ref = g;
    runner.Step();
    EXPECT_TRUE(ref);
    runner.Press({10, 10});
    runner.Step();
    EXPECT_EQ(!ref, c.goneAfterPress) << c.onDown << c.onUp;
    runner.Step(5);  // holding
    EXPECT_EQ(!ref, c.goneAfterPress);
    runner.Release();
    runner.Step();
    EXPECT_EQ(!ref, c.goneAfterRelease) << c.onDown << c.onUp;
    if (ref) DestroyImmediate(*ref);
  }
}

TEST_F(MenusTest, TutorialHintLeavesOnceTheCatalogueHasLooped) {
  // Load builds three levels, so day 2 is still in the first pass and day 3 is the first that has
  // looped. The last row keeps day 3 but turns the check off, and the hint stays.
  struct Case {
    int day;
    bool check;
    bool gone;
  } cases[] = {{2, true, false}, {3, true, true}, {7, true, true}, {3, false, false}};
  for (const Case& c : cases) {
    store.SetInt(keys::level, c.day);
    Ref<GameObject> hint;
    Load([&] {
      GameObject& g = GameObject::Create("Hint");
      g.AddComponent<TutorialUI>().checkIfLevelAlreadyLooped = c.check;
      hint = g;
    });
    runner.Step();
    // Shows that the saved day reached the manager, so a failure below lies with the hint.
    ASSERT_EQ(gm().CurrentLevel(), c.day);
    EXPECT_EQ(!hint, c.gone) << c.day << " " << c.check;
  }
}

TEST_F(MenusTest, CharacterBadgeGoesOnlyWhenTheNoticeIsSetToOne) {
  struct Case {
    int charNotif;  // -1: never saved
    bool gone;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {2, false}};
  for (const Case& c : cases) {
    // The rows share one store; clearing it lets the -1 row test a missing key, which is not the
    // same as a saved 0.
    store.DeleteAll();
    if (c.charNotif >= 0) store.SetInt(keys::CharNotif, c.charNotif);
    Ref<GameObject> badge;
    Load([&] {
      GameObject& g = GameObject::Create("Notif");
      g.AddComponent<NotifOff>();
      badge = g;
    });
    runner.Step();
    EXPECT_EQ(!badge, c.gone) << c.charNotif;
  }
}

}  // namespace

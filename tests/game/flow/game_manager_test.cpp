/*
 * Runs the game manager through scene loads in a headless engine and checks what it leaves in the
 * saved keys, the recorded service calls and the scene objects. The fixture registers a builder
 * for scene 1 that wires a manager to the shipped catalogue and to small templates. Tests seed the
 * in-memory store, load the scene again so that the manager picks the keys up, act on the manager,
 * then read the results. The store and the recorder outlive a reload, while the manager and scene
 * objects are replaced. Fields set on the manager must therefore be set after the last reload.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/prefs.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_catalogue.h"
#include "game/flow/level_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/step.h"
#include "game/flow/steps_manager.h"
#include "game/services/mission_analytics.h"
#include "game/styling/custom_state_tag.h"
#include "publisher/recording_services.h"
#include "tests/support/catalogue.h"

using namespace engine;
using namespace game;

namespace {

using hemloft::testing::Catalogue;

struct Intro : Step {};

// A game scene with the real manager and catalogue, and small thrift-shop and level templates.
class GameManagerTest : public ::testing::Test {
 protected:
  // The store and the recorder are installed before the scene loads, because the manager reads
  // saved keys during its load. The builder captures this fixture, so its registration must not
  // outlive the test.
  void SetUp() override {
    Prefs::Use(&store);
    publisher::Services::Use(&services);
    SceneManager::RegisterScene(1, "Game", [this] { Build(); });
    runner.engine().LoadSceneNow(1);
  }
  // Drops the builder that captures this fixture and the pointers to its members before those
  // members are destroyed.
  void TearDown() override {
    SceneManager::ClearRegistry();
    publisher::Services::Use(nullptr);
    Prefs::Use(nullptr);
  }

  void Build() {
    GameObject::Create("MissionAnalytics").AddComponent<MissionAnalytics>();
    // Each build assigns both pointers again, so after a reload they refer to the new scene's
    // objects.
    avatarPanel = &GameObject::Create("AvatarPanel");
    notif = &GameObject::Create("Notif");
    // Starts hidden, so a test that finds it active knows the manager switched it on.
    notif->SetActive(false);
    auto& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
    gm.levels = Catalogue().levels();
    gm.defaultFlea = Catalogue().defaultFlea();
    gm.fleaMarket = {Catalogue().defaultFlea()};
    // This is the amount the tests expect as the first grant on an empty store.
    gm.balance = 150;
    gm.avatarPanel = *avatarPanel;
    gm.notif = *notif;
    gm.sessionChecker = Template{"Marker", [](GameObject&) {}};
    gm.thriftShopTemplate = Template{"Shop", [](GameObject&) {}};
    gm.LevelTemplate = Template{"Level", [](GameObject& root) {
      auto& lm = root.AddComponent<LevelManager>();
      auto& sm = root.AddComponent<StepsManager>();
      lm.stepManagerScript = sm;
      GameObject& steps = GameObject::Create("Steps", &root.transform());
      sm.stepParent = steps;
      GameObject::Create("Intro", &steps.transform()).AddComponent<Intro>();
      GameObject& model = GameObject::Create("Model", &root.transform());
      // Levels share garment names, so the Find test keeps one child per name. The model then has
      // an object for any garment that a spawned level asks for.
      for (const Level& l : Catalogue().levels())
        for (const std::string& n : l.mainConfig.clothesName)
          if (!model.transform().Find(n)) GameObject::Create(n, &model.transform());
      lm.customTop.emplace_back(GameObject::Create("TopTag", &root.transform()).AddComponent<CustomStateTag>());
      lm.customBottom.emplace_back(
          GameObject::Create("BottomTag", &root.transform()).AddComponent<CustomStateTag>());
    }};
  }

  GameManager& gm() { return *GameManager::instance; }
  // Reloads the game scene as NextLevel does.
  void Reload() {
    // The load is a request that is carried out while the runner steps. Afterwards gm() returns
    // the new manager, and references taken from the old one must not be used.
    SceneManager::LoadScene(1);
    runner.Step();
    runner.Step();
  }

  KeyValueStore store;  // in memory
  publisher::RecordingServices services;
  HeadlessRunner runner;
  GameObject* avatarPanel = nullptr;
  GameObject* notif = nullptr;
};

TEST_F(GameManagerTest, FreshInstallStartsOnDayOneWithTheFirstRackAndTheGrant) {
  runner.Step();
  // The default of -1 tells a saved 0 from a key that was never written.
  EXPECT_EQ(store.GetInt("level", -1), 0);
  EXPECT_EQ(store.GetInt("Cloth1Rack", -1), 0);
  EXPECT_EQ(store.GetInt("Cloth2Rack", -1), 1);
  EXPECT_EQ(store.GetInt("Cloth3Rack", -1), 2);
  EXPECT_EQ(store.GetInt("firstGive"), 1);
  EXPECT_EQ(store.GetInt("balance"), 150);
  EXPECT_TRUE(gm().firstTimeLoad);
  EXPECT_EQ(gm().fleaMarket[0].levelNumber3, 2);
  EXPECT_EQ(gm().fleaMarket[0].clothes1, Catalogue().levels()[0].mainConfig.hangeredClothesName);
  ASSERT_GT(gm().transform().childCount(), 0);
  EXPECT_EQ(gm().transform().GetChild(0).gameObject().name, "Shop");

  // The store survives the reload, so the saved firstGive key marks this as a later load and holds
  // back a second grant.
  Reload();
  EXPECT_FALSE(gm().firstTimeLoad);
  EXPECT_EQ(store.GetInt("balance"), 150);  // granted once only
}

// Saved triples (first, first + 1, first + 2) and the first slot of the next one, with the 30
// levels of the shipped catalogue.
struct RackCase {
  const char* name;
  int first;
  int expectedFirst;
};

class RackTripleTest : public GameManagerTest, public ::testing::WithParamInterface<RackCase> {};

TEST_P(RackTripleTest, AdvancesOrStartsOverWhenTheNextTripleRunsPastTheCatalogue) {
  const RackCase& c = GetParam();
  store.SetInt("Cloth1Rack", c.first);
  store.SetInt("Cloth2Rack", c.first + 1);
  store.SetInt("Cloth3Rack", c.first + 2);
  Reload();
  // The expected slots below are worked out for 30 levels, so another count stops the test here.
  ASSERT_EQ(gm().levels.size(), 30u);
  gm().moveLevels(1);
  EXPECT_EQ(gm().cloth1, c.first);  // the racks change at the next load
  EXPECT_EQ(store.GetInt("Cloth1Rack"), c.expectedFirst);
  EXPECT_EQ(store.GetInt("Cloth2Rack"), c.expectedFirst + 1);
  EXPECT_EQ(store.GetInt("Cloth3Rack"), c.expectedFirst + 2);
}

// A triple moves on by three when all of it fits. From 24 the next is 27, 28, 29, which ends on
// the last index of 30 levels. From 26 it would be 29, 30, 31 and from 27 it would be 30, 31, 32,
// so both start over at 0. Saved values already past the end, 30 and 90, start over too.
INSTANTIATE_TEST_SUITE_P(Triples, RackTripleTest,
                         ::testing::Values(RackCase{"FirstTriple", 0, 3}, RackCase{"BeforeTheLast", 24, 27},
                                           RackCase{"TheLast", 27, 0}, RackCase{"EndingOnTheLastButOne", 26, 0},
                                           RackCase{"JustPastTheEnd", 30, 0}, RackCase{"FarPastTheEnd", 90, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, RegularCompletionSavesTheDayAndReportsIt) {
  runner.Step();
  // Forgets the calls made during loading, so the counts below cover NextLevel alone.
  services.Clear();
  gm().NextLevel();
  EXPECT_EQ(store.GetInt("level"), 1);
  EXPECT_EQ(store.GetInt("levelCount"), 1);
  EXPECT_EQ(store.GetInt("PhotoCount"), 1);
  auto completes = services.CallsOf("MissionComplete");
  ASSERT_EQ(completes.size(), 1u);
  // The saved index counts from 0 and the reported days from 1. Finishing index 0 reports level 1
  // as completed and level 2 as reached.
  EXPECT_EQ(std::get<std::string>(completes[0].params[0].second), "Level 1 completed");
  ASSERT_EQ(services.CallsOf("LevelUp").size(), 1u);
  EXPECT_EQ(services.CallsOf("LevelUp")[0].number, 2);
  runner.Step();
  runner.Step();
  EXPECT_EQ(gm().currentLevelIndex, 1);
  EXPECT_TRUE(notif->activeSelf());  // the first completed level announces a new character
}

TEST_F(GameManagerTest, VipCompletionKeepsTheDayAndCountsOnlyThePicture) {
  store.SetInt("level", 4);
  store.SetInt("levelCount", 4);
  store.SetInt("PhotoCount", 6);
  store.SetInt("VIPLevel", 2);
  Reload();
  // These are fields of the current manager, so they are set after the reload that creates it.
  gm().isVIP = true;
  gm().VIPName = "Starlight Gown";
  services.Clear();
  gm().NextLevel();
  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_EQ(store.GetInt("levelCount"), 4);
  EXPECT_EQ(store.GetInt("PhotoCount"), 7);
  EXPECT_EQ(store.GetInt("VIPLevel"), 3);
  auto events = services.CallsOf("LogEvent");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "optionalLevelCompleted");
  EXPECT_EQ(events[0].params[0].first, "lastMissionID");
  // The mission ID is the saved index plus one, 4 + 1 = 5. The next parameter is the VIP count
  // before this completion, 2, although the store already holds 3.
  EXPECT_EQ(std::get<std::int32_t>(events[0].params[0].second), 5);
  EXPECT_EQ(std::get<std::int32_t>(events[0].params[1].second), 2);
  EXPECT_EQ(std::get<std::string>(events[0].params[2].second), "Starlight Gown");
}

TEST_F(GameManagerTest, ToUnlockStagesApplyToEveryLevelAtLoad) {
  struct Case {
    int stage;
    bool hair, acce, belts;
  } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false},
               {3, true, true, true},    {7, false, false, false}};
  // Stages add up: 1 opens hair, 2 adds accessories and 3 adds belts. Stage 7 lies outside that
  // range and opens nothing.
  for (const Case& c : cases) {
    store.SetInt("ToUnlock", c.stage);
    Reload();
    for (const Level& l : gm().levels) {
      EXPECT_EQ(l.hair, c.hair) << c.stage;
      EXPECT_EQ(l.accesories, c.acce) << c.stage;
      EXPECT_EQ(l.belts, c.belts) << c.stage;
    }
  }
}

TEST_F(GameManagerTest, StartGameAnalyticsWithAndWithoutIntro) {
  for (bool skip : {false, true}) {
    // StartGame leaves isStarted set, so each pass begins with a new manager.
    Reload();
    services.Clear();
    gm().StartGame(skip);
    EXPECT_EQ(services.CallsOf("LevelUp").size(), 1u) << skip;  // day 1 always levels up
    EXPECT_EQ(services.CallsOf("MissionStarted").size(), skip ? 0u : 1u);
    EXPECT_TRUE(gm().isStarted);
  }
  // A VIP start on a later day logs one optional mission event, with day 4 + 1 = 5 and VIP count
  // 2, and no level-up.
  store.SetInt("level", 4);
  store.SetInt("VIPLevel", 2);
  Reload();
  gm().isVIP = true;
  gm().VIPName = "Rose Quartz Corset";
  services.Clear();
  gm().StartGame(false);
  auto events = services.CallsOf("LogEvent");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "optionalMissionStarted");
  EXPECT_EQ(std::get<std::int32_t>(events[0].params[0].second), 5);
  EXPECT_EQ(std::get<std::int32_t>(events[0].params[1].second), 2);
  EXPECT_TRUE(services.CallsOf("LevelUp").empty());
}

TEST_F(GameManagerTest, SpawningALevelConfiguresItFromTheCatalogue) {
  runner.Step();
  // A non-zero value shows that spawnLevel itself puts the key back to 0.
  store.SetInt("TopNum", 4);
  // Find a level whose top customization is off but bottom on, and one with it on.
  int withTop = -1;
  for (int i = 0; i < int(gm().levels.size()); ++i)
    if (gm().levels[size_t(i)].mainConfig.customTop && withTop < 0) withTop = i;
  // Without a match withTop would stay -1, and the conversion to size_t below would turn it into a
  // huge index.
  ASSERT_GE(withTop, 0);
  gm().spawnLevel(withTop);
  const MainConfiguration& c = gm().levels[size_t(withTop)].mainConfig;
  EXPECT_EQ(store.GetInt("TopNum", -1), 0);
  ASSERT_TRUE(gm().clothes[0]);
  EXPECT_EQ(gm().clothes[0]->name, c.clothesName[0]);
  EXPECT_EQ(gm().clothes[0]->tag, "ActualCloth");
  EXPECT_FALSE(gm().clothes[0]->activeSelf());
  EXPECT_TRUE(avatarPanel->activeSelf());  // day 1
  LevelManager* lm = LevelManager::instance.get();
  ASSERT_NE(lm, nullptr);
  EXPECT_EQ(lm->top, c.customTop);
  EXPECT_EQ(lm->bottom, c.customBottom);
  // topTarget is an index into the garment slots, so the tag must point at the transform of the
  // garment spawned in that slot.
  EXPECT_EQ(lm->customTop[0]->modelTarget.get(), &gm().clothes[size_t(c.topTarget)]->transform());
  EXPECT_EQ(StepsManager::instance->currentStepIndex, 0);
  // The level is the manager's first child even while the shop awaits destruction.
  EXPECT_EQ(gm().transform().GetChild(0).gameObject().name, "Level");
}

TEST_F(GameManagerTest, BottomTargetNeedsTheTopCustomization) {
  runner.Step();
  // A catalogue entry edited to style only the bottom: neither target is assigned.
  Level& l = gm().levels[0];
  l.mainConfig.customTop = false;
  l.mainConfig.customBottom = true;
  gm().spawnLevel(0);
  EXPECT_FALSE(LevelManager::instance->customBottom[0]->modelTarget);
}

TEST_F(GameManagerTest, AvatarPanelOnlyOnDayOne) {
  store.SetInt("level", 3);
  Reload();
  gm().spawnLevel(0);
  EXPECT_FALSE(avatarPanel->activeSelf());
  EXPECT_TRUE(gm().CheckIfLevelLooped() == false);
  // With 30 levels the last index is 29, so 30 is the first that counts as looped.
  gm().currentLevelIndex = 30;
  EXPECT_TRUE(gm().CheckIfLevelLooped());
}

TEST_F(GameManagerTest, ResetBehavesAsAFreshInstallButForTheDayKeys) {
  runner.Step();
  store.SetInt("ToUnlock", 3);
  store.SetInt("Icon", 2);
  gm().ResetPlayerPrefLevel();
  EXPECT_FALSE(store.HasKey("firstGive"));
  EXPECT_FALSE(store.HasKey("ToUnlock"));
  EXPECT_EQ(store.GetInt("level", -1), 0);
  EXPECT_EQ(store.GetInt("levelCount", -1), 0);
  // A balance other than the grant shows that the reload writes 150 again, now that firstGive is
  // gone.
  store.SetInt("balance", 5);
  Reload();
  EXPECT_EQ(store.GetInt("balance"), 150);  // the grant again
}

}  // namespace

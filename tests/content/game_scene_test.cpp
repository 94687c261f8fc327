// Whole days through the real game scene, played by the autoplay driver with real input events.

#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "content/content.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/prefs.h"
#include "game/flow/game_manager.h"
#include "publisher/recording_services.h"

using namespace engine;

namespace {

class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    Prefs::Use(&store);
    publisher::Services::Use(&services);
    ASSERT_EQ(content::RegisterScenes(content::ContentSettings{}), "");
  }
  void TearDown() override {
    SceneManager::ClearRegistry();
    publisher::Services::Use(nullptr);
    Prefs::Use(nullptr);
    SetLogEcho(true);
  }

  // Steps frames with the bot until the game scene has loaded `loads` times.
  bool PlayUntilGameLoads(int loads, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      services.DeliverAll();
      bot.BeforeFrame();
      runner.Step();
      if (gameLoads >= loads) return true;
    }
    return false;
  }

  KeyValueStore store;
  publisher::RecordingServices services;
  HeadlessRunner runner;
  app::AutoplayDriver bot{runner.engine(), 7};
  int gameLoads = 0;
  Subscription counter = runner.engine().sceneLoaded.Subscribe([this](int i) {
    if (i == 1) ++gameLoads;
  });
};

TEST_F(GameSceneTest, LoadingSceneHandsOverToTheGameScene) {
  runner.engine().LoadSceneNow(0);
  EXPECT_NE(GameObject::Find("Loading"), nullptr);
  ASSERT_TRUE(PlayUntilGameLoads(1, 600));
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(GameObject::Find("Loading"), nullptr);
}

TEST_F(GameSceneTest, ThreeDaysPlayEndToEndAndSaveTheirKeys) {
  runner.engine().LoadSceneNow(1);
  gameLoads = 1;
  for (int day = 1; day <= 3; ++day) {
    ASSERT_TRUE(PlayUntilGameLoads(day + 1, 20000)) << "day " << day << " did not finish";
    EXPECT_EQ(store.GetInt("level"), day);
    EXPECT_EQ(store.GetInt("levelCount"), day);
    EXPECT_EQ(store.GetInt("PhotoCount"), day);
    // Each day's pick advanced the rack triple.
    EXPECT_EQ(store.GetInt("Cloth1Rack"), 3 * day);
    EXPECT_EQ(store.GetInt("Cloth3Rack"), 3 * day + 2);
  }
  EXPECT_EQ(services.CallsOf("MissionComplete").size(), 3u);
  EXPECT_EQ(GetRootObjects().size() > 0, true);
}

}  // namespace

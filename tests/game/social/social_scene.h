#pragma once

// A small game scene for the feed and the recap: the real game manager (its thrift shop and
// screens stubbed), the in-memory store, the recording publisher fake, and the data folder
// pointed at a temporary folder.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/picture_store.h"
#include "engine/storage/prefs.h"
#include "game/flow/game_manager.h"
#include "publisher/recording_services.h"
#include "tests/support/catalogue.h"
#include "tests/support/temp_dir.h"

namespace hemloft::testing {

class SocialScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogEcho(false);
    engine::Prefs::Use(&store);
    publisher::Services::Use(&services);
    engine::PersistentData::Use(folder.path());
    engine::SceneManager::RegisterScene(1, "Game", [this] {
      ++loads;
      BuildManager();
      if (build) build();
    });
  }
  void TearDown() override {
    engine::PictureStore::Shared().Flush();
    engine::PictureStore::Shared().Poll();
    engine::SceneManager::ClearRegistry();
    publisher::Services::Use(nullptr);
    engine::Prefs::Use(nullptr);
    engine::PersistentData::Use({});
    engine::SetLogEcho(true);
  }
  void Load() {
    runner.engine().LoadSceneNow(1);
    runner.Step();
  }

  void BuildManager() {
    auto& gm = engine::GameObject::Create("GameManager").AddComponent<game::GameManager>();
    gm.levels = Catalogue().levels();
    gm.defaultFlea = Catalogue().defaultFlea();
    gm.fleaMarket = {Catalogue().defaultFlea()};
    gm.sessionChecker = engine::Template{"Marker", [](engine::GameObject&) {}};
    gm.thriftShopTemplate = engine::Template{"Shop", [](engine::GameObject&) {}};
    manager = gm;
  }
  // The manager of the scene being built or running (its instance is set only after the build).
  game::GameManager& gm() { return *manager; }
  // Lets the picture workers finish and hands their results over, as the next frames would.
  void SettlePictures() {
    engine::PictureStore::Shared().Flush();
    runner.Step(2);
  }

  engine::KeyValueStore store;  // in memory
  publisher::RecordingServices services;
  TempDir folder{"social"};
  engine::HeadlessRunner runner;
  std::function<void()> build;
  engine::Ref<game::GameManager> manager;
  int loads = 0;
};

}  // namespace hemloft::testing

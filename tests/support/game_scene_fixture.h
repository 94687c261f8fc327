#pragma once

// Whole-scene tests: the game's real scenes registered, an in-memory store and the recording
// publisher fake installed, and everything put back afterwards.

#include <gtest/gtest.h>

#include "content/content.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/prefs.h"
#include "publisher/recording_services.h"

namespace hemloft::testing {

class GameSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogEcho(false);
    engine::Prefs::Use(&store);
    publisher::Services::Use(&services);
    ASSERT_EQ(content::RegisterScenes(content::ContentSettings{}), "");
  }
  void TearDown() override {
    engine::SceneManager::ClearRegistry();
    publisher::Services::Use(nullptr);
    engine::Prefs::Use(nullptr);
    engine::SetLogEcho(true);
  }

  engine::KeyValueStore store;  // in memory
  publisher::RecordingServices services;
  engine::HeadlessRunner runner;
};

}  // namespace hemloft::testing

// A store that can be read but not written: the game plays on with the saved progress and tells
// the player once, on screen and in the log, that nothing is being saved.

#include "game/services/save_warning.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/prefs.h"
#include "game/flow/game_manager.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

using namespace engine;

namespace {

// Runs the game scene on key-value stores in a temporary folder, one read-only and one writable,
// and looks for the save warning on screen. Each test points Prefs at its own store before loading
// the scene and back at the fixture's store before the local one is destroyed.
class SaveWarningTest : public hemloft::testing::GameSceneFixture {};

TEST_F(SaveWarningTest, ReadOnlyStoreIsPlayedAndTheWarningShowsOnce) {
  hemloft::testing::TempDir dir("content");
  {
    // The inner scope closes this store before the file's permissions change; level 4 is the
    // progress the read-only store must give back.
    KeyValueStore first(dir.path());
    first.SetInt("level", 4);
  }
  ASSERT_TRUE(hemloft::testing::ShareWithUnprivileged(dir.path()));
  std::filesystem::permissions(dir.path() / KeyValueStore::kFileName,
                               std::filesystem::perms::owner_read |
                                   std::filesystem::perms::group_read |
                                   std::filesystem::perms::others_read);
  // Permission bits do not hold back a root user, hence the unprivileged run. Failed checks are
  // gathered in one string, so a single run reports them together.
  const std::string problems = hemloft::testing::RunUnprivileged([&] {
    std::string wrong;
    game::SaveWarning::ResetForTesting();
    LogCapture cap;
    KeyValueStore readOnly(dir.path());
    if (!readOnly.readOnly()) return std::string("the store is not read-only");
    Prefs::Use(&readOnly);
    auto warningUp = [] {
      GameObject* w = GameObject::Find("SaveWarningCanvas/SaveWarning");
      return w && w->activeInHierarchy();
    };
    runner.engine().LoadSceneNow(1);
    runner.Step(3);
    if (!warningUp()) wrong += "no warning on screen; ";
    if (!cap.Contains(game::SaveWarning::kText)) wrong += "no warning in the log; ";
    if (!cap.Contains("read-only")) wrong += "the store did not log it; ";
    auto* gm = game::GameManager::instance.get();
    if (!gm || gm->currentLevelIndex != 4) wrong += "the saved day was not played; ";
    // Seven seconds are enough for the warning to go. The second load comes without a reset, so it
    // must stay hidden.
    runner.RunFor(7.0f);
    if (warningUp()) wrong += "the warning stays; ";
    runner.engine().LoadSceneNow(1);
    runner.Step(3);
    if (warningUp()) wrong += "shown a second time; ";
    Prefs::Use(&store);
    return wrong;
  });
  EXPECT_EQ(problems, "");
}

TEST_F(SaveWarningTest, WritableStoreShowsNoWarning) {
  game::SaveWarning::ResetForTesting();
  hemloft::testing::TempDir dir("content");
  KeyValueStore writable(dir.path());
  Prefs::Use(&writable);
  runner.engine().LoadSceneNow(1);
  runner.Step(3);
  GameObject* w = GameObject::Find("SaveWarningCanvas/SaveWarning");
  EXPECT_TRUE(w == nullptr || !w->activeInHierarchy());
  Prefs::Use(&store);
}

}  // namespace

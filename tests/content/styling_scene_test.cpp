// The room and the styling sub-steps through the real game scene, with the pointer.

#include <gtest/gtest.h>

#include "engine/core/objects.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/steps_manager.h"
#include "game/styling/customize_step.h"
#include "game/thriftshop/intro.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;
using hemloft::testing::ScreenCentreOf;

namespace {

// The save has to be written before the scene is loaded, because the tests rely on the loaded
// scene showing the saved values. Service replies, such as the end of an ad, take effect when the
// test calls services.DeliverAll(), so each test can check the state before and after one.
class StylingSceneTest : public hemloft::testing::GameSceneFixture {
 protected:
  game::UpgradeManager& um() { return *game::UpgradeManager::instance; }

  // Looks the intro up afresh on each call, so it can be polled from the first frame: it is false
  // while no intro exists and while the intro takes no clicks yet.
  bool ThriftReady() {
    auto* intro = FindObjectOfType<game::NewIntro>();
    return intro && intro->canClick;
  }

  // Matches by identity against the level's own list, so any kind of step counts if the level
  // lists it. No step or no level yet gives false.
  static bool IsHandsOn(game::Step* step) {
    game::LevelManager* level = game::LevelManager::instance.get();
    if (!step || !level) return false;
    for (const auto& h : level->handsOn)
      if (h.step.get() == step) return true;
    return false;
  }

  // Plays the thrift shop, the intro and the hands-on steps until the first styling step is up.
  game::CustomizeStep* PlayToStyling() {
    // The cap turns a flow that stalls into a reported failure instead of an endless loop. The
    // managers are fetched again each frame and may still be null in the early ones.
    for (int i = 0; i < 6000; ++i) {
      services.DeliverAll();
      game::StepsManager* steps = game::StepsManager::instance.get();
      game::Step* step = steps ? steps->GetCurrentStep() : nullptr;
      // Checked before any input of this frame, so the step is handed back before this loop taps
      // anything on it.
      if (auto* styling = dynamic_cast<game::CustomizeStep*>(step)) return styling;
      game::GameManager* gm = game::GameManager::instance.get();
      // PlayThriftShop stands first in the condition, so it runs every frame, and a true result
      // leaves the frame to the shop. Otherwise the branches below act only on frames 0, 40, 80
      // and so on, which gives one tap 40 frames to take effect before the next.
      if (hemloft::testing::PlayThriftShop(runner) || i % 40 != 0) {
      } else if (gm && gm->avatarPanel && gm->avatarPanel->activeInHierarchy()) {
        runner.Tap(ScreenCentreOf(*GameObject::Find("Close")));  // day 1 offers the character choice
      } else if (auto* intro = dynamic_cast<game::Intro*>(step); intro && intro->canClick && intro->nextButton) {
        runner.Tap(ScreenCentreOf(*intro->nextButton));
      } else if (IsHandsOn(step)) {
        // steps cannot be null here: step came from it, and IsHandsOn rejects a null step.
        steps->NextStep();  // the hands-on steps are played by their own scene tests
      }
      runner.Step();
    }
    // Read again because the loop's variables are gone and its last frame may have changed the
    // step.
    game::StepsManager* steps = game::StepsManager::instance.get();
    game::Step* step = steps ? steps->GetCurrentStep() : nullptr;
    auto* intro = dynamic_cast<game::Intro*>(step);
    // canClick prints as 0 or 1, and as -1 when the current step is not an Intro.
    ADD_FAILURE() << "stuck at " << (step ? step->gameObject().name : "no step") << " canClick "
                  << (intro ? intro->canClick : -1) << " gm.intro " << game::GameManager::instance->intro;
    // The failure above does not end the test, so callers must check for null before they use the
    // step.
    return nullptr;
  }

  // The index is the child's place in the group, counted from 0, and is also the number saved for
  // the choice. A failed ASSERT leaves only this helper, and the calling test runs on.
  void TapOption(GameObject* group, int index) {
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->activeInHierarchy());
    runner.Tap(ScreenCentreOf(group->transform().GetChild(index).gameObject()));
  }
  std::string Worn(GameObject& garment) {
    return garment.GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name;
  }
  // A player past the first launch, with `balance` saved.
  void SavedBalance(int balance) {
    // Marks the starting grant as already given, so the scene keeps the balance set below instead
    // of granting 1,000.
    store.SetInt(game::keys::firstGive, 1);
    for (auto key : {game::keys::floorLevel, game::keys::wallLevel, game::keys::decorLevel}) store.SetInt(key, 0);
    store.SetInt(game::keys::balance, balance);
  }
};

TEST_F(StylingSceneTest, TheFirstLaunchStoresTheRoomKeysAndShowsTheGrantedBalance) {
  runner.engine().LoadSceneNow(1);
  runner.Step();
  // The default of -1 tells a key that was never stored from one stored as 0.
  for (auto key : {game::keys::floorLevel, game::keys::wallLevel, game::keys::decorLevel})
    EXPECT_EQ(store.GetInt(key, -1), 0) << key;
  EXPECT_EQ(store.GetInt(game::keys::balance, -1), 1000);
  EXPECT_EQ(um().balance, 1000);  // re-read after the grant
  EXPECT_EQ(um().balancetext->text, "1,000");
  EXPECT_EQ(game::GameManager::instance->balanceText->text, "1,000");
  EXPECT_FALSE(um().upgradeEnvironment->activeSelf());
}

TEST_F(StylingSceneTest, TheRoomSellsAnUpgradeAndOffersTheUnaffordableOneForAnAd) {
  SavedBalance(10000);
  runner.engine().LoadSceneNow(1);
  ASSERT_TRUE(runner.StepUntil([&] { return ThriftReady(); }, 600));
  runner.Tap(ScreenCentreOf(*GameObject::Find("RoomButton")));
  runner.Step(5);
  ASSERT_TRUE(um().isRoomOpen());
  EXPECT_TRUE(um().upgradeUIPanel->activeInHierarchy());
  EXPECT_TRUE(um().upgradeEnvironment->activeSelf());
  EXPECT_EQ(um().menuUpgradeCam->priority, 11);

  // The first floor upgrade costs 6,000, so 10,000 saved leaves 4,000.
  runner.Tap(ScreenCentreOf(um().floorBuyButton->gameObject()));
  EXPECT_EQ(store.GetInt(game::keys::floorLevel, -1), 1);
  EXPECT_EQ(store.GetInt(game::keys::balance, -1), 4000);
  EXPECT_EQ(um().balancetext->text, "4,000");
  EXPECT_EQ(um().floorRenderer->sharedMaterial()->name, "FloorParquet");
  EXPECT_EQ(um().floorLevelHeader->text, "Level 1");

  // 4,000 does not buy the wall (5,000): its tag is a free offer behind a rewarded video.
  EXPECT_EQ(um().price3->transform().GetChild(0).GetComponent<Text>()->text, "FREE");
  runner.Tap(ScreenCentreOf(um().wallBuyButton->gameObject()));
  ASSERT_EQ(services.CallsOf("ShowRewardedAd").size(), 1u);
  // Delivers the ad's outcome, which raises the wall level; the balance stays at 4,000 because
  // nothing is charged.
  services.DeliverAll();
  EXPECT_EQ(store.GetInt(game::keys::wallLevel, -1), 1);
  EXPECT_EQ(store.GetInt(game::keys::balance, -1), 4000);

  runner.Tap(ScreenCentreOf(um().upgradeUIPanel->transform().Find("Back")->gameObject()));
  runner.Step(5);
  EXPECT_FALSE(um().isRoomOpen());
  EXPECT_FALSE(um().upgradeEnvironment->activeSelf());
  EXPECT_TRUE(game::GameManager::instance->gameObject().activeSelf());
  EXPECT_LT(um().menuUpgradeCam->priority, 10);
}

TEST_F(StylingSceneTest, AStylingStepIsPlayedThroughItsPanelsWithThePointer) {
  SavedBalance(3000);
  runner.engine().LoadSceneNow(1);
  game::CustomizeStep* step = PlayToStyling();
  ASSERT_NE(step, nullptr);
  ASSERT_EQ(step->gameObject().name, "TopCustomize");
  ASSERT_TRUE(runner.StepUntil([&] { return step->topTex && step->topTex->activeInHierarchy(); }, 200));
  // The transition a finished hands-on step shows takes the taps until it is gone.
  ASSERT_TRUE(runner.StepUntil([] { return !GameObject::Find("Transition"); }, 400));
  GameObject& garment = step->targetModel->gameObject();

  TapOption(step->topTex.get(), 1);  // denim, free
  EXPECT_EQ(Worn(garment), "Denim");
  // Checked before any delivery: a free option is saved by the tap itself.
  EXPECT_EQ(store.GetInt(game::keys::TopNum, -1), 1);
  services.DeliverAll();
  TapOption(step->topCol.get(), 3);
  EXPECT_EQ(store.GetInt(game::keys::TopColor, -1), 3);
  services.DeliverAll();

  // Option 4 costs 2,000 of the 3,000 saved: nothing until the purchase after the interstitial.
  auto* lock = step->topTex->transform().GetChild(4).GetComponent<game::ItemLockedState>();
  ASSERT_TRUE(lock->LockedState());
  // The tag shortens thousands, so 2,000 reads "2K".
  EXPECT_EQ(lock->costText->text, "2K");
  TapOption(step->topTex.get(), 4);
  // The tap alone leaves denim, option 1, as the saved choice.
  EXPECT_EQ(store.GetInt(game::keys::TopNum, -1), 1);
  services.DeliverAll();
  // 3,000 less the price of 2,000; the same delivery also saves option 4 and removes its lock.
  EXPECT_EQ(store.GetInt(game::keys::balance, -1), 1000);
  EXPECT_EQ(store.GetInt(game::keys::TopNum, -1), 4);
  EXPECT_FALSE(lock->lockedObj->activeSelf());

  // Done ends the step after its interstitial.
  Transform* done = step->topTex->transform().parent();
  while (done && !done->Find("Done")) done = done->parent();
  // The climb stops at the nearest ancestor with a "Done" child, or at null past the root.
  ASSERT_NE(done, nullptr);
  runner.Tap(ScreenCentreOf(done->Find("Done")->gameObject()));
  services.DeliverAll();
  // One frame after the delivery lets the change of step take effect before it is read.
  runner.Step();
  EXPECT_EQ(game::StepsManager::instance->GetCurrentStep()->gameObject().name, "BottomCustomize");
}

}  // namespace

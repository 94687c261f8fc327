/*
 * Exercises the photo step, its swaying camera and its touch hint without a window. Choosing a
 * pose or backdrop goes through recorded publisher calls, whose continuations stay pending until
 * DeliverAll, so a test can look at the state before and after an ad. The shared scene fixture
 * supplies the store, the services and the game manager, while the build function here adds the
 * registry, the green screen and the step itself. The two plain tests at the end need none of that
 * and run on a bare headless runner.
 */
#include "game/social/photo_mode.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/unlockable_items.h"
#include "game/flow/saved_keys.h"
#include "game/social/photo_click.h"
#include "social_scene.h"

using namespace engine;
using namespace game;

namespace {

// Backdrops: 0 free, 1 bought for 100, 2 rewarded. The green screen's second child shows the
// backdrop.
class PhotoModeTest : public hemloft::testing::SocialScene {
 protected:
  void SetUp() override {
    SocialScene::SetUp();
    // Runs inside Load, after the base scene has created the game manager, so gm() is already
    // valid here. It must be assigned before Load, or the scene comes up without the step and
    // photo stays empty.
    build = [this] {
      auto& registry = GameObject::Create("Registry").AddComponent<UnlockableItems>();
      // The lock and reward lists are read together by index: backdrop 1 is locked but not
      // rewarded, so its cost of 100 applies, while backdrop 2 is locked and rewarded, so an ad
      // opens it.
      registry.itemList.backdropListLocked = {false, true, true};
      registry.itemRewardedAds.backDropRewardedLocked = {false, false, true};
      registry.itemList.poseListLocked = {false, false, false};
      registry.itemRewardedAds.poseRewardedLocked = {false, false, false};
      registry.backdropCostList = {0, 100, 0};
      registry.poseCostList = {0, 0, 0};
      registry.notEnoughMoney = Template{"NotEnoughMoney", [](GameObject&) {}};
      GameObject& screen = GameObject::Create("GreenScreen");
      GameObject::Create("Frame", &screen.transform());
      GameObject::Create("Backdrop", &screen.transform()).AddComponent<MeshRenderer>();
      gm().greenScreen = screen;
      GameObject& step = GameObject::Create("PhotoMode");
      auto& p = step.AddComponent<PhotoMode>();
      for (int i = 0; i < 3; ++i) p.backdropMaterials.push_back(Material::Create(shaders::kUnlit, "B" + std::to_string(i)));
      p.poseTriggerNames = {"pose0", "pose1", "pose2"};
      GameObject& model = GameObject::Create("Model");
      p.modelAnim = GameObject::Create("Body", &model.transform()).AddComponent<Animator>();
      for (const char* panel : {"Poses", "Backdrops"}) {
        GameObject& row = GameObject::Create(panel, &step.transform());
        for (int i = 0; i < 3; ++i) {
          GameObject& item = GameObject::Create("Item", &row.transform());
          GameObject::Create("Highlight", &item.transform());
          GameObject::Create("Cost", &GameObject::Create("Badge", &GameObject::Create("Lock", &item.transform()).transform()).transform())
              .AddComponent<Text>();
          auto& state = item.AddComponent<ItemLockedState>();
          state.isThisPoseOrBackdrop = true;
          state.isThisPose = std::string(panel) == "Poses";
        }
        (std::string(panel) == "Poses" ? p.pose : p.backdrop) = row.transform();
      }
      p.noAdsCanvas = Template{"NoAdsCanvas", [](GameObject&) {}};
      photo = p;
    };
    // The order matters: Load fills photo, OnStepStart then starts the step on it, and the
    // services are cleared last so that call counts in the tests begin at zero.
    Load();
    photo->OnStepStart();
    services.Clear();
  }
  Material* shown() {
    // Child 1 is the backdrop because the frame was created before it. The raw pointer is compared
    // with the entries of backdropMaterials, so a copied material would not match.
    return gm().greenScreen->transform().GetChild(1).GetComponent<MeshRenderer>()->sharedMaterial().get();
  }
  Material* backdrop(int i) { return photo->backdropMaterials[size_t(i)].get(); }
  int NoAdsPanels() {
    int n = 0;
    for (int i = 0; i < photo->transform().childCount(); ++i) n += photo->transform().GetChild(i).gameObject().name == "NoAdsCanvas";
    return n;
  }
  Ref<PhotoMode> photo;
};

TEST_F(PhotoModeTest, ABoughtBackdropShowsAtOnceAndIsPaidAfterTheInterstitial) {
  store.SetInt(keys::balance, 150);
  photo->SetBackdrop(1);
  EXPECT_EQ(shown(), backdrop(1)) << "previewed at once";
  EXPECT_EQ(services.CallsOf("ShowInterstitial").at(0).name, "ChangeBackdrop");
  // The interstitial has been requested but not delivered, so the preview is already up while
  // nothing is paid. Delivery then takes the cost: 150 - 100 = 50.
  EXPECT_EQ(store.GetInt(keys::balance), 150);
  services.DeliverAll();
  EXPECT_EQ(store.GetInt(keys::balance), 50);
  EXPECT_FALSE(photo->Item(false, 1)->LockedState());
  EXPECT_FALSE(UnlockableItems::instance->itemList.backdropListLocked[1]);
  EXPECT_EQ(shown(), backdrop(1));
}

TEST_F(PhotoModeTest, ARefusedPaymentLeavesThePreviewAndTheLock) {
  // A balance of 20 is below the cost of 100, so delivery takes nothing and opens nothing, yet the
  // preview stays on the green screen.
  store.SetInt(keys::balance, 20);
  photo->SetBackdrop(1);
  services.DeliverAll();
  EXPECT_EQ(store.GetInt(keys::balance), 20);
  EXPECT_TRUE(photo->Item(false, 1)->LockedState());
  EXPECT_EQ(shown(), backdrop(1));
}

TEST_F(PhotoModeTest, AFreeItemStillTakesTheInterstitial) {
  photo->SetPose(1);
  // Asserted rather than expected, because the next line indexes the first call.
  ASSERT_EQ(services.CallsOf("ShowInterstitial").size(), 1u);
  EXPECT_EQ(services.CallsOf("ShowInterstitial")[0].name, "ChangePose");
  EXPECT_TRUE(photo->modelAnim->WasTriggered("pose1"));
  EXPECT_EQ(photo->currentPose, 1);
}

TEST_F(PhotoModeTest, WithChangingSetALockedItemIsAppliedWithoutChecks) {
  // The flag covers a single choice: SetBackdrop skips the lock and the ad for backdrop 2, which
  // normally needs one, and clears the flag again.
  gm().isChanging = true;
  photo->SetBackdrop(2);
  EXPECT_EQ(shown(), backdrop(2));
  EXPECT_TRUE(services.calls().empty());
  EXPECT_FALSE(gm().isChanging);
}

TEST_F(PhotoModeTest, ARewardedBackdropWithoutAnAdShowsTheNoAdsPanelAndKeepsTheBackdrop) {
  services.rewardedReady = false;
  photo->SetBackdrop(2);
  EXPECT_EQ(NoAdsPanels(), 1);
  // Unlike the bought backdrop, a rewarded one is not previewed: backdrop 0 is still showing after
  // the refusal.
  EXPECT_EQ(shown(), backdrop(0));
}

TEST_F(PhotoModeTest, AWatchedAdUnlocksTheRewardedBackdrop) {
  photo->SetBackdrop(2);
  EXPECT_EQ(services.CallsOf("ShowRewardedAd").at(0).name, "BackdropSelection");
  services.DeliverAll();
  EXPECT_FALSE(UnlockableItems::instance->itemList.backdropListLocked[2]);
  EXPECT_EQ(shown(), backdrop(2));
}

TEST_F(PhotoModeTest, FinishingWaitsForTheInterstitial) {
  photo->NextStep();
  EXPECT_EQ(services.CallsOf("ShowInterstitial").at(0).name, "FinishPhoto");
}

TEST(CameraRotate, SwaysAndIsDraggedWithinItsLimits) {
  HeadlessRunner runner;
  GameObject& reference = GameObject::Create("Reference");
  auto& cam = GameObject::Create("Camera").AddComponent<CameraRotate>();
  cam.target = reference.transform();
  cam.limit_x = -20.0f;
  cam.limit_y = 20.0f;
  cam.angle = 400.0f;
  cam.speed = 2.0f;
  runner.Step();
  cam.Setup();
  // The camera does not take part straight after Setup; it has to be enabled within 1.1 seconds,
  // or the sampling below would measure nothing.
  runner.RunFor(1.1f);
  ASSERT_TRUE(cam.enable);
  // Both extremes start at 0, so the sway has to reach each side by itself. Exact equality with
  // -20 and 20 afterwards shows that the angle is held at the limits and does not overshoot.
  float lo = 0, hi = 0;
  for (int i = 0; i < 600; ++i) {
    runner.Step();
    lo = std::min(lo, cam.currentAngle);
    hi = std::max(hi, cam.currentAngle);
  }
  EXPECT_FLOAT_EQ(lo, -20.0f);
  EXPECT_FLOAT_EQ(hi, 20.0f);
  runner.Press({100, 500});
  // The pointer moves 30 pixels a frame, from x = 100 to 1870, far more than is needed to reach
  // the limit. Checking in each frame catches a brief overshoot that the final value would hide.
  for (int i = 0; i < 60; ++i) {
    runner.MoveTo({100.0f + 30.0f * i, 500});
    runner.Step();
    EXPECT_LE(cam.currentAngle, 20.0f);
  }
  EXPECT_FLOAT_EQ(cam.currentAngle, 20.0f) << "dragging right turns to the limit and stops";
  runner.Release();
}

TEST(PhotoClick, HidesItsOverlayOnTheFirstPress) {
  HeadlessRunner runner;
  GameObject& overlay = GameObject::Create("Hint");
  GameObject::Create("Click").AddComponent<PhotoClick>().parent = overlay;
  // A few frames without input come first, to show that the press hides the overlay and not the
  // passing of time.
  runner.Step(3);
  EXPECT_TRUE(overlay.activeSelf());
  runner.Tap({10, 10});
  EXPECT_FALSE(overlay.activeSelf());
}

}  // namespace

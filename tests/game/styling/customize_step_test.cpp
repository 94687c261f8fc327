/*
 * Tests the styling step, in which a player picks textures, colours and shoes for a model. A
 * choice can pass through a lock check, a payment or an ad before it is worn and saved, and the
 * tests look at the garment, the store and the recorded publisher calls on both sides of
 * DeliverAll. The fixture builds a complete small scene, and Enter puts the step into a category
 * before choices are made. The last test covers the single-garment variant, which treats locked
 * colours differently and has its own setup.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/virtual_camera.h"
#include "engine/storage/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "game/character/auto_toggle.h"
#include "game/economy/checkmark.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/unlockable_items.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/steps_manager.h"
#include "game/styling/customize_step.h"
#include "game/styling/single_garment_customize.h"
#include "publisher/recording_services.h"

using namespace engine;
using namespace game;

namespace {

// One styling step on a model with a top garment and three pairs of shoes. Textures: 0 free,
// 1 free, 2 sold for 50, 3 opened by an ad. Colours: 0 free, 1 sold for 50, 2 free. Shoes:
// 0 free, 1 free, 2 sold for 50, 3 opened by an ad.
class CustomizeStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    // The store and the services are put in place before the scene loads, since Build creates
    // components that may use them as they start. The balance begins at 0, so a test that needs
    // money has to set it.
    Prefs::Use(&store);
    publisher::Services::Use(&services);
    store.SetInt(keys::floorLevel, 0);
    store.SetInt(keys::balance, 0);
    SceneManager::RegisterScene(1, "Styling", [this] { Build(); });
    runner.engine().LoadSceneNow(1);
    runner.Step();
  }
  void TearDown() override {
    SceneManager::ClearRegistry();
    publisher::Services::Use(nullptr);
    Prefs::Use(nullptr);
    SetLogEcho(true);
  }

  static GameObject& Child(const std::string& name, GameObject& parent) {
    return GameObject::Create(name, &parent.transform());
  }

  // Panel root (tick keeper) -> card -> scroll -> group of `n` option buttons.
  GameObject& Group(const std::string& name, GameObject& sheet, int n, CustomizeStates state, bool garment, bool colour) {
    GameObject& root = Child(name, sheet);
    root.AddComponent<Checkmark>();
    GameObject& group = Child("Group", Child("Scroll", Child("Card", root)));
    for (int i = 0; i < n; ++i) {
      // Options are created in index order, so the child position of an option is also its index
      // in the lock, cost and material lists.
      GameObject& item = Child("Option" + std::to_string(i), group);
      Child("Tick", Child("Frame", item));
      GameObject& badge = Child("Badge", Child("Lock", item));
      badge.AddComponent<UIImage>();
      Child("Cost", badge).AddComponent<Text>();
      Child("Coin", badge);
      item.AddComponent<Toggle>();
      auto& lock = item.AddComponent<ItemLockedState>();
      lock.state = state;
      lock.isThisTopBottomOrDress = garment;
      lock.isThisColor = colour;
    }
    return group;
  }

  static std::shared_ptr<Material> Named(const std::string& name) { return Material::Create(shaders::kLit, name); }

  // Runs when the scene loads and fills the fixture's raw pointers, which are valid only while
  // that scene lives. It appends to shoes without clearing it, so it is meant to run once per
  // test.
  void Build() {
    gm = &GameObject::Create("GameManager").AddComponent<GameManager>();
    auto& registry = GameObject::Create("UnlockableItems").AddComponent<UnlockableItems>();
    // Option 2 is locked but not rewarded, so it is sold; option 3 is both, so an ad opens it. The
    // chained assignment gives tops, bottoms and dresses the same locks, but a cost list is set
    // just for tops.
    registry.itemList.topTextureListLocked = registry.itemList.bottomTextureListLocked =
        registry.itemList.dressTextureListLocked = {false, false, true, true};
    registry.itemRewardedAds.topTexRewardedLocked = registry.itemRewardedAds.botTexRewardedLocked =
        registry.itemRewardedAds.dresTexRewardedLocked = {false, false, false, true};
    registry.topTextureCostList = {0, 0, 50, 0};
    registry.itemList.topColorListLocked = {false, true, false};
    registry.itemRewardedAds.topColRewardedLocked = {false, false, false};
    registry.topColorCostList = {0, 50, 0};
    registry.itemList.shoeListLocked = {false, false, true, true};
    registry.itemRewardedAds.shoeRewardedLocked = {false, false, false, true};
    registry.shoeCostList = {0, 0, 50, 0};
    registry.notEnoughMoney = Template{"NotEnoughMoney", [](GameObject&) {}};
    GameObject::Create("UpgradeManager").AddComponent<UpgradeManager>();
    steps = &GameObject::Create("Sequencer").AddComponent<StepsManager>();

    GameObject& model = GameObject::Create("Model");
    GameObject& top = Child("Top", model);
    // This name is not among the listed materials, so Worn() can tell the original garment from a
    // chosen texture.
    top.AddComponent<SkinnedMeshRenderer>().SetSharedMaterial(Named("Denim_Blue"));
    garment = &top;
    for (int i = 0; i < 4; ++i) shoes.push_back(&Child("Shoe" + std::to_string(i), model));

    GameObject& object = GameObject::Create("TopCustomize");
    step = &object.AddComponent<CustomizeStep>();
    step->charModel = model.transform();
    // Slot 0 is left null on purpose: entering a category fills it with a copy of the garment's
    // own material, which makes option 0 the original look.
    step->materialList = {nullptr, Named("Cotton"), Named("Silk"), Named("Glitter")};
    for (Color c : {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)})
      step->colorTextures.push_back(Texture2D::Solid(4, 4, c));
    // Both lists hold the same textures, so a colour index gives the same texture whether or not
    // the glitter material is worn.
    step->glitterColorTextures = step->colorTextures;
    for (GameObject* s : shoes) step->shoeList.emplace_back(s);
    step->noAdsCanvas = Template{"NoAds", [](GameObject&) {}};
    for (int i = 0; i < 9; ++i) {
      auto& cam = GameObject::Create("Camera" + std::to_string(i)).AddComponent<VirtualCamera>();
      step->cameraList.emplace_back(cam);
    }

    GameObject& bar = GameObject::Create("TopBar");
    step->customizeTopBarUI = bar.transform();
    GameObject& next = GameObject::Create("Next");
    step->nextStepButton = next.transform();
    topSheet = &GameObject::Create("TopSheet");
    shoeSheet = &GameObject::Create("ShoeSheet");
    step->topTex = Group("Textures", *topSheet, 4, CustomizeStates::topState, true, false);
    step->topCol = Group("Colours", *topSheet, 3, CustomizeStates::topState, true, true);
    step->shoe = Group("Shoes", *shoeSheet, 4, CustomizeStates::shoeState, false, false);
    auto& restoreTop = step->topTex->AddComponent<AutoToggle>();
    restoreTop.clothing = ClotheType::top;
    // Linked after both groups exist, so that restoring the texture toggles can reach the colour
    // toggles as well.
    restoreTop.colorObject = step->topCol;
    step->shoe->AddComponent<AutoToggle>().clothing = ClotheType::shoe;
    // Hidden only after everything inside them is built, so a sheet found showing in a test was
    // opened by the step.
    topSheet->SetActive(false);
    shoeSheet->SetActive(false);

    topTag = &Child("TopButton", bar).AddComponent<CustomStateTag>();
    topTag->thisState = int(CustomizeStates::topState);
    topTag->optionsSelector = *topSheet;
    topTag->modelTarget = top.transform();
    shoeTag = &Child("ShoeButton", bar).AddComponent<CustomStateTag>();
    shoeTag->thisState = int(CustomizeStates::shoeState);
    shoeTag->optionsSelector = *shoeSheet;
  }

  // The sequencer is not driven here, so its current step is set by hand before the category
  // changes. The frame afterwards lets newly shown components run.
  void Enter(CustomStateTag& tag) {
    steps->currentStep = *step;
    step->ChangeState(tag);
    runner.Step();
  }
  // Compares by name, because the material loaded on entry is a copy that keeps the name of the
  // original but not its address.
  std::string Worn() { return garment->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name; }
  // Counts requests made, not ads finished: a call is recorded at once, while its continuation
  // waits for DeliverAll.
  int Requests(const std::string& op, const std::string& location) {
    int n = 0;
    for (const auto& c : services.CallsOf(op)) n += c.name == location;
    return n;
  }
  // The panel is spawned as a child of the step and carries the template's name, which is how it
  // is recognised.
  int NoAdsPanels() {
    int n = 0;
    for (int i = 0; i < step->transform().childCount(); ++i) n += step->transform().GetChild(i).gameObject().name == "NoAds";
    return n;
  }
  std::vector<bool> ShoesShown() {
    std::vector<bool> out;
    for (GameObject* s : shoes) out.push_back(s->activeSelf());
    return out;
  }

  KeyValueStore store;
  publisher::RecordingServices services;
  HeadlessRunner runner;
  GameManager* gm = nullptr;
  StepsManager* steps = nullptr;
  CustomizeStep* step = nullptr;
  GameObject* garment = nullptr;
  std::vector<GameObject*> shoes;
  GameObject *topSheet = nullptr, *shoeSheet = nullptr;
  CustomStateTag *topTag = nullptr, *shoeTag = nullptr;
};

TEST_F(CustomizeStepTest, EachCategoryShowsItsOwnPanelAndCamera) {
  Enter(*topTag);
  EXPECT_TRUE(topSheet->activeSelf());
  EXPECT_FALSE(shoeSheet->activeSelf());
  // The active camera is raised to 11 and the one left behind returns to 10, so the highest
  // priority picks the view. Tops use camera 1, shoes camera 5, and the selection view camera 0.
  EXPECT_EQ(step->cameraList[1]->priority, 11);
  EXPECT_FALSE(step->customizeTopBarUI->gameObject().activeSelf());
  Enter(*shoeTag);
  EXPECT_FALSE(topSheet->activeSelf());
  EXPECT_TRUE(shoeSheet->activeSelf());
  EXPECT_EQ(step->cameraList[5]->priority, 11);
  EXPECT_EQ(step->cameraList[1]->priority, 10);
  step->SelectionStateChange(true);
  EXPECT_EQ(step->currentState, 0);
  EXPECT_FALSE(shoeSheet->activeSelf());
  EXPECT_EQ(step->cameraList[0]->priority, 11);
  EXPECT_TRUE(step->nextStepButton->gameObject().activeSelf());
}

TEST_F(CustomizeStepTest, EnteringAStateLoadsACopyOfTheGarmentsMaterialOnce) {
  auto shared = garment->GetComponent<SkinnedMeshRenderer>()->sharedMaterial();
  Enter(*topTag);
  ASSERT_NE(step->materialList[0], nullptr);
  EXPECT_NE(step->materialList[0], shared);  // the catalogue's material is never edited
  EXPECT_EQ(step->materialList[0]->name, "Denim_Blue");
  // Puts the list's own Cotton on the garment. If the next entry copied that into slot 0, the
  // original Denim_Blue would be lost and option 0 would no longer bring it back.
  step->ChangeMaterial(1);
  auto loaded = step->materialList[0];
  Enter(*topTag);
  EXPECT_EQ(step->materialList[0], loaded);  // the step's own material on the garment: kept
}

TEST_F(CustomizeStepTest, AFreeTextureIsAppliedSavedAndKeepsTheColour) {
  Enter(*topTag);
  // The colour comes first on purpose: changing the texture swaps the whole material, so colour 2
  // has to be put on the new one again. Nothing is delivered in this test, which shows that free
  // choices do not wait for the interstitial.
  step->ChangeColorTexture(2);
  step->ChangeMaterial(1);
  EXPECT_EQ(Worn(), "Cotton");
  EXPECT_EQ(store.GetInt(keys::TopNum, -1), 1);
  EXPECT_EQ(store.GetInt(keys::TopColor, -1), 2);
  EXPECT_EQ(garment->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->GetTexture("_BaseMap"), step->colorTextures[2]);
  EXPECT_EQ(Requests("ShowInterstitial", "ChangeMaterial"), 1);
  EXPECT_EQ(Requests("ShowInterstitial", "changeColor"), 1);  // the kept colour asks no second time
}

TEST_F(CustomizeStepTest, ALockedTextureIsNeitherAppliedNorSavedUntilPaidThenTheSecondCallAppliesIt) {
  Enter(*topTag);
  store.SetInt(keys::balance, 50);
  // The first call only requests the interstitial, because option 2 is locked. Delivery then takes
  // 50 - 50 = 0, opens the option and applies it. Reading the balance with a default of -1 keeps a
  // saved 0 apart from a missing key.
  step->ChangeMaterial(2);
  EXPECT_EQ(Worn(), "Denim_Blue");
  EXPECT_FALSE(store.HasKey(keys::TopNum));
  services.DeliverAll();  // the interstitial's continuation prompts the purchase
  EXPECT_EQ(store.GetInt(keys::balance, -1), 0);
  EXPECT_EQ(Worn(), "Silk");
  EXPECT_EQ(store.GetInt(keys::TopNum, -1), 2);
  EXPECT_FALSE(UnlockableItems::instance->IsLocked(UnlockGroup::topTexture, 2));
}

TEST_F(CustomizeStepTest, ALockedTextureTheBalanceCannotPayStaysOff) {
  Enter(*topTag);
  // One below the cost of 50, the largest balance that must still be refused.
  store.SetInt(keys::balance, 49);
  step->ChangeMaterial(2);
  services.DeliverAll();
  EXPECT_EQ(Worn(), "Denim_Blue");
  EXPECT_FALSE(store.HasKey(keys::TopNum));
  EXPECT_EQ(store.GetInt(keys::balance, -1), 49);
  EXPECT_TRUE(UnlockableItems::instance->IsLocked(UnlockGroup::topTexture, 2));
}

TEST_F(CustomizeStepTest, ARewardedTextureAppliesOnlyAfterTheWatchedAd) {
  Enter(*topTag);
  step->ChangeMaterial(3);
  EXPECT_EQ(Requests("ShowRewardedAd", "TextureSelection"), 1);
  EXPECT_EQ(Worn(), "Denim_Blue");
  services.DeliverAll();
  EXPECT_EQ(Worn(), "Glitter");
  EXPECT_TRUE(step->glitterState);
  EXPECT_EQ(store.GetInt(keys::TopNum, -1), 3);
  // Both flags have to go: the lock, so that the texture can be worn, and the reward mark, so that
  // the option no longer counts as one that needs an ad.
  EXPECT_FALSE(UnlockableItems::instance->IsLocked(UnlockGroup::topTexture, 3));
  EXPECT_FALSE(UnlockableItems::instance->IsRewardedItem(UnlockGroup::topTexture, 3));
}

TEST_F(CustomizeStepTest, WithoutAnAdTheRewardedOptionShowsTheNoAdsPanel) {
  services.rewardedReady = false;
  Enter(*shoeTag);
  step->ShoeChange(3);
  EXPECT_EQ(NoAdsPanels(), 1);
  // All four pairs are active because the scene creates them so and no choice has been applied; a
  // successful choice leaves just one showing.
  EXPECT_EQ(ShoesShown(), (std::vector<bool>{true, true, true, true}));  // untouched
  EXPECT_FALSE(store.HasKey(keys::ShoeNum));
}

TEST_F(CustomizeStepTest, ADirectColourTapAppliesAtOnceEvenWhenLocked) {
  Enter(*topTag);
  // Colours differ from textures here: the locked colour is worn and saved before any payment. The
  // balance is 0, so the later prompt cannot pay, and the lock stays even though the choice is
  // kept.
  step->ChangeColorTexture(1);
  EXPECT_EQ(store.GetInt(keys::TopColor, -1), 1);
  services.DeliverAll();  // the purchase prompt finds no money; the colour stays
  EXPECT_EQ(store.GetInt(keys::TopColor, -1), 1);
  EXPECT_TRUE(UnlockableItems::instance->IsLocked(UnlockGroup::topColor, 1));
}

TEST_F(CustomizeStepTest, RestoredOptionsSkipTheLockAndAdChecks) {
  Enter(*shoeTag);
  // Set by hand, as during the restoration of saved choices. An option that can be applied uses
  // the flag up, which is why it is set again before the locked one.
  gm->isChanging = true;
  step->ShoeChange(1);
  EXPECT_EQ(ShoesShown(), (std::vector<bool>{false, true, false, false}));
  EXPECT_FALSE(gm->isChanging);
  EXPECT_TRUE(services.CallsOf("ShowInterstitial").empty());
  gm->isChanging = true;
  step->ShoeChange(3);  // locked: neither shown nor prompted, and the restoration goes on
  EXPECT_EQ(ShoesShown(), (std::vector<bool>{false, true, false, false}));
  EXPECT_TRUE(gm->isChanging);
  EXPECT_TRUE(services.CallsOf("ShowRewardedAd").empty());
}

TEST_F(CustomizeStepTest, TheSavedChoicesAreWhatTheOutfitSwitcherShowsNextTime) {
  Enter(*topTag);
  step->ChangeMaterial(1);
  step->ChangeColorTexture(2);
  Enter(*shoeTag);
  step->ShoeChange(1);
  // Entering the shoe category hid the top sheet, so this is a real change from hidden to shown,
  // and the toggles are set again from the saved values.
  topSheet->SetActive(true);  // the panels show again (as on the next visit)
  // Reads the toggles in child order, so position i in the result is option i.
  auto on = [](GameObject* group) {
    std::vector<bool> out;
    for (int i = 0; i < group->transform().childCount(); ++i)
      out.push_back(group->transform().GetChild(i).GetComponent<Toggle>()->isOn);
    return out;
  };
  EXPECT_EQ(on(step->topTex.get()), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(on(step->topCol.get()), (std::vector<bool>{false, false, true}));
  // The shoe sheet is still showing, so it is hidden first; showing it again would otherwise
  // change nothing and the toggles would not be restored.
  shoeSheet->SetActive(false);
  shoeSheet->SetActive(true);
  EXPECT_EQ(on(step->shoe.get()), (std::vector<bool>{false, true, false, false}));
}

TEST_F(CustomizeStepTest, InTheShopTexturesApplyWithoutChecksAndTheFinishAsksNoAd) {
  // Set before entering, so the whole visit counts as a shop visit. Choices there are worn but not
  // saved, which leaves the player's own outfit untouched.
  gm->isShop = true;
  Enter(*topTag);
  step->ChangeMaterial(2);  // locked outside the shop
  EXPECT_EQ(Worn(), "Silk");
  EXPECT_FALSE(store.HasKey(keys::TopNum));
  EXPECT_EQ(Requests("ShowInterstitial", "ChangeMaterial"), 0);
  step->NextStepButton();
  step->nextStep();
  // The two finishing calls can ask under different names, so both counts are added and the sum
  // has to be zero.
  EXPECT_EQ(Requests("ShowInterstitial", "FinishCustomization") + Requests("ShowInterstitial", "NextCustomization"), 0);
}

TEST_F(CustomizeStepTest, ASecondFinishingTapWhileTheAdRunsIsIgnored) {
  Enter(*topTag);
  // The interstitial is never delivered, so the first tap stays pending through the other two. The
  // guard is shared: a tap through NextStepButton is dropped as well as a repeated nextStep.
  step->nextStep();
  step->nextStep();
  step->NextStepButton();
  EXPECT_EQ(services.CallsOf("ShowInterstitial").size(), 1u);
}

// The step is in the top category when the shoe is chosen. Saving depends on the current category,
// so the pair shows on the model but its key is never written.
TEST_F(CustomizeStepTest, AWornItemOutsideItsOwnStateShowsButSavesNothing) {
  Enter(*topTag);
  step->ShoeChange(1);
  EXPECT_EQ(ShoesShown(), (std::vector<bool>{false, true, false, false}));
  EXPECT_FALSE(store.HasKey(keys::ShoeNum));
}

}  // namespace

namespace {

// Uses no fixture and sets up the global store and services itself. The inner block makes the
// runner and its scene go away while both are still in place; they are withdrawn only afterwards.
TEST(SingleGarmentCustomizeTest, EndingTheStepPutsTheModelBackExactlyAndLockedColoursGoToTheTopPrompt) {
  SetLogEcho(false);
  KeyValueStore store;
  Prefs::Use(&store);
  publisher::RecordingServices services;
  publisher::Services::Use(&services);
  {
    HeadlessRunner runner;
    auto& registry = GameObject::Create("UnlockableItems").AddComponent<UnlockableItems>();
    registry.itemList.topColorListLocked = {false, true};
    GameObject& model = GameObject::Create("Model");
    // Starts turned by 30 degrees, so putting the model back to no rotation at all would not pass
    // for restoring it.
    model.transform().localRotation = QuatFromEuler({0, 30, 0});
    GameObject& top = GameObject::Create("Top", &model.transform());
    top.AddComponent<SkinnedMeshRenderer>().SetSharedMaterial(Material::Create(shaders::kLit, "Cotton"));
    auto& step = GameObject::Create("TopCustomize").AddComponent<TopCustomize>();
    step.charModel = model.transform();
    step.colorTextures = {Texture2D::Solid(2, 2, Color(1, 0, 0, 1)), Texture2D::Solid(2, 2, Color(0, 1, 0, 1))};
    auto& tag = GameObject::Create("TopButton").AddComponent<TopCustomStateTag>();
    tag.thisState = 1;
    tag.modelTarget = top.transform();
    const Quat start = model.transform().localRotation;
    step.OnStepStart();
    step.ChangeState(tag);
    // Here a locked colour is refused outright, unlike in the full styling step, where a direct
    // tap wears it at once. Colour 0 is free and replaces the base map straight away.
    step.ChangeColorTexture(1);  // locked: not applied
    EXPECT_EQ(top.GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name, "Cotton");
    EXPECT_NE(step.currentColorIndex, 1);
    step.ChangeColorTexture(0);
    EXPECT_EQ(top.GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->GetTexture("_BaseMap"), step.colorTextures[0]);
    step.RotateRight(true);
    runner.Step(20);  // turns whether or not the pointer is held
    EXPECT_GT(QuatAngle(model.transform().localRotation, start), 1.0f);
    step.OnStepEnd();
    // Compared exactly, without a tolerance: undoing the turn frame by frame could leave rounding
    // errors, while returning to the starting rotation leaves none.
    EXPECT_EQ(model.transform().localRotation, start);
    EXPECT_TRUE(services.CallsOf("ShowInterstitial").empty());
  }
  publisher::Services::Use(nullptr);
  Prefs::Use(nullptr);
  SetLogEcho(true);
}

}  // namespace

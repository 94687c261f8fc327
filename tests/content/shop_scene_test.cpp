// The shop through the real game scene, opened from the thrift shop and played with the pointer:
// tabs, try-ons, buying with money or a video, and what the next level offers afterwards.

#include <gtest/gtest.h>

#include <regex>

#include "content/ui/shop_ui.h"
#include "engine/anim/animator.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_image.h"
#include "game/economy/buy_button.h"
#include "game/economy/coin_text.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/item_purchase.h"
#include "game/economy/no_available_ads.h"
#include "game/economy/price_tag_random_num.h"
#include "game/economy/shop_canvas.h"
#include "game/economy/unlockable_items.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/steps_manager.h"
#include "game/styling/custom_state_tag.h"
#include "game/styling/customize_step.h"
#include "game/thriftshop/new_intro.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/param_names.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;
using hemloft::testing::ScreenCentreOf;

namespace {

// Plays the shop with pointer taps on the loaded game scene, then compares what the widgets show
// with the saved store, the item registry and the recorded service calls. The Tab values are
// indexes shared by the tab bar, the item sheets, the cameras and content::kShopTabNames, so their
// order has to match those lists. Each test calls OpenShop first, because the fixture's helpers
// dereference singletons that exist only once the scene, and for some the shop, is up. The
// parametrised suites reuse the same fixture for the level track and for split colour purchases.
enum Tab { hair, acc, shoe, waist, hip, fabric, colour, pose, backdrop };

class ShopSceneTest : public hemloft::testing::GameSceneFixture {
 protected:
  // Loads the game scene after a first day (no character choice over the thrift shop) with the
  // level track at `toUnlock`, and opens the shop with its button.
  game::ShopCanvas& OpenShop(int toUnlock = 3) {
    // Both keys go into the store before the load, so whatever the scene starts up already finds
    // them there.
    store.SetInt(std::string(game::keys::levelCount), 1);
    store.SetInt(std::string(game::keys::ToUnlock), toUnlock);
    runner.engine().LoadSceneNow(1);
    // The shop button is tapped only once the intro accepts clicks, within 900 steps. EXPECT is
    // used because gtest's ASSERT macros return without a value and compile only in void
    // functions; that is also why the button is tested for null before the tap.
    EXPECT_TRUE(runner.StepUntil([] {
      auto* intro = FindObjectOfType<game::NewIntro>();
      return intro && intro->canClick;
    }, 900));
    GameObject* button = GameObject::Find("ShopButton");
    EXPECT_NE(button, nullptr);
    if (button) runner.Tap(ScreenCentreOf(*button));
    runner.RunFor(1.5f);  // the camera glides to the first tab
    EXPECT_NE(game::ShopCanvas::instance.get(), nullptr);
    return *game::ShopCanvas::instance;
  }

  game::GameManager& gm() { return *game::GameManager::instance; }
  game::UnlockableItems& registry() { return *game::UnlockableItems::instance; }
  game::ShopCanvas& shop() { return *game::ShopCanvas::instance; }

  // Writes the saved balance directly, so the upgrade manager has to be synced afterwards or it
  // could go on with the figure it took earlier. Call it after OpenShop, since the manager's
  // instance is dereferenced.
  void SetBalance(int money) {
    Prefs::SetInt(game::keys::balance, money);
    game::UpgradeManager::instance->SyncLocalVariables();
  }
  int Balance() { return Prefs::GetInt(game::keys::balance, 0); }

  // Taps the tab, then lets 1.2 seconds of game time pass. Tests that depend on timing have to
  // count that wait as well as their own.
  void OpenTab(int tab) {
    runner.Tap(ScreenCentreOf(*shop().barSelection[size_t(tab)]));
    runner.RunFor(1.2f);
  }
  game::ItemPurchase& Items(int tab) { return *shop().itemPanel[size_t(tab)]->GetComponentInChildren<game::ItemPurchase>(true); }
  game::ItemLockedState& Item(int tab, int index) { return *Items(tab).Item(index); }
  // The tap goes to the item's place on the screen, so its tab has to be open first. One step
  // follows so that the choice has been handled when the caller looks.
  void TapItem(int tab, int index) {
    runner.Tap(ScreenCentreOf(Item(tab, index).gameObject()));
    runner.Step();
  }
  GameObject& BuyButton(int tab) { return *Items(tab).button; }
  GameObject& Owned(int tab) { return *Items(tab).ownedText; }
  // A single step is enough for a purchase with money to go through. A video purchase stays
  // pending until the test calls services.DeliverAll().
  void TapBuy(int tab) {
    runner.Tap(ScreenCentreOf(BuyButton(tab)));
    runner.Step();
  }
  // Counts the refusals on screen by their exact wording. One press can raise several, as the
  // colour tab does with a refusal for each kind of garment it could not pay for.
  int Notices() {
    int n = 0;
    for (Text* t : FindObjectsOfType<Text>())
      if (t->text == "Not enough money" && t->gameObject().activeInHierarchy()) ++n;
    return n;
  }
  // The tick is found by position, as the first child of the item's first child, so reordering the
  // item's children breaks this helper.
  GameObject* TickOf(int tab, int index) {
    Transform& item = Item(tab, index).transform();
    return &item.GetChild(0).GetChild(0).gameObject();
  }
};

TEST_F(ShopSceneTest, EachTabShowsItsOwnSheetCameraAndHighlight) {
  game::ShopCanvas& s = OpenShop();
  ASSERT_EQ(s.barSelection.size(), size_t(content::kShopTabCount));
  // The order jumps back and forth along the bar, so a tab is reached from both sides and not only
  // from its neighbour.
  for (int tab : {fabric, hair, backdrop, shoe, pose}) {
    SCOPED_TRACE(content::kShopTabNames[tab]);
    OpenTab(tab);
    EXPECT_EQ(s.CurrentTab(), tab);
    // The whole bar is checked after each change, which catches a sheet, camera or highlight left
    // on by the tab before.
    for (int i = 0; i < content::kShopTabCount; ++i) {
      EXPECT_EQ(s.itemPanel[size_t(i)]->activeSelf(), i == tab) << "sheet " << i;
      EXPECT_EQ(s.camera[size_t(i)]->activeSelf(), i == tab) << "camera " << i;
      EXPECT_EQ(s.barSelection[size_t(i)]->transform().GetChild(1).gameObject().activeSelf(), i == tab)
          << "highlight " << i;
    }
    // An active camera object is not enough: the view follows the virtual camera with the highest
    // priority, so that has to be the tab's own.
    EXPECT_EQ(VirtualCamera::HighestPriority(), s.camera[size_t(tab)]->GetComponent<VirtualCamera>());
  }
  // The backdrops stand the model in front of the photo screen; other tabs take it away.
  OpenTab(backdrop);
  EXPECT_TRUE(gm().greenScreen->activeSelf());
  EXPECT_FALSE(gm().menuEnvironment->activeSelf());
  OpenTab(hair);
  EXPECT_FALSE(gm().greenScreen->activeSelf());
  EXPECT_TRUE(gm().menuEnvironment->activeSelf());
}

// One position on the level track and the Tab indexes it keeps hidden. Where hair is hidden it
// must come first in the list, because the test looks only at hidden[0] to work out the opening
// tab.
struct UnlockCase {
  const char* name;
  int toUnlock;
  std::vector<int> hidden;
};
// gtest finds this overload by the argument's type and prints the case's name in a failure instead
// of its raw bytes.
void PrintTo(const UnlockCase& c, std::ostream* out) { *out << c.name; }

class ShopTabsByTrackTest : public ShopSceneTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(ShopTabsByTrackTest, TabsTheTrackHasNotOpenedAreHiddenAndTheFirstShownOneOpens) {
  game::ShopCanvas& s = OpenShop(GetParam().toUnlock);
  const std::vector<int>& hidden = GetParam().hidden;
  for (int i = 0; i < content::kShopTabCount; ++i) {
    const bool shouldHide = std::find(hidden.begin(), hidden.end(), i) != hidden.end();
    EXPECT_EQ(s.barSelection[size_t(i)]->activeSelf(), !shouldHide) << content::kShopTabNames[i];
  }
  EXPECT_TRUE(s.barSelection[hip]->activeSelf()) << "hip belts are always on sale";
  // Hair opens unless it is hidden; the accessories are then hidden too, so shoes are next.
  // "Nothing" has hidden[0] == hair and expects shoe, while "Hair" has hidden[0] == acc and still
  // expects hair.
  const int first = hidden.empty() || hidden[0] != hair ? hair : shoe;
  EXPECT_EQ(s.CurrentTab(), first);
}

// Each step up the track opens one more tab: hair at 1, accessories at 2, waist belts at 3. The
// value 7 lies beyond the last step and has to behave like 3.
INSTANTIATE_TEST_SUITE_P(Track, ShopTabsByTrackTest,
                         ::testing::Values(UnlockCase{"Nothing", 0, {hair, acc, waist}},
                                           UnlockCase{"Hair", 1, {acc, waist}},
                                           UnlockCase{"HairAndAccessories", 2, {waist}},
                                           UnlockCase{"Everything", 3, {}},
                                           UnlockCase{"PastTheEnd", 7, {}}),
                         [](const auto& info) { return hemloft::testing::TestName(info.param.name); });

TEST_F(ShopSceneTest, TheSecondToLastTabAlwaysBringsTheIdleBack) {
  game::ShopCanvas& s = OpenShop();
  Animator& model = *s.character;
  // Opening the shop may already have fired triggers, so the history is emptied and the counts
  // below start from zero.
  model.ClearHistory();
  OpenTab(hair);
  OpenTab(shoe);
  EXPECT_EQ(model.CountInHistory(AnimatorCallKind::SetTrigger, "goBackShopIdle"), 0);
  // Pose is index 7 of nine, the second to last. Tapping it while it is already open fires the
  // trigger again, hence two calls for two taps.
  OpenTab(pose);
  OpenTab(pose);
  EXPECT_EQ(model.CountInHistory(AnimatorCallKind::SetTrigger, "goBackShopIdle"), 2);
  // A pose tried on lets the next tab change bring the idle back, once it has been seen a while.
  TapItem(pose, 2);
  EXPECT_GE(model.CountInHistory(AnimatorCallKind::SetTrigger, "pose2"), 1);
  OpenTab(backdrop);
  EXPECT_EQ(model.CountInHistory(AnimatorCallKind::SetTrigger, "goBackShopIdle"), 2);
  // The backdrop tab was tapped one step after the pose, too soon, so the count stayed at 2. These
  // 4.2 seconds, on top of the 1.2 inside OpenTab, let the next tab change bring the third call.
  runner.RunFor(4.2f);
  OpenTab(hair);
  EXPECT_EQ(model.CountInHistory(AnimatorCallKind::SetTrigger, "goBackShopIdle"), 3);
}

TEST_F(ShopSceneTest, TryingOnDressesTheShopModelAndLeavesTheOutfitKeysAndMoneyAlone) {
  // A known value in every outfit key makes a stray write visible at the end. The check there
  // reads with a default of -1, so a deleted key would show up too.
  for (std::string_view key : game::keys::kOutfitKeys) store.SetInt(std::string(key), 2);
  game::ShopCanvas& s = OpenShop();
  SetBalance(500);
  game::CustomizeStep& styling = *s.customizeStep;

  OpenTab(hair);
  ASSERT_TRUE(Item(hair, 4).LockedState());
  TapItem(hair, 4);  // a priced style shows before it is bought
  // Hair items sit one place after their models: item 4 shows hairList[3] and, further down, item
  // 6 shows hairList[5]. Shoes have no such shift, as item 2 shows shoeList[2].
  EXPECT_TRUE(styling.hairList[3]->activeSelf());
  OpenTab(shoe);
  EXPECT_FALSE(styling.hairList[3]->activeSelf()) << "a tab change puts her own look back";
  TapItem(shoe, 2);
  EXPECT_TRUE(styling.shoeList[2]->activeSelf());

  OpenTab(fabric);
  auto* top = s.characterClothe->clotheLists[0].clothes[1]->GetComponent<SkinnedMeshRenderer>();
  // The name is copied before the try-on, since the renderer's material is about to be replaced
  // and this is what the next tab change must restore.
  const std::string own = top->sharedMaterial()->name;
  TapItem(fabric, 7);
  EXPECT_EQ(top->sharedMaterial()->name, "Glitter");
  OpenTab(colour);
  EXPECT_EQ(top->sharedMaterial()->name, own);
  TapItem(colour, 3);
  // A fabric swaps the material, so it is checked by name; a colour is checked by the main texture
  // instead, with item 3 using colorTextures[3].
  EXPECT_EQ(top->material()->mainTexture(), styling.colorTextures[3]);

  for (std::string_view key : game::keys::kOutfitKeys) EXPECT_EQ(Prefs::GetInt(key, -1), 2) << key;
  EXPECT_EQ(Balance(), 500);
  EXPECT_TRUE(registry().IsLocked(game::UnlockGroup::hair, 4));
  EXPECT_TRUE(services.CallsOf("ShowInterstitial").empty());
}

TEST_F(ShopSceneTest, PayingForAnItemMarksItOwned) {
  OpenShop();
  const int price = registry().CostOf(game::UnlockGroup::hair, 4);
  ASSERT_GT(price, 0);
  SetBalance(price);  // exactly the price
  OpenTab(hair);
  TapItem(hair, 4);
  ASSERT_TRUE(BuyButton(hair).activeSelf());
  EXPECT_FALSE(Owned(hair).activeSelf());
  // The buy button holds two labels: child 0 is the price and child 1 the video offer. Exactly one
  // of them shows, depending on how the chosen item is sold.
  EXPECT_TRUE(BuyButton(hair).transform().GetChild(0).gameObject().activeSelf());
  EXPECT_FALSE(BuyButton(hair).transform().GetChild(1).gameObject().activeSelf());
  EXPECT_EQ(BuyButton(hair).transform().GetChild(0).GetComponentInChildren<Text>()->text, "Buy  " + game::CoinText(price));
  TapBuy(hair);
  EXPECT_EQ(Balance(), 0);
  EXPECT_FALSE(registry().IsLocked(game::UnlockGroup::hair, 4));
  // The purchase must reach the saved lists and not just the registry in memory. Five leading
  // false values cover indexes 0 to 4, so the fifth one is the item just bought.
  EXPECT_NE(store.GetString("ItemLists").find("\"hairListLocked\":[false,false,false,false,false,"), std::string::npos);
  EXPECT_TRUE(Owned(hair).activeSelf());
  EXPECT_FALSE(BuyButton(hair).activeSelf());
  EXPECT_FALSE(gm().shopBuy) << "the button reads the flag and clears it";
  EXPECT_TRUE(TickOf(hair, 4)->activeSelf());
  EXPECT_TRUE(shop().customizeStep->hairList[3]->activeSelf()) << "still on the model";
}

TEST_F(ShopSceneTest, TooLittleMoneyLeavesTheItemForSale) {
  OpenShop();
  // One coin under the price is the closest balance that must still be refused; the test above
  // covers the exact price.
  const int shortOf = registry().CostOf(game::UnlockGroup::hair, 4) - 1;
  SetBalance(shortOf);
  OpenTab(hair);
  TapItem(hair, 4);
  TapBuy(hair);
  runner.Step();  // the tick goes at the end of the frame
  EXPECT_EQ(Notices(), 1);
  EXPECT_EQ(Balance(), shortOf);
  EXPECT_TRUE(registry().IsLocked(game::UnlockGroup::hair, 4));
  EXPECT_TRUE(BuyButton(hair).activeSelf());
  EXPECT_FALSE(Owned(hair).activeSelf());
  EXPECT_FALSE(TickOf(hair, 4)->activeSelf());
  EXPECT_FALSE(gm().shopBuy);
}

TEST_F(ShopSceneTest, AWatchedVideoGivesTheItemAndAnUnwatchedOneNothing) {
  OpenShop();
  SetBalance(0);
  OpenTab(hair);
  ASSERT_TRUE(Item(hair, 6).isRewarded);
  TapItem(hair, 6);
  EXPECT_FALSE(BuyButton(hair).transform().GetChild(0).gameObject().activeSelf());
  EXPECT_TRUE(BuyButton(hair).transform().GetChild(1).gameObject().activeSelf()) << "the video label";

  // The video runs but earns no reward. Its result arrives only with DeliverAll, so the checks
  // come after that and one more step.
  services.rewardEarned = false;
  TapBuy(hair);
  services.DeliverAll();
  runner.Step();
  EXPECT_TRUE(registry().IsLocked(game::UnlockGroup::hair, 6));
  EXPECT_TRUE(BuyButton(hair).activeSelf());

  // Clearing the recorded calls leaves only the second attempt, so the single ad call and the
  // event list below do not include the unwatched video.
  services.Clear();
  services.rewardEarned = true;
  TapBuy(hair);
  ASSERT_EQ(services.CallsOf("ShowRewardedAd").size(), 1u);
  EXPECT_EQ(services.CallsOf("ShowRewardedAd")[0].name, "HairSelection");
  EXPECT_TRUE(registry().IsLocked(game::UnlockGroup::hair, 6)) << "not before the video is watched";
  services.DeliverAll();
  runner.Step();
  EXPECT_FALSE(registry().IsLocked(game::UnlockGroup::hair, 6));
  // Besides the lock, the item's video mark is gone too, so it counts as an ordinary owned item
  // from now on.
  EXPECT_FALSE(registry().IsRewardedItem(game::UnlockGroup::hair, 6));
  EXPECT_TRUE(Owned(hair).activeSelf());
  EXPECT_FALSE(BuyButton(hair).activeSelf());
  EXPECT_TRUE(shop().customizeStep->hairList[5]->activeSelf());
  EXPECT_EQ(Balance(), 0);

  std::vector<std::string> events;
  for (const auto& c : services.CallsOf("LogEvent"))
    if (c.name == "rvClicked" || c.name == "rvWatched") {
      events.push_back(c.name);
      for (const auto& [key, value] : c.params) {
        if (key == "location") {
          EXPECT_EQ(value, publisher::EventValue(std::string("HairSelection")));
        }
        if (key == "lastMissionID") {
          EXPECT_EQ(value, publisher::EventValue(2));
        }
      }
    }
  EXPECT_EQ(events, (std::vector<std::string>{"rvClicked", "rvWatched"}));
}

TEST_F(ShopSceneTest, NoVideoReadyShowsTheNoAdsPanelUnderTheUi) {
  OpenShop();
  OpenTab(shoe);
  ASSERT_TRUE(Item(shoe, 4).isRewarded);
  TapItem(shoe, 4);
  // Availability is switched off after the item is chosen and before the press, so it is the press
  // that has to notice it and show the panel instead of asking for an ad.
  services.rewardedReady = false;
  TapBuy(shoe);
  auto notices = FindObjectsOfType<game::NoAvailableAds>();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0]->transform().IsChildOf(GameObject::Find("UI")->transform()));
  EXPECT_TRUE(services.CallsOf("ShowRewardedAd").empty());
  EXPECT_TRUE(registry().IsLocked(game::UnlockGroup::shoe, 4));
  EXPECT_TRUE(BuyButton(shoe).activeSelf());
  runner.Tap(ScreenCentreOf(notices[0]->transform().Find("Card/OK")->gameObject()));
  runner.Step();
  runner.Step();
  EXPECT_TRUE(FindObjectsOfType<game::NoAvailableAds>().empty());
}

// The starting balance is prices * price - less, which sets each case exactly at or one coin below
// a limit. Three minus the kinds bought gives the expected notices, and owned is true only when
// all three were bought.
struct ColourCase {
  const char* name;
  int prices, less;  // the balance: this many times one kind's price, less this
  bool top, bottom, dress;  // bought
  int notices;
  bool owned;
};
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class ShopColourTest : public ShopSceneTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ShopColourTest, AColourIsBoughtForTopsBottomsAndDressesOneByOne) {
  const ColourCase& c = GetParam();
  OpenShop();
  const int price = registry().CostOf(game::UnlockGroup::topColor, 6);
  // The arithmetic below uses one price for all three kinds, so the test stops here if they ever
  // differ.
  for (auto g : {game::UnlockGroup::bottomColor, game::UnlockGroup::dressColor}) ASSERT_EQ(registry().CostOf(g, 6), price);
  // With a price of 100, TwoOfThree starts at 299: the top leaves 199, the bottom leaves 99, and
  // the dress is refused with one notice.
  const int balance = c.prices * price - c.less;
  SetBalance(balance);
  OpenTab(colour);
  // The badge and the button say what the press takes: the colour for all three kinds.
  EXPECT_EQ(Item(colour, 6).costText->text, game::ShortCoinText(3 * price));
  TapItem(colour, 6);
  EXPECT_EQ(BuyButton(colour).transform().GetChild(0).GetComponentInChildren<Text>()->text,
            "Buy  " + game::CoinText(3 * price));
  TapBuy(colour);
  runner.Step();
  EXPECT_EQ(!registry().IsLocked(game::UnlockGroup::topColor, 6), c.top);
  EXPECT_EQ(!registry().IsLocked(game::UnlockGroup::bottomColor, 6), c.bottom);
  EXPECT_EQ(!registry().IsLocked(game::UnlockGroup::dressColor, 6), c.dress);
  EXPECT_EQ(Notices(), c.notices);
  EXPECT_EQ(Balance(), balance - price * (int(c.top) + int(c.bottom) + int(c.dress)));
  // A partly bought colour stays for sale: the item counts as owned only when the top, bottom and
  // dress locks are all open.
  EXPECT_EQ(Owned(colour).activeSelf(), c.owned);
  EXPECT_EQ(BuyButton(colour).activeSelf(), !c.owned);
  EXPECT_EQ(Item(colour, 6).LockedState(), !c.owned);
}

INSTANTIATE_TEST_SUITE_P(Balance, ShopColourTest,
                         ::testing::Values(ColourCase{"All", 3, 0, true, true, true, 0, true},
                                           ColourCase{"OnlyTheFirst", 1, 0, true, false, false, 2, false},
                                           ColourCase{"TwoOfThree", 3, 1, true, true, false, 1, false},
                                           ColourCase{"None", 1, 1, false, false, false, 3, false}),
                         [](const auto& info) { return hemloft::testing::TestName(info.param.name); });

TEST_F(ShopSceneTest, AFabricIsPaidForOnceForEveryGarment) {
  OpenShop();
  const int price = registry().CostOf(game::UnlockGroup::topTexture, 4);
  // Twice the price is there on purpose: if the fabric were charged once per garment, a second
  // charge could be paid and would show in the balance.
  SetBalance(2 * price);
  OpenTab(fabric);
  EXPECT_EQ(Item(fabric, 4).costText->text, game::ShortCoinText(price));
  TapItem(fabric, 4);
  TapBuy(fabric);
  EXPECT_EQ(Balance(), price);
  for (auto g : {game::UnlockGroup::topTexture, game::UnlockGroup::bottomTexture, game::UnlockGroup::dressTexture})
    EXPECT_FALSE(registry().IsLocked(g, 4));
  EXPECT_TRUE(Owned(fabric).activeSelf());
}

TEST_F(ShopSceneTest, TheChosenItemCarriesTheTickOrTheMarkerOnItsBadge) {
  OpenShop();
  OpenTab(hair);
  TapItem(hair, 2);  // free
  EXPECT_TRUE(TickOf(hair, 2)->activeSelf());
  EXPECT_TRUE(TickOf(hair, 2)->GetComponent<UIImage>()->enabled());
  EXPECT_TRUE(Owned(hair).activeSelf());
  EXPECT_FALSE(BuyButton(hair).activeSelf());

  // The badge is the first child of the item's lock object, and the marker is looked up among the
  // badge's own children.
  auto badge = [&](int index) -> Transform& { return Item(hair, index).lockedObj->transform().GetChild(0); };
  TapItem(hair, 4);  // priced
  // A locked item does not draw its ordinary tick. The CheckSelect marker on the badge takes its
  // place, and the badge's own image is switched off meanwhile.
  EXPECT_FALSE(TickOf(hair, 4)->GetComponent<UIImage>()->enabled());
  EXPECT_EQ(badge(4).GetChild(0).gameObject().name, "CheckSelect");
  EXPECT_TRUE(badge(4).GetChild(0).gameObject().activeSelf());
  EXPECT_FALSE(badge(4).GetComponent<UIImage>()->enabled());
  EXPECT_EQ(badge(4).GetChild(0).GetComponent<UIImage>()->sprite, Items(hair).selectLockedSprite);

  TapItem(hair, 6);  // a video one: the marker moves over
  // The marker changes its place among the badge's children: first while the item is chosen, third
  // once the choice has moved on. The index 2 here is therefore not a slip for 0.
  EXPECT_EQ(badge(4).GetChild(2).gameObject().name, "CheckSelect");
  EXPECT_FALSE(badge(4).GetChild(2).gameObject().activeSelf());
  EXPECT_TRUE(badge(4).GetComponent<UIImage>()->enabled());
  // The marker's picture depends on how the item is sold: selectLockedSprite for a price,
  // selectRewardSprite for a video.
  EXPECT_EQ(badge(6).GetChild(0).GetComponent<UIImage>()->sprite, Items(hair).selectRewardSprite);
  EXPECT_FALSE(Items(hair).toggleGroup->allowSwitchOff);

  auto* tag = FindObjectOfType<game::PriceTagRandomNum>();
  ASSERT_NE(tag, nullptr);
  // Both ends are allowed, so the number is a single digit from 2 to 9; a 7 reads "$7".
  EXPECT_GE(tag->randomNum, 2);
  EXPECT_LE(tag->randomNum, 9);
  EXPECT_EQ(tag->PriceTagText->text, "$" + std::to_string(tag->randomNum));
}

TEST_F(ShopSceneTest, BackReturnsToTheThriftShopAsItWas) {
  OpenShop();
  EXPECT_TRUE(gm().isShop);
  EXPECT_FALSE(gm().thriftShop->activeSelf());
  // The test leaves from the backdrop tab because that one puts up the photo screen, so going back
  // has to take it down again.
  OpenTab(backdrop);
  Transform* back = shop().transform().Find("ShopScreen/BackButton");
  ASSERT_NE(back, nullptr);
  runner.Tap(ScreenCentreOf(back->gameObject()));
  runner.Step();
  EXPECT_FALSE(gm().isShop);
  // The shop is gone one step after the tap, so shop() and the helpers built on it must not be
  // used from here on.
  EXPECT_EQ(game::ShopCanvas::instance.get(), nullptr);
  EXPECT_TRUE(gm().thriftShop->activeSelf());
  EXPECT_FALSE(gm().greenScreen->activeSelf());
  ASSERT_TRUE(runner.StepUntil([] {
    auto* intro = FindObjectOfType<game::NewIntro>();
    return intro && intro->canClick;
  }, 900));
  EXPECT_TRUE(FindObjectOfType<game::NewIntro>()->transform().IsChildOf(gm().transform().GetChild(0)))
      << "the new thrift shop is the manager's first child";
  EXPECT_NE(GameObject::Find("ShopButton"), nullptr);
}

TEST_F(ShopSceneTest, WhatTheShopSoldIsUnlockedInTheNextLevelsStyling) {
  OpenShop();
  SetBalance(10000);
  OpenTab(fabric);
  TapItem(fabric, 4);
  TapBuy(fabric);
  OpenTab(colour);
  TapItem(colour, 6);
  TapBuy(colour);
  // Ownership is confirmed before leaving, so a failed purchase stops the test here and is not
  // mistaken for a lost save later on.
  ASSERT_TRUE(Owned(fabric).activeSelf());
  ASSERT_TRUE(Owned(colour).activeSelf());
  Transform* back = shop().transform().Find("ShopScreen/BackButton");
  ASSERT_NE(back, nullptr);
  runner.Tap(ScreenCentreOf(back->gameObject()));
  runner.Step();
  // The next day: the registry reads the saved lists again; the level is picked.
  runner.engine().LoadSceneNow(1);
  // Service results are delivered on each pass, so a pending one cannot hold up the day. The 3000
  // passes are a cap; the loop ends as soon as a level manager exists.
  for (int i = 0; i < 3000 && !game::LevelManager::instance; ++i) {
    services.DeliverAll();
    hemloft::testing::PlayThriftShop(runner);
    runner.Step();
  }
  ASSERT_NE(game::LevelManager::instance.get(), nullptr) << "no level was picked";
  // On to the level's first styling step (the hands-on steps are played by their own tests).
  game::CustomizeStep* step = nullptr;
  // Steps of another type make the cast null and are skipped with NextStep. At 0.3 seconds a pass,
  // the cap is about a minute of game time.
  for (int i = 0; i < 200 && !step; ++i) {
    services.DeliverAll();
    runner.RunFor(0.3f);
    game::StepsManager* steps = game::StepsManager::instance.get();
    ASSERT_NE(steps, nullptr);
    step = dynamic_cast<game::CustomizeStep*>(steps->GetCurrentStep());
    if (!step) steps->NextStep();
  }
  ASSERT_NE(step, nullptr) << "the level has a styling step";
  runner.RunFor(1.5f);  // the step opens its category
  // The level may style a top, a bottom or a dress, so the first group present is taken. Any of
  // them will do, because both purchases opened the item for all three kinds.
  GameObject* fabrics = step->topTex ? step->topTex.get() : step->botTex ? step->botTex.get() : step->dresTex.get();
  GameObject* colours = step->topCol ? step->topCol.get() : step->botCol ? step->botCol.get() : step->dressCol.get();
  ASSERT_TRUE(fabrics && colours) << step->gameObject().name << " styles a garment";
  ASSERT_TRUE(fabrics->activeInHierarchy());
  // A child's position in the group is the item's index, the same number that was tapped in the
  // shop.
  auto lockOf = [](GameObject* group, int index) -> game::ItemLockedState& {
    return *group->transform().GetChild(index).GetComponent<game::ItemLockedState>();
  };
  EXPECT_FALSE(lockOf(fabrics, 4).LockedState());
  EXPECT_FALSE(lockOf(fabrics, 4).lockedObj->activeSelf());
  // Item 7, like colour 9 below, was never bought. It has to stay locked, which shows that the
  // level opens what was paid for and not the whole list.
  EXPECT_TRUE(lockOf(fabrics, 7).LockedState()) << "not bought";
  EXPECT_TRUE(lockOf(fabrics, 7).lockedObj->activeSelf());
  EXPECT_FALSE(lockOf(colours, 6).LockedState());
  EXPECT_TRUE(lockOf(colours, 9).LockedState()) << "not bought";
}


}  // namespace

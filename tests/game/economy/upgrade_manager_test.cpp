/*
 * Checks buying room upgrades with money or ads, and the small animations that show money. The
 * fixture builds three tracks (floor, wall and decorations) and an UpgradeManager wired to a
 * panel. Tests seed the store, call Load, then buy and compare the stored levels and balance with
 * the materials, stages and texts on show. Ads are only recorded by the fake services until
 * DeliverAll reports their result. Separate tests at the end cover number formatting and the
 * flight of a coin to its target.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/economy/balance_updater.h"
#include "game/economy/flying_coins.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "game/economy/upgrade_manager.h"
#include "game/styling/decorations.h"
#include "game/economy/upgrade_prices.h"
#include "game/flow/saved_keys.h"
#include "game/styling/garment_records.h"
#include "publisher/recording_services.h"

using namespace engine;
using namespace game;

namespace {

// A room of three floor looks, three wall looks and three decoration stages, each track priced
// 0, 100, 250, with the upgrade panel's texts, price tags and buttons.
class UpgradeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    Prefs::Use(&store);
    publisher::Services::Use(&services);
  }
  void TearDown() override {
    SceneManager::ClearRegistry();
    publisher::Services::Use(nullptr);
    Prefs::Use(nullptr);
    SetLogEcho(true);
  }

  // Separate from SetUp so that a test can first store levels and a balance, which the manager
  // reads while the scene is being built.
  void Load() {
    SceneManager::RegisterScene(1, "Room", [this] { Build(); });
    runner.engine().LoadSceneNow(1);
    runner.Step();
  }

  static GameObject& Child(const std::string& name, GameObject& parent) {
    return GameObject::Create(name, &parent.transform());
  }
  // Looks and prices share the level as their index. At level 0 the next look costs prices[1] =
  // 100, at level 1 prices[2] = 250, and at level 2 nothing is left to buy.
  GameObject& Track(const std::string& name) {
    GameObject& g = GameObject::Create(name);
    auto& looks = g.AddComponent<TextureList>();
    // The names Floor0 to Floor2 and Wall0 to Wall2 let tests tell from the renderer which look
    // was applied.
    for (int i = 0; i < 3; ++i) looks.textures.push_back(Material::Create(shaders::kLit, name + std::to_string(i)));
    g.AddComponent<UpgradePrices>().prices = {0, 100, 250};
    return g;
  }
  UIImage& PriceTag(const std::string& name, GameObject& panel) {
    GameObject& button = Child(name + "Button", panel);
    button.AddComponent<Button>();
    // The tag sits inside its button with the text as child 0 and the coin as child 1. Tests reach
    // all three by position, the button through the tag's parent.
    GameObject& tag = Child(name, button);
    Child("Text", tag).AddComponent<Text>();
    Child("Coin", tag);
    return tag.AddComponent<UIImage>();
  }

  void Build() {
    panel = &GameObject::Create("UpgradePanel");
    GameObject& floor = Track("Floor");
    GameObject& wall = Track("Wall");
    GameObject& decor = GameObject::Create("Decorations");
    decor.AddComponent<UpgradePrices>().prices = {0, 100, 250};
    GameObject& stages = GameObject::Create("Stages");
    // The stages start hidden, so one that is visible later was switched on by the manager.
    for (int i = 0; i < 3; ++i) Child("Stage" + std::to_string(i), stages).SetActive(false);
    auto& decorations = stages.AddComponent<Decorations>();
    for (int i = 0; i < 3; ++i) decorations.decorationList.push_back({{stages.transform().GetChild(i).gameObject()}, {}, {}});

    GameObject& floorMesh = GameObject::Create("FloorMesh");
    auto& floorRenderer = floorMesh.AddComponent<MeshRenderer>();
    GameObject& wallMesh = GameObject::Create("WallMesh");
    auto& wallRenderer = wallMesh.AddComponent<MeshRenderer>();

    GameObject& object = GameObject::Create("UpgradeManager");
    auto& m = object.AddComponent<UpgradeManager>();
    m.floorParent = floor;
    m.wallParent = wall;
    m.decorationsParent = decor;
    m.decorationScript = decorations;
    m.floorRenderer = floorRenderer;
    m.wallRenderer = wallRenderer;
    m.upgradeUIPanel = *panel;
    m.balancetext = Child("Balance", *panel).AddComponent<Text>();
    m.floorLevelHeader = Child("FloorHeader", *panel).AddComponent<Text>();
    m.wallLevelHeader = Child("WallHeader", *panel).AddComponent<Text>();
    m.decorHeaderLevel = Child("DecorHeader", *panel).AddComponent<Text>();
    // The pairs carry the addresses of the manager's references, so that the loop can assign each
    // price object it creates.
    for (auto [name, ref] : {std::pair{"FloorPrice", &m.floorPriceObject}, std::pair{"WallPrice", &m.wallPriceObject},
                             std::pair{"DecorPrice", &m.decorPriceObject}}) {
      GameObject& p = Child(name, *panel);
      Child("Text", p).AddComponent<Text>();
      *ref = p;
    }
    m.floorBuyButton = Child("FloorBuy", *panel).AddComponent<CanvasGroup>();
    m.wallBuyButton = Child("WallBuy", *panel).AddComponent<CanvasGroup>();
    m.decorBuyButton = Child("DecorBuy", *panel).AddComponent<CanvasGroup>();
    // The numbering does not follow the usual track order: price1 belongs to the decorations,
    // price2 to the floor and price3 to the wall.
    m.price1 = PriceTag("DecorTag", *panel);
    m.price2 = PriceTag("FloorTag", *panel);
    m.price3 = PriceTag("WallTag", *panel);
    m.RewardedSprite = std::make_shared<Sprite>();
    m.origSprite = std::make_shared<Sprite>();
    m.noAdsCanvas = Template{"NoAds", [](GameObject&) {}};
    balanceDisplay = &GameObject::Create("BalancePill");
    balanceDisplay->AddComponent<BalanceUpdater>().balanceText = Child("Amount", *balanceDisplay).AddComponent<Text>();
  }

  // Looked up on each call, since the manager exists only once Load has built the scene.
  UpgradeManager& um() { return *UpgradeManager::instance; }
  std::string TextOf(const Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
  std::string TagText(UIImage* tag) { return tag->transform().GetChild(0).GetComponent<engine::Text>()->text; }
  // Counts the panels made from noAdsCanvas, which appear as direct children of the manager under
  // the template's name.
  int NoAdsPanels() {
    int n = 0;
    for (int i = 0; i < um().transform().childCount(); ++i) n += um().transform().GetChild(i).gameObject().name == "NoAds";
    return n;
  }

  KeyValueStore store;
  publisher::RecordingServices services;
  HeadlessRunner runner;
  GameObject* panel = nullptr;
  GameObject* balanceDisplay = nullptr;
};

TEST_F(UpgradeManagerTest, FirstCreationStoresTheRoomKeysAndABalanceOfZero) {
  Load();
  for (auto key : {keys::floorLevel, keys::wallLevel, keys::decorLevel, keys::balance}) {
    EXPECT_TRUE(store.HasKey(key)) << key;
    // The fallback of -1 keeps a missing key from passing as a stored zero.
    EXPECT_EQ(store.GetInt(key, -1), 0) << key;
  }
  EXPECT_EQ(TextOf(um().floorLevelHeader), "Level 0");
  // The price on offer is that of the next level, not the free look already in place.
  EXPECT_EQ(um().currentFloorPrice, 100);
}

TEST_F(UpgradeManagerTest, ALaterCreationKeepsTheSavedLevelsAndShowsTheirLooks) {
  store.SetInt(keys::floorLevel, 2);
  store.SetInt(keys::wallLevel, 1);
  store.SetInt(keys::decorLevel, 1);
  store.SetInt(keys::balance, 70);
  Load();
  EXPECT_EQ(um().balance, 70);
  EXPECT_EQ(um().floorRenderer->sharedMaterial()->name, "Floor2");
  EXPECT_EQ(um().wallRenderer->sharedMaterial()->name, "Wall1");
  Transform& stages = um().decorationScript->transform();
  // Level 1 shows stage 1 and leaves stage 2, which has not been bought, hidden.
  EXPECT_TRUE(stages.GetChild(1).gameObject().activeSelf());
  EXPECT_FALSE(stages.GetChild(2).gameObject().activeSelf());
}

TEST_F(UpgradeManagerTest, APurchaseEqualToTheBalanceLeavesZero) {
  store.SetInt(keys::floorLevel, 0);
  // The wall's first upgrade costs exactly 100, so this is the boundary where money is still
  // enough.
  store.SetInt(keys::balance, 100);
  Load();
  um().Buy("wall");
  EXPECT_EQ(store.GetInt(keys::balance, -1), 0);
  EXPECT_EQ(store.GetInt(keys::wallLevel, -1), 1);
  EXPECT_EQ(um().wallRenderer->sharedMaterial()->name, "Wall1");
  EXPECT_EQ(TextOf(um().wallLevelHeader), "Level 1");
  EXPECT_EQ(um().currentWallPrice, 250);
  // An affordable purchase must not go through the ad path.
  EXPECT_TRUE(services.CallsOf("ShowRewardedAd").empty());
}

TEST_F(UpgradeManagerTest, ATrackAtItsLastLookShowsMaxAndRefusesToBuy) {
  store.SetInt(keys::floorLevel, 2);
  // Enough for any price here, so the refusal below can only come from the track being at its end.
  store.SetInt(keys::balance, 5000);
  Load();
  EXPECT_EQ(TextOf(um().floorLevelHeader), "MAX");
  EXPECT_FALSE(um().floorPriceObject->activeSelf());
  EXPECT_FALSE(um().floorBuyButton->interactable);
  EXPECT_FLOAT_EQ(um().floorBuyButton->alpha, 0.5f);
  um().Buy("floor");
  EXPECT_EQ(store.GetInt(keys::floorLevel, -1), 2);
  EXPECT_EQ(store.GetInt(keys::balance, -1), 5000);
  EXPECT_TRUE(services.CallsOf("ShowRewardedAd").empty());
}

TEST_F(UpgradeManagerTest, AnUnaffordableTrackIsAnAdOfferWhoseRewardRaisesTheLevelOnce) {
  store.SetInt(keys::floorLevel, 0);
  store.SetInt(keys::decorLevel, 0);
  // Below the first price of 100 on each track, which turns the price tags into ad offers.
  store.SetInt(keys::balance, 40);
  Load();
  EXPECT_EQ(TagText(um().price1.get()), "FREE");
  EXPECT_EQ(um().price1->sprite, um().RewardedSprite);
  EXPECT_FALSE(um().price1->transform().GetChild(1).gameObject().activeSelf());  // no coin
  um().Buy("decor");
  ASSERT_EQ(services.CallsOf("ShowRewardedAd").size(), 1u);
  EXPECT_EQ(services.CallsOf("ShowRewardedAd")[0].name, "DecorUpgrade");
  EXPECT_EQ(store.GetInt(keys::decorLevel, -1), 0);  // not before the reward
  // The result of the ad arrives here. Until then Buy has only asked for it, and the reward then
  // raises the level without touching the 40 coins.
  services.DeliverAll();
  EXPECT_EQ(store.GetInt(keys::decorLevel, -1), 1);
  EXPECT_EQ(store.GetInt(keys::balance, -1), 40);
  EXPECT_TRUE(um().decorationScript->transform().GetChild(1).gameObject().activeSelf());
  services.DeliverAll();  // nothing else pending
  EXPECT_EQ(store.GetInt(keys::decorLevel, -1), 1);
}

TEST_F(UpgradeManagerTest, AnAdClosedEarlyChangesNothingAndAMissingAdShowsTheNoAdsPanel) {
  store.SetInt(keys::floorLevel, 0);
  store.SetInt(keys::balance, 40);
  Load();
  // Chosen before Buy, so the ad is shown but reports no reward. That is different from having no
  // ad at all, hence no panel yet.
  services.rewardEarned = false;
  um().Buy("floor");
  services.DeliverAll();
  EXPECT_EQ(store.GetInt(keys::floorLevel, -1), 0);
  EXPECT_EQ(NoAdsPanels(), 0);

  services.rewardedReady = false;
  // The buttons were last drawn while an ad was ready, so the panel has to be refreshed before its
  // button can go dead.
  um().UpdateUI();
  EXPECT_FALSE(um().price2->transform().parent()->GetComponent<Button>()->interactable);
  // Calling Buy directly bypasses the disabled button and shows that the manager itself also
  // handles a missing ad.
  um().Buy("floor");
  EXPECT_EQ(NoAdsPanels(), 1);
  EXPECT_EQ(store.GetInt(keys::floorLevel, -1), 0);
}

TEST_F(UpgradeManagerTest, StyledItemsArePaidThroughTheManagerAndNeverOverdrawn) {
  store.SetInt(keys::floorLevel, 0);
  store.SetInt(keys::balance, 300);
  Load();
  Text& shown = *balanceDisplay->transform().GetChild(0).GetComponent<engine::Text>();
  EXPECT_EQ(shown.text, "300");
  // The first purchase takes the balance from 300 to exactly 0, and the next one fails for a
  // single coin without going negative.
  EXPECT_TRUE(um().BuyCustomizeItem(300));
  EXPECT_EQ(store.GetInt(keys::balance, -1), 0);
  // The display outside the upgrade panel follows the purchase with no call from the test.
  EXPECT_EQ(shown.text, "0");
  EXPECT_FALSE(um().BuyCustomizeItem(1));
  EXPECT_EQ(store.GetInt(keys::balance, -1), 0);
  // The recap writes the stored balance directly; the next check sees it.
  store.SetInt(keys::balance, 90);
  // The manager last knew a balance of 0, so an answer of true for 90 proves that the check reads
  // the store again.
  EXPECT_TRUE(um().CheckBalanceEnoughForItem(90));
}

}  // namespace

namespace {

TEST(NumberAnimatorTest, NumbersRoundHalvesToTheEvenNeighbour) {
  // Ties go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. A small negative value
  // must print as 0 and not as -0.
  EXPECT_EQ(NumberAnimator::Format(2.5f), "2");
  EXPECT_EQ(NumberAnimator::Format(3.5f), "4");
  EXPECT_EQ(NumberAnimator::Format(-0.4f), "0");
  EXPECT_EQ(NumberAnimator::Format(41.6f), "42");
}

// Counts arrivals, so the test can tell one delivery from several.
struct Receiver : CoinReceiver {
  int coins = 0;
  void AddCoin() override { ++coins; }
};

TEST(FlyingCoinsTest, ACoinArrivesOnTheFrameItComesWithinReachAndNeverOvershoots) {
  HeadlessRunner runner;
  Canvas& canvas = ui::MakeCanvas("Canvas", nullptr);
  RectTransform& goal = ui::MakeRect("Balance", canvas.transform(), {0, 0}, {0, 0}, {10, 10});
  goal.SetPosition({1000, 0, 0});
  RectTransform& coinRect = ui::MakeRect("Coin", canvas.transform(), {0, 0}, {0, 0}, {10, 10});
  coinRect.SetPosition({0, 0, 0});
  GameObject& coin = coinRect.gameObject();
  auto& fly = coin.AddComponent<FlyingCoins>();
  Receiver recap;
  fly.tweenSpeed = 6.0f;  // a tenth of the way each 1/60 s frame
  fly.SetTarget(goal, &recap);
  // The reference turns empty once the coin is destroyed, which lets the loop notice the arrival
  // without touching a dead object.
  Ref<GameObject> alive(coin);
  float last = 0.0f;
  int frames = 0;
  // Each frame leaves nine tenths of the distance: 1000 units shrink to about 98 after 22 frames
  // and to under 1 after 66. The limit of 200 frames is ample and stops the loop if the coin never
  // arrives.
  while (alive && frames++ < 200) {
    runner.Step();
    if (GameObject* c = alive.get()) {
      // The coin may neither pass the goal nor move backwards between frames.
      EXPECT_LE(c->transform().position().x, goal.position().x);
      EXPECT_GE(c->transform().position().x, last);
      last = c->transform().position().x;
    }
  }
  EXPECT_FALSE(alive);
  EXPECT_EQ(recap.coins, 1);
}

}  // namespace

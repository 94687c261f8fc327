// The shop's screen logic on a small scene: the model turning back, the idle after a pose, the
// model's own look after a try-on, and the way out to the thrift shop.

#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animator.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/ui/text.h"
#include "game/economy/price_tag_random_num.h"
#include "game/economy/shop_canvas.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "publisher/recording_services.h"
#include "tests/support/catalogue.h"

using namespace engine;
using namespace game;
using hemloft::testing::Catalogue;

namespace {

constexpr int kTabs = 4;

// Scene 1 holds the real GameManager, while the shop exists only as a template until Open is
// called. Tests about the shop must therefore go through Open first.
class ShopCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    Prefs::Use(&store);
    publisher::Services::Use(&services);
    // Written before the load, because Build creates the GameManager during it.
    store.SetInt(std::string(keys::ToUnlock), 3);
    SceneManager::RegisterScene(1, "Game", [this] { Build(); });
    runner.engine().LoadSceneNow(1);
    runner.Step();
  }
  void TearDown() override {
    // The registered builder captures this fixture, and the two globals point at its members, so
    // all three are detached before the fixture goes away.
    SceneManager::ClearRegistry();
    publisher::Services::Use(nullptr);
    Prefs::Use(nullptr);
    SetLogEcho(true);
  }

  void Build() {
    street = &GameObject::Create("Street");
    green = &GameObject::Create("GreenScreen");
    menu = &GameObject::Create("Menu");
    auto& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
    gm.levels = Catalogue().levels();
    gm.defaultFlea = Catalogue().defaultFlea();
    gm.fleaMarket = {Catalogue().defaultFlea()};
    gm.sessionChecker = Template{"Marker", [](GameObject&) {}};
    gm.thriftShopTemplate = Template{"ThriftShop", [](GameObject&) {}};
    gm.greenScreen = *green;
    gm.menuEnvironment = *menu;
    gm.deactiveObjects = {Ref<GameObject>(*street)};
    // The shop: tabs with a highlight each, sheets, cameras, and a model with two hats, the
    // first one hers.
    gm.shopTemplate = Template{"Shop", [](GameObject& root) {
      // This body runs when the template is instantiated, not during Build, so it uses only root
      // and captures nothing from the fixture.
      auto& shop = root.AddComponent<ShopCanvas>();
      GameObject& model = GameObject::Create("Model", &root.transform());
      shop.character = GameObject::Create("Pose", &model.transform()).AddComponent<Animator>();
      shop.model = model.transform();
      // In glm's w-first order this is the identity rotation, the pose the model has to turn back
      // to.
      shop.oriDefaultRotation = Quat(1, 0, 0, 0);
      shop.rotateBackSpeed = 2.5f;
      for (int i = 0; i < 2; ++i) {
        GameObject& hat = GameObject::Create("Hat" + std::to_string(i), &model.transform());
        hat.SetActive(i == 0);
        shop.hair.emplace_back(hat);
      }
      for (int i = 0; i < kTabs; ++i) {
        GameObject& tab = GameObject::Create("Tab" + std::to_string(i), &root.transform());
        // The order matters: the highlight must be child 1, which is where the tab test looks for
        // it.
        GameObject::Create("Icon", &tab.transform());
        GameObject::Create("Highlight", &tab.transform());
        shop.barSelection.emplace_back(tab);
        shop.itemPanel.emplace_back(GameObject::Create("Panel" + std::to_string(i), &root.transform()));
        shop.camera.emplace_back(GameObject::Create("Camera" + std::to_string(i), &root.transform()));
      }
    }};
  }

  GameManager& gm() { return *GameManager::instance; }
  ShopCanvas& Open() {
    // A frame runs before the instance is handed out, so tests start from a shop that has been
    // through one update.
    gm().GoShop();
    runner.Step();
    return *ShopCanvas::instance;
  }

  KeyValueStore store;
  publisher::RecordingServices services;
  HeadlessRunner runner;
  GameObject *street = nullptr, *green = nullptr, *menu = nullptr;
};

TEST_F(ShopCanvasTest, TheModelTurnsBackOnlyWhileAskedTo) {
  ShopCanvas& shop = Open();
  Transform& model = *shop.model;
  const Quat turned = QuatFromEuler({0.0f, 120.0f, 0.0f});
  gm().rotateBack = false;
  model.localRotation = turned;
  runner.RunFor(1.0f);
  EXPECT_NEAR(glm::dot(model.localRotation, turned), 1.0f, 1e-4f) << "left where the player turned her";
  gm().rotateBack = true;
  // The absolute value is needed because a quaternion and its negative describe the same rotation.
  // The 120 degree turn starts at a dot product of cos 60 = 0.5, and 1 means fully back.
  float previous = std::abs(glm::dot(model.localRotation, shop.oriDefaultRotation));
  // Five samples 0.2 s apart must strictly grow, so the turn has to be gradual and still running
  // during its first second.
  for (int i = 0; i < 5; ++i) {
    runner.RunFor(0.2f);
    const float now = std::abs(glm::dot(model.localRotation, shop.oriDefaultRotation));
    EXPECT_GT(now, previous) << "closer every moment";
    previous = now;
  }
  runner.RunFor(4.0f);
  EXPECT_NEAR(std::abs(glm::dot(model.localRotation, shop.oriDefaultRotation)), 1.0f, 1e-3f);
}

TEST_F(ShopCanvasTest, TheIdleComesBackOnTheTabChangeAfterTheDelay) {
  ShopCanvas& shop = Open();
  Animator& model = *shop.character;
  model.ClearHistory();
  shop.StartCoroutine(shop.delayTriggerTrue());
  // The flag has to be unset at 3.9 s and set by 4.1 s, which brackets the delay.
  runner.RunFor(3.9f);
  EXPECT_FALSE(shop.canTrigger);
  // A tab change before the delay has passed must not trigger the idle.
  shop.SelectItemPanelType(0);
  EXPECT_EQ(model.CountInHistory(AnimatorCallKind::SetTrigger, "goBackShopIdle"), 0);
  runner.RunFor(0.2f);
  EXPECT_TRUE(shop.canTrigger);
  shop.SelectItemPanelType(1);
  EXPECT_EQ(model.CountInHistory(AnimatorCallKind::SetTrigger, "goBackShopIdle"), 1);
  EXPECT_FALSE(shop.canTrigger) << "once per delay";
  shop.SelectItemPanelType(0);
  EXPECT_EQ(model.CountInHistory(AnimatorCallKind::SetTrigger, "goBackShopIdle"), 1);
  // Tab 2 of 4 sends the model to idle although canTrigger is still false, whereas tab 0 just
  // above did not. This tab does not depend on the delay.
  shop.SelectItemPanelType(kTabs - 2);
  EXPECT_EQ(model.CountInHistory(AnimatorCallKind::SetTrigger, "goBackShopIdle"), 2);
}

TEST_F(ShopCanvasTest, ATabChangeTakesTheTryOnOffAndPutsHerOwnLookBack) {
  ShopCanvas& shop = Open();
  // Her own hat is off and the other is on, the reverse of what the template set up.
  shop.hair[0]->SetActive(false);
  shop.hair[1]->SetActive(true);  // tried on
  gm().OnGreenScreen();
  shop.SelectItemPanelType(2);
  EXPECT_TRUE(shop.hair[0]->activeSelf());
  EXPECT_FALSE(shop.hair[1]->activeSelf());
  // The tab change also undoes OnGreenScreen: the green screen goes off and the menu environment
  // is shown again.
  EXPECT_FALSE(green->activeSelf());
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_EQ(shop.CurrentTab(), 2);
  EXPECT_TRUE(shop.barSelection[2]->transform().GetChild(1).gameObject().activeSelf());
  EXPECT_FALSE(shop.barSelection[0]->transform().GetChild(1).gameObject().activeSelf());
}

TEST_F(ShopCanvasTest, LeavingShowsTheHiddenObjectsAndRebuildsTheThriftShop) {
  Open();
  EXPECT_TRUE(gm().isShop);
  EXPECT_FALSE(street->activeSelf());
  gm().OnGreenScreen();
  ShopCanvas::instance->LeaveShop();
  runner.Step();
  EXPECT_FALSE(gm().isShop);
  EXPECT_TRUE(street->activeSelf());
  EXPECT_FALSE(green->activeSelf());
  EXPECT_EQ(ShopCanvas::instance.get(), nullptr);
  // Exactly one child means that the shop is gone and the thrift shop was built once, not added
  // beside an older one.
  ASSERT_EQ(gm().transform().childCount(), 1);
  EXPECT_EQ(gm().transform().GetChild(0).gameObject().name, "ThriftShop");
}

TEST(PriceTagRandomNumTest, ShowsADollarPriceFromTwoToNine) {
  SetLogEcho(false);
  HeadlessRunner runner;
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    GameObject& g = GameObject::Create("Tag");
    auto& text = GameObject::Create("Price", &g.transform()).AddComponent<Text>();
    auto& tag = g.AddComponent<PriceTagRandomNum>();
    tag.PriceTagText = text;
    // PriceTagText is assigned after the component is added, so the price can reach the label only
    // in the frame that follows.
    runner.Step();
    ASSERT_GE(tag.randomNum, 2);
    ASSERT_LE(tag.randomNum, 9);
    EXPECT_EQ(text.text, "$" + std::to_string(tag.randomNum));
    seen.insert(tag.randomNum);
    Destroy(g);
  }
  // This relies on chance, but safely so for an even draw: missing one of eight prices in 200
  // tries has a probability of about 8 x (7/8)^200, or 2 in 100 billion.
  EXPECT_EQ(seen.size(), 8u) << "every price turns up";
  SetLogEcho(true);
}

}  // namespace

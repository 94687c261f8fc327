// The screens of a day's start keep every widget clear of the others, of the screen's edges and of
// the shop's sign, at each window size: the thrift shop's order and pick screens (checked on
// every frame of the camera's move in, as the sign grows and shrinks behind them) and the level
// intro. HEMLOFT_LAYOUT_SHOTS=<folder> also draws each screen there for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/storage/png_codec.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/economy/coin_text.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/item_purchase.h"
#include "game/economy/shop_canvas.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/steps_manager.h"
#include "game/thriftshop/clothe_selection.h"
#include "game/thriftshop/intro.h"
#include "game/thriftshop/new_intro.h"
#include "publisher/local/banner.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;

namespace {

struct WindowSize {
  const char* name;
  int width, height;
};
void PrintTo(const WindowSize& size, std::ostream* out) {
  *out << size.name;
}

// A box on screen in pixels, y up.
struct Box {
  float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
  float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
  void Add(Vec3 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Boxes that only touch do not overlap.
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << int(b.x0) << ".." << int(b.x1) << " x " << int(b.y0) << ".." << int(b.y1)
             << "]";
}

// A widget as laid out now: its own rect and every drawn rect below it, shown or not (a label or
// a badge may reach past its parent, and hidden parts show later).
struct Widget {
  std::string name;
  Ref<GameObject> object;
  Box box;
};

Box Footprint(GameObject& object) {
  Canvas::ForceUpdateCanvases();
  Box box;
  auto add = [&box](const Transform& t) {
    if (auto* rt = dynamic_cast<const RectTransform*>(&t))
      for (const Vec3& corner : rt->GetWorldCorners()) box.Add(corner);
  };
  add(object.transform());
  for (Graphic* g : object.GetComponentsInChildren<Graphic>(true)) add(g->transform());
  return box;
}

// The sign's board as the live camera shows it: its world box's eight corners projected.
Box SignOnScreen() {
  GameObject* board = GameObject::Find("SignBoard");
  Camera* camera = Camera::main();
  Box box;
  if (!board || !camera) return box;
  const Bounds b = board->GetComponent<MeshRenderer>()->bounds();
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                      i & 4 ? b.max().z : b.min().z);
    box.Add(camera->WorldToScreenPoint(corner));
  }
  return box;
}

std::optional<std::filesystem::path> ShotFolder() {
  const char* dir = std::getenv("HEMLOFT_LAYOUT_SHOTS");
  if (!dir || !*dir) return std::nullopt;
  return std::filesystem::path(dir);
}

class ScreenLayoutTest : public hemloft::testing::GameSceneFixture,
                         public ::testing::WithParamInterface<WindowSize> {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    savedScreen_ = {Screen::width, Screen::height};
    if (ShotFolder()) {
      PlatformConfig config;
      config.width = GetParam().width;
      config.height = GetParam().height;
      config.headless = true;
      config.vsync = false;
      app_.emplace(config);
      if (app_->Init() && app_->hasGpu()) renderer_ = app_->InstallRenderer(runner.engine());
    }
    Screen::width = GetParam().width;
    Screen::height = GetParam().height;
    runner.engine().LoadSceneNow(1);
    banner_.emplace();  // the publisher's strip along the bottom, as the real package shows it
    runner.Step();
  }
  void TearDown() override {
    banner_.reset();
    renderer_.reset();
    app_.reset();
    Screen::width = savedScreen_.x;
    Screen::height = savedScreen_.y;
    GameSceneFixture::TearDown();
  }

  game::GameManager& gm() { return *game::GameManager::instance; }
  game::Step* CurrentStep() { return game::StepsManager::instance->GetCurrentStep(); }

  void Add(std::vector<Widget>& out, const std::string& name, GameObject* object) {
    ASSERT_NE(object, nullptr) << name << " is missing";
    out.push_back({name, *object, {}});
  }
  // The bar along the top and the banner along the bottom, on every screen.
  void AddFrame(std::vector<Widget>& out) {
    for (const char* name : {"Pause", "Settings", "Balance"})
      Add(out, name, GameObject::Find(std::string("UI/Menu/MenuBar/") + name));
    Add(out, "Banner", banner_->strip());
  }
  // The named children of the current step's screen (of its child `under`, when given).
  void AddStepWidgets(std::vector<Widget>& out, const std::string& under,
                      std::initializer_list<const char*> names) {
    game::StepsManager* steps = game::StepsManager::instance.get();
    ASSERT_TRUE(steps && steps->stepUI);
    Transform& entry = steps->stepUI->transform().GetChild(steps->GetCurrentStepIndex());
    Transform* screen = under.empty() ? &entry : entry.Find(under);
    ASSERT_NE(screen, nullptr) << entry.gameObject().name << " has no " << under;
    for (const char* name : names) {
      Transform* t = screen->Find(name);
      Add(out, name, t ? &t->gameObject() : nullptr);
    }
  }

  // Every pair of widgets apart, each one on the screen, and (on the shop) each clear of the sign.
  void ExpectApart(std::vector<Widget>& widgets, bool sign) {
    const Box screen{0.0f, 0.0f, float(Screen::width), float(Screen::height)};
    for (Widget& w : widgets) w.box = Footprint(*w.object);
    for (size_t i = 0; i < widgets.size(); ++i) {
      EXPECT_TRUE(widgets[i].box.Inside(screen))
          << widgets[i].name << " " << widgets[i].box << " leaves the screen";
      for (size_t j = i + 1; j < widgets.size(); ++j)
        EXPECT_FALSE(widgets[i].box.Overlaps(widgets[j].box))
            << widgets[i].name << " " << widgets[i].box << " overlaps " << widgets[j].name << " "
            << widgets[j].box;
    }
    if (!sign) return;
    const Box board = SignOnScreen();
    for (const Widget& w : widgets)
      EXPECT_FALSE(w.box.Overlaps(board)) << w.name << " " << w.box << " covers the sign " << board;
  }

  // Steps `seconds` of frames; on each, the widgets shown then must be clear of the sign.
  void RunKeepingTheSignClear(const std::vector<Widget>& widgets, float seconds) {
    int reported = 0;
    const int frames = int(seconds / runner.frameTime() + 0.5f);
    for (int f = 0; f < frames; ++f) {
      runner.Step();
      const Box board = SignOnScreen();
      for (const Widget& w : widgets) {
        GameObject* g = w.object.get();
        if (!g || !g->activeInHierarchy()) continue;
        const Box box = Footprint(*g);
        if (box.Overlaps(board) && reported++ < 3)
          ADD_FAILURE() << "frame " << f << ": " << w.name << " " << box << " covers the sign "
                        << board;
      }
    }
  }

  void Shot(const std::string& screen) {
    auto folder = ShotFolder();
    if (!folder || !renderer_) return;
    runner.Step();
    std::optional<Image> image = app_->ReadBackBuffer();
    ASSERT_TRUE(image.has_value());
    std::filesystem::create_directories(*folder);
    std::string error;
    EXPECT_TRUE(WritePngFile(*folder / (std::string(GetParam().name) + "-" + screen + ".png"),
                             *image, &error))
        << error;
  }

  std::optional<publisher::Banner> banner_;
  std::optional<Application> app_;
  std::shared_ptr<RenderSystem> renderer_;
  Vec2 savedScreen_{0.0f};
};

TEST_P(ScreenLayoutTest, ThriftShopOrderAndPickKeepClearOfEachOtherAndTheSign) {
  ASSERT_TRUE(runner.StepUntil(
      [&] { return dynamic_cast<game::NewIntro*>(CurrentStep()) != nullptr; }, 600));
  std::vector<Widget> order;
  AddFrame(order);
  AddStepWidgets(order, "IntroCanvas",
                 {"CustomerPicture", "DialogueBox", "DayButton", "CharactersButton", "ShopButton"});
  // From the first frame of the order, through the camera's move, until the "Day" button has
  // been up a while.
  RunKeepingTheSignClear(order, 2.5f);
  auto* intro = dynamic_cast<game::NewIntro*>(CurrentStep());
  ASSERT_NE(intro, nullptr);
  ASSERT_TRUE(intro->canClick);
  {
    SCOPED_TRACE("order");
    ExpectApart(order, true);
  }
  Shot("thrift-order");

  runner.Tap(hemloft::testing::ScreenCentreOf(*intro->nextButton));
  ASSERT_NE(dynamic_cast<game::ClotheSelection*>(CurrentStep()), nullptr);
  std::vector<Widget> pick;
  AddFrame(pick);
  AddStepWidgets(pick, "", {"SpeechBubble", "SwipeHint", "TapHint", "VipBadge", "HandVipBadge"});
  RunKeepingTheSignClear(pick, 2.5f);
  {
    SCOPED_TRACE("pick");
    ExpectApart(pick, true);
  }
  Shot("thrift-pick");
}

TEST_P(ScreenLayoutTest, LevelIntroKeepsItsCardAndWordsClearOfTheHeader) {
  // Past the shop's start, as after a pick.
  ASSERT_TRUE(runner.StepUntil(
      [&] { return dynamic_cast<game::NewIntro*>(CurrentStep()) != nullptr; }, 600));
  gm().isVIP = true;  // so the picture shows the card's badge too
  Destroy(gm().transform().GetChild(0).gameObject());
  gm().spawnLevel(gm().fleaMarket[0].levelNumber1);
  runner.RunFor(3.2f);  // the button is up and the day's wipe has gone
  auto* intro = dynamic_cast<game::Intro*>(CurrentStep());
  ASSERT_NE(intro, nullptr);
  ASSERT_TRUE(intro->canClick);
  gm().ShowAvatarPage(false);  // day one opens the character choice over it
  runner.Step();
  ASSERT_TRUE(gm().levelTracker && gm().levelTracker->activeInHierarchy())
      << "the day's header shows";
  std::vector<Widget> widgets;
  AddFrame(widgets);
  Add(widgets, "LevelTracker", gm().levelTracker.get());
  AddStepWidgets(widgets, "IntroCanvas", {"TargetPictureCard", "DialogueBox", "DayButton"});
  ExpectApart(widgets, false);
  Shot("level-intro");
}

void ExpectFigureFits(GameObject& pill, const std::string& figure, const char* textName, const char* coinName);

TEST_P(ScreenLayoutTest, ShopKeepsItsTabsSheetAndButtonsApart) {
  store.SetInt(std::string(game::keys::levelCount), 1);
  store.SetInt(std::string(game::keys::ToUnlock), 3);
  runner.engine().LoadSceneNow(1);
  ASSERT_TRUE(runner.StepUntil([&] {
    auto* intro = dynamic_cast<game::NewIntro*>(CurrentStep());
    return intro && intro->canClick;
  }, 900));
  runner.Tap(hemloft::testing::ScreenCentreOf(*GameObject::Find("ShopButton")));
  runner.RunFor(1.5f);
  game::ShopCanvas* shop = game::ShopCanvas::instance.get();
  ASSERT_NE(shop, nullptr);
  // A six-figure balance: the widest the bar has to hold beside the title and its tag.
  Prefs::SetInt(game::keys::balance, 999999);
  game::UpgradeManager::instance->SyncLocalVariables();
  game::UpgradeManager::UpdateBalance.Invoke();
  auto items = [shop](int tab) { return shop->itemPanel[size_t(tab)]->GetComponentInChildren<game::ItemPurchase>(); };
  auto tap = [this](GameObject& g) {
    runner.Tap(hemloft::testing::ScreenCentreOf(g));
    runner.RunFor(1.2f);
  };
  Transform& screen = *shop->transform().Find("ShopScreen");
  for (int tab : {0, 5, 8}) {
    tap(*shop->barSelection[size_t(tab)]);
    game::ItemPurchase* panel = items(tab);
    tap(panel->Item(tab == 5 ? 4 : tab == 8 ? 3 : 4)->gameObject());  // a priced one: the buy button shows
    std::vector<Widget> widgets;
    AddFrame(widgets);
    for (const char* name : {"Title", "PriceTag", "BackButton", "Tabs"}) Add(widgets, name, &screen.Find(name)->gameObject());
    Transform& sheet = shop->itemPanel[size_t(tab)]->transform();
    Add(widgets, "Heading", &sheet.Find("Heading")->gameObject());
    Add(widgets, "Buy", panel->button.get());
    Add(widgets, "Items", &panel->gameObject());
    SCOPED_TRACE(shop->itemPanel[size_t(tab)]->name);
    ExpectApart(widgets, false);
    // Every price on the sheet's badges fits beside its coin.
    for (int i = 0; i < int(panel->toggle.size()); ++i) {
      game::ItemLockedState* item = panel->Item(i);
      if (!item || !item->LockedState() || item->isRewarded) continue;
      ExpectFigureFits(item->lockedObj->transform().GetChild(0).gameObject(), game::ShortCoinText(item->UnlockCost()),
                       "Cost", "PriceIcon");
    }
    // The tabs sit on the sheet's top edge, not over its content.
    Box tabs = Footprint(screen.Find("Tabs")->gameObject()), heading = Footprint(sheet.Find("Heading")->gameObject());
    EXPECT_GE(tabs.y0, heading.y1);
    Shot(std::string("shop-") + shop->itemPanel[size_t(tab)]->name);
  }
  // Bought: the owned label where the button was.
  tap(*items(8)->button);
  EXPECT_TRUE(items(8)->ownedText->activeSelf());
  Shot("shop-bought");
  tap(screen.Find("BackButton")->gameObject());
  ASSERT_TRUE(runner.StepUntil([&] {
    auto* intro = dynamic_cast<game::NewIntro*>(CurrentStep());
    return intro && intro->canClick;
  }, 900));
  runner.RunFor(1.0f);
  Shot("thrift-after-shop");
}

// The box of a rect alone, without its children.
Box OwnBox(GameObject& object) {
  Canvas::ForceUpdateCanvases();
  Box box;
  if (auto* rt = dynamic_cast<RectTransform*>(&object.transform()))
    for (const Vec3& corner : rt->GetWorldCorners()) box.Add(corner);
  return box;
}

// A pill (a balance, a price tag) shows `figure` whole, on one line, drawn inside its text's
// rect, which keeps inside the pill and clear of the coin.
void ExpectFigureFits(GameObject& pill, const std::string& figure, const char* textName = "Amount",
                      const char* coinName = "Coin") {
  SCOPED_TRACE(pill.name + " with " + figure);
  Transform* amountT = pill.transform().Find(textName);
  Transform* coinT = pill.transform().Find(coinName);
  ASSERT_TRUE(amountT && coinT);
  Text& amount = *amountT->GetComponent<Text>();
  EXPECT_EQ(amount.text, figure);
  const Box own = OwnBox(pill), text = OwnBox(amount.gameObject()), coin = OwnBox(coinT->gameObject());
  EXPECT_TRUE(text.Inside(own)) << text << " outside " << own;
  EXPECT_FALSE(text.Overlaps(coin)) << text << " over the coin " << coin;
  const TextLayout& layout = amount.layout();
  EXPECT_EQ(layout.lines.size(), 1u);
  EXPECT_FALSE(layout.truncated);
  EXPECT_EQ(layout.visibleChars, int(figure.size()));
  const Rect r = static_cast<RectTransform&>(amount.transform()).rect();
  // A glyph's bitmap may pass its advance by a pixel's antialiasing.
  const float pixel = r.width / std::max(1.0f, text.x1 - text.x0);
  for (const PlacedGlyph& g : layout.glyphs) {
    EXPECT_GE(g.quad.xMin(), r.xMin() - pixel) << "a glyph runs out to the left";
    EXPECT_LE(g.quad.xMax(), r.xMax() + pixel) << "a glyph runs out to the right";
  }
}

TEST_P(ScreenLayoutTest, AWideBalanceAndTheRoomsDearestPricesStayInsideTheirPills) {
  store.SetInt(std::string(game::keys::levelCount), 1);
  ASSERT_TRUE(runner.StepUntil([&] {
    auto* intro = dynamic_cast<game::NewIntro*>(CurrentStep());
    return intro && intro->canClick;
  }, 900));
  GameObject* bar = GameObject::Find("UI/Menu/MenuBar/Balance");
  ASSERT_NE(bar, nullptr);
  // Six figures at full size; seven still fit, set smaller.
  for (int balance : {999999, 1234567}) {
    Prefs::SetInt(game::keys::balance, balance);
    game::UpgradeManager::UpdateBalance.Invoke();
    runner.Step();
    ExpectFigureFits(*bar, game::CoinText(balance));
  }
  Shot("balance-bar");

  runner.Tap(hemloft::testing::ScreenCentreOf(*GameObject::Find("RoomButton")));
  runner.RunFor(0.5f);
  game::UpgradeManager& room = *game::UpgradeManager::instance;
  ASSERT_TRUE(room.isRoomOpen());
  GameObject& pill = room.balancetext->transform().parent()->gameObject();
  for (int balance : {999999, 1234567}) {
    Prefs::SetInt(game::keys::balance, balance);
    room.UpdateUI();
    runner.Step();
    ExpectFigureFits(pill, game::CoinText(balance));
  }
  // The last step of each track, its dearest price.
  room.floorLevel = room.MaxLevel("floor") - 1;
  room.wallLevel = room.MaxLevel("wall") - 1;
  room.decorLevel = room.MaxLevel("decor") - 1;
  room.UpdateUI();
  runner.Step();
  for (auto [tag, price] : {std::pair{room.price2.get(), room.currentFloorPrice},
                            std::pair{room.price3.get(), room.currentWallPrice},
                            std::pair{room.price1.get(), room.currentDecorPrice}}) {
    ASSERT_NE(tag, nullptr);
    EXPECT_GE(price, 10000);
    ExpectFigureFits(tag->gameObject(), game::CoinText(price), "Price");
  }
  Shot("balance-room");
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutTest,
                         ::testing::Values(WindowSize{"Portrait540x960", 540, 960},
                                           WindowSize{"Portrait1080x1920", 1080, 1920},
                                           WindowSize{"Landscape960x540", 960, 540},
                                           WindowSize{"Landscape1920x1080", 1920, 1080}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                           return info.param.name;
                         });

}  // namespace

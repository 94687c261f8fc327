// The portrait-first screens in any window shape: every control of the thrift screen, the menus
// and the character choice must be inside the window and the topmost thing at its centre (not
// under the banner or another panel), so a player can press it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/flow/game_manager.h"
#include "game/thriftshop/new_intro.h"
#include "publisher/local/local_services.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;

namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct WindowShape {
  const char* name;
  int width, height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WindowShape; failures then show the shape's name instead of raw bytes.
void PrintTo(const WindowShape& s, std::ostream* out) {
  *out << s.name;
}

// Brings the game scene up in one window shape with the local services package in place, and hands
// over to the test once the order screen accepts clicks.
class WindowShapeTest : public hemloft::testing::GameSceneFixture,
                        public ::testing::WithParamInterface<WindowShape> {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    savedWidth_ = Screen::width;
    savedHeight_ = Screen::height;
    // The size is set before the scene loads, so the screens are laid out for this shape from
    // their first frame.
    Screen::width = GetParam().width;
    Screen::height = GetParam().height;
    // The real package, for its banner; the consent is already answered.
    std::ofstream(dir_ / publisher::LocalServices::kConsentFileName) << R"({"state": "PA"})";
    // Built only after the consent file is on disk: the temporary stream above closes at the end
    // of its own statement.
    local_.emplace(runner.engine(), dir_.path());
    publisher::Services::Use(&*local_);
    runner.engine().LoadSceneNow(1);
    ASSERT_TRUE(runner.StepUntil(
        [] {
          auto* intro = FindObjectOfType<game::NewIntro>();
          return intro && intro->canClick && GameObject::Find("DayButton");
        },
        900));
  }
  void TearDown() override {
    // The global pointer refers to the object inside local_, so it is cleared before that object
    // is destroyed.
    publisher::Services::Use(nullptr);
    local_.reset();
    Screen::width = savedWidth_;
    Screen::height = savedHeight_;
    GameSceneFixture::TearDown();
  }

  // Every control that can be pressed now below `root` (null: all of them): inside the window,
  // and what a tap at its centre reaches.
  std::vector<std::string> Unpressable(GameObject* root = nullptr) const {
    std::vector<std::string> problems;
    const float w = float(Screen::width), h = float(Screen::height);
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
      // Disabled or non-interactable controls cannot be pressed, so being covered is no problem
      // for them.
      if (!s->isActiveAndEnabled() || !s->interactable) continue;
      if (root && !s->transform().IsChildOf(root->transform())) continue;
      auto* rect = dynamic_cast<RectTransform*>(&s->transform());
      if (!rect) continue;
      const auto c = rect->GetWorldCorners();
      const std::string name = s->gameObject().name;
      // Corner 0 is the lower left and corner 2 the upper right. Half a pixel is allowed for
      // rounding: in a 540 wide window a right edge at 540.4 passes and one at 540.6 is reported.
      if (c[0].x < -0.5f || c[0].y < -0.5f || c[2].x > w + 0.5f || c[2].y > h + 0.5f) {
        problems.push_back(name + " reaches outside the window");
        // One report per control is enough; the centre is not tested once it reaches outside.
        continue;
      }
      const Vec2 centre((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
      const auto hits = EventSystem::RaycastAll(centre);
      GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
      // The topmost hit may be a label or icon below the control, which still counts as reaching
      // it.
      if (!top || !top->transform().IsChildOf(s->transform()))
        problems.push_back(name + " is covered by " + (top ? top->name : std::string("nothing")));
    }
    return problems;
  }

  hemloft::testing::TempDir dir_{"layout"};
  std::optional<publisher::LocalServices> local_;
  int savedWidth_ = 0, savedHeight_ = 0;
};

TEST_P(WindowShapeTest, ThriftScreenControlsArePressable) {
  for (const char* name : {"DayButton", "CharactersButton", "ShopButton", "Pause", "Settings"})
    ASSERT_NE(GameObject::Find(name), nullptr) << name;
  // Comparing with an empty list makes a failure print every problem found, not just that there
  // was one.
  EXPECT_EQ(Unpressable(), std::vector<std::string>{});
}

TEST_P(WindowShapeTest, MenuAndCharacterChoiceControlsArePressable) {
  using hemloft::testing::ScreenCentreOf;
  // Gives null both when the button is missing and when its panel did not open, so the caller's
  // one assertion covers either case.
  auto open = [&](const char* button, const char* panel) -> GameObject* {
    GameObject* b = GameObject::Find(button);
    if (!b) return nullptr;
    runner.Tap(ScreenCentreOf(*b));
    runner.RunFor(0.5f);
    GameObject* p = GameObject::Find(panel);
    return p && p->activeInHierarchy() ? p : nullptr;
  };
  GameObject* settings = open("UI/Menu/MenuBar/Settings", "MenuPanels/SettingsPanel");
  ASSERT_NE(settings, nullptr);
  // Limited to the panel's own controls, since an open panel may cover those behind it.
  EXPECT_EQ(Unpressable(settings), std::vector<std::string>{}) << "settings";
  // The panel is closed again so that it does not lie over the button tapped next.
  runner.Tap(ScreenCentreOf(*GameObject::Find("MenuPanels/SettingsPanel/Card/Close")));
  runner.RunFor(0.5f);

  GameObject* pause = open("UI/Menu/MenuBar/Pause", "MenuPanels/PausePanel");
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(Unpressable(pause), std::vector<std::string>{}) << "pause";
  runner.Tap(ScreenCentreOf(*GameObject::Find("MenuPanels/PausePanel/Card/Resume")));
  runner.RunFor(0.5f);

  auto* gm = game::GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  runner.Tap(ScreenCentreOf(*GameObject::Find("CharactersButton")));
  runner.RunFor(0.5f);
  ASSERT_TRUE(gm->avatarPanel && gm->avatarPanel->activeInHierarchy());
  EXPECT_EQ(Unpressable(gm->avatarPanel.get()), std::vector<std::string>{}) << "character choice";
}

TEST_P(WindowShapeTest, AutoplayFinishesADay) {
  app::AutoplayDriver bot(runner.engine(), 3, &*local_);
  int loads = 0;
  // Subscribed after SetUp has already loaded the game scene, so the count starts at 0 and the
  // first load it sees is the one that follows the finished day.
  Subscription counter = runner.engine().sceneLoaded.Subscribe([&](int i) { loads += i == 1; });
  for (int frame = 0; frame < 20000 && loads == 0; ++frame) {
    bot.BeforeFrame();
    runner.Step();
  }
  EXPECT_EQ(loads, 1) << "the day never ended";
  EXPECT_EQ(store.GetInt("level"), 1);
}

// Each of the three shapes runs all three tests above, nine in total.
INSTANTIATE_TEST_SUITE_P(Windows, WindowShapeTest,
                         ::testing::Values(WindowShape{"Portrait540x960", 540, 960},
                                           WindowShape{"Landscape960x540", 960, 540},
                                           WindowShape{"Landscape1920x1080", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

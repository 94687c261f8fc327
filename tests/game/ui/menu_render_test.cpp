// The menu drawn through the real renderer over the real game scene: pictures are written for a
// person to look at ($HEMLOFT_MENU_SHOTS, else a folder under $HEMLOFT_TEST_TMP) and the pixels
// that matter are checked. Skipped without a GL context.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "content/content.h"
#include "content/ui/menu_ui.h"
#include "content/ui/ui_builder.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/render/render_system.h"
#include "engine/storage/png_codec.h"
#include "engine/storage/prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/ui_controller.h"
#include "publisher/recording_services.h"
#include "tests/support/game_scene_fixture.h"

using namespace engine;

namespace {

// An empty variable counts as unset, so the choice falls through to the next one and ends at /tmp.
// The first folder is used as given; the other two get a menu-shots subfolder.
std::filesystem::path ShotFolder() {
  if (const char* dir = std::getenv("HEMLOFT_MENU_SHOTS"); dir && *dir) return dir;
  const char* tmp = std::getenv("HEMLOFT_TEST_TMP");
  return std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "menu-shots";
}

float Distance(const Image& img, Vec2 p, Color c) {
  const std::uint8_t* px = img.At(std::clamp(int(p.x), 0, img.width - 1), std::clamp(int(p.y), 0, img.height - 1));
  return std::max({std::fabs(px[0] / 255.0f - c.r), std::fabs(px[1] / 255.0f - c.g), std::fabs(px[2] / 255.0f - c.b)});
}

// Mean of the three channels, 0 for black and 1 for white; a pure red pixel gives 1/3. The point
// is not clamped, so it has to lie inside the picture.
float Brightness(const Image& img, Vec2 p) {
  const std::uint8_t* px = img.At(int(p.x), int(p.y));
  return (px[0] + px[1] + px[2]) / (3.0f * 255.0f);
}

// A point of a rect at fractions (fx, fy) of its size, in window pixels.
Vec2 PointOf(const Component& c, float fx = 0.5f, float fy = 0.5f) {
  // Corners 0 and 2 are opposite, so 0.5 for both fractions is the centre. A transform that is not
  // a RectTransform makes the reference cast throw.
  const auto corners = dynamic_cast<const RectTransform&>(c.transform()).GetWorldCorners();
  return {corners[0].x + (corners[2].x - corners[0].x) * fx, corners[0].y + (corners[2].y - corners[0].y) * fy};
}

class MenuRenderTest : public hemloft::testing::GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    PlatformConfig config;
    config.width = 540;
    config.height = 960;
    config.headless = true;
    config.vsync = false;
    app_.emplace(config);
    if (!app_->Init() || !app_->hasGpu()) GTEST_SKIP() << "no GL context available";
    // The renderer goes in before scene 1 loads. After a skip this line is not reached, so
    // renderer_ stays null and the reset in TearDown does nothing.
    renderer_ = app_->InstallRenderer(runner.engine());
    runner.engine().LoadSceneNow(1);
    runner.Step(120);
  }
  void TearDown() override {
    // The renderer is let go while app_ still exists; app_ is destroyed later, with the fixture
    // object.
    renderer_.reset();
    GameSceneFixture::TearDown();
  }
  Image Frame() {
    // A frame is run first so the picture shows what the last tap changed.
    runner.Step();
    auto img = app_->ReadBackBuffer();
    EXPECT_TRUE(img.has_value());
    return img ? *img : Image();
  }
  void Save(const Image& img, const std::string& name) {
    std::filesystem::create_directories(ShotFolder());
    std::string error;
    EXPECT_TRUE(WritePngFile(ShotFolder() / name, img, &error)) << error;
  }
  Button* Find(const char* path) {
    GameObject* g = GameObject::Find(path);
    return g ? g->GetComponent<Button>() : nullptr;
  }
  void Tap(const Component* c) {
    // A failed ASSERT leaves only this helper; the test itself carries on with the failure
    // recorded.
    ASSERT_NE(c, nullptr);
    runner.Tap(PointOf(*c));
  }

  std::optional<Application> app_;
  std::shared_ptr<RenderSystem> renderer_;
};

TEST_F(MenuRenderTest, BarSettingsPauseAndNoAdsAsDrawn) {
  Button* pause = Find("UI/Menu/MenuBar/Pause");
  Button* settings = Find("UI/Menu/MenuBar/Settings");
  ASSERT_NE(pause, nullptr);
  ASSERT_NE(settings, nullptr);

  const Image bar = Frame();
  Save(bar, "menu_bar.png");
  // The round buttons: white discs with an ink icon in the middle.
  EXPECT_LT(Distance(bar, PointOf(*pause, 0.5f, 0.12f), Color::white()), 0.1f);
  EXPECT_LT(Distance(bar, PointOf(*settings, 0.5f, 0.64f), content::ui::palette::ink), 0.1f);
  const Vec2 corner(4, 4);
  // Corner brightness with no panel up. Each later shade check wants at least 0.1 less: from 0.7
  // it must fall below 0.6.
  const float open = Brightness(bar, corner);

  services.consent = publisher::ConsentState::UA;
  Tap(settings);
  runner.RunFor(0.5f);
  const Image panel = Frame();
  Save(panel, "settings_panel.png");
  EXPECT_LT(Brightness(panel, corner), open - 0.1f);  // the shade is over the game
  Button* mute = Find("MenuPanels/SettingsPanel/Card/SoundRow/Sound");
  ASSERT_NE(mute, nullptr);
  // Sound on: the track's left end is lit; off: the white knob sits there.
  EXPECT_LT(Distance(panel, PointOf(*mute, 0.17f, 0.5f), content::ui::palette::pink), 0.08f);
  Tap(mute);
  const Image muted = Frame();
  Save(muted, "settings_sound_off.png");
  EXPECT_LT(Distance(muted, PointOf(*mute, 0.17f, 0.5f), Color::white()), 0.08f);
  Tap(Find("MenuPanels/SettingsPanel/Card/Close"));
  EXPECT_EQ(Time::timeScale, 1.0f);

  Tap(pause);
  Save(Frame(), "pause_panel.png");
  // Resume takes the pause panel down, so the dark corner checked further on has to come from the
  // notice.
  Tap(Find("MenuPanels/PausePanel/Card/Resume"));

  GameObject& notice = Instantiate(content::NoAdsTemplate());
  const Image noAds = Frame();
  Save(noAds, "no_ads_panel.png");
  Button* ok = nullptr;
  for (Button* b : notice.GetComponentsInChildren<Button>()) ok = b;
  ASSERT_NE(ok, nullptr);
  EXPECT_LT(Distance(noAds, PointOf(*ok, 0.5f, 0.15f), content::ui::palette::pink), 0.05f);
  EXPECT_LT(Brightness(noAds, corner), open - 0.1f);
}

}  // namespace

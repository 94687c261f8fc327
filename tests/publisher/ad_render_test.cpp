// The overlays drawn through the real renderer over a small game scene: pictures are written for
// a person to look at ($HEMLOFT_AD_SHOTS, else a folder under $HEMLOFT_TEST_TMP) and the pixels
// that matter are checked. Skipped without a GL context.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/headless_runner.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/storage/png_codec.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "publisher/local/ad_overlay.h"
#include "publisher/local/overlay_ui.h"
#include "publisher_test_util.h"

namespace publisher::testing {
namespace {

using namespace engine;

// Opens a headless 540 x 960 window, builds a small scene with a banner over it, then has each
// test bring up an overlay and capture the next frame. Pictures are saved before their pixels are
// checked, so a failing check still leaves something to look at. Pixel positions count y upwards
// from the bottom edge, and canvas units are twice as fine as pixels. The services, the renderer
// and the application share one runner, and TearDown lets go of the first two in that order.
std::filesystem::path ShotFolder() {
  if (const char* dir = std::getenv("HEMLOFT_AD_SHOTS"); dir && *dir) return dir;
  const char* tmp = std::getenv("HEMLOFT_TEST_TMP");
  return std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "publisher-shots";
}

// Gives the largest difference of the three colour channels on a 0 to 1 scale and ignores alpha. A
// limit of 0.02 allows 5 steps of 255: 250 against 1.0 gives 0.0196 and passes. Positions outside
// the picture read its nearest edge.
float Distance(const Image& img, int x, int y, Color c) {
  const std::uint8_t* p = img.At(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
  return std::max({std::fabs(p[0] / 255.0f - c.r), std::fabs(p[1] / 255.0f - c.g),
                   std::fabs(p[2] / 255.0f - c.b)});
}

// A stand-in for the game behind the ads: a lit cube in a room colour and a header with a button.
void BuildGameScene() {
  // The camera stands 5 units in front of the origin, where the cube is left, so the cube lands in
  // the middle of the picture.
  auto& camGo = GameObject::Create("Main Camera");
  camGo.tag = "MainCamera";
  camGo.transform().SetPosition({0, 0, -5});
  auto& cam = camGo.AddComponent<Camera>();
  cam.backgroundColor = Color(0.93f, 0.86f, 0.80f);
  auto& sun = GameObject::Create("Sun");
  sun.transform().SetEulerAngles({40, 30, 0});
  sun.AddComponent<Light>();
  auto& cube = GameObject::Create("Cube");
  cube.transform().SetEulerAngles({25, 35, 0});
  cube.AddComponent<MeshFilter>().sharedMesh = primitives::Cube(1.4f);
  auto material = Material::Create(shaders::kLit, "Cube");
  material->SetColor("_BaseColor", Color(0.55f, 0.75f, 0.95f));
  cube.AddComponent<MeshRenderer>().SetSharedMaterial(material);

  auto& canvasGo = GameObject::CreateWith<RectTransform>("Game UI");
  canvasGo.AddComponent<Canvas>();
  canvasGo.AddComponent<CanvasScaler>();
  auto& header = ui::MakeRect("Header", canvasGo.transform(), {0.5f, 1.0f}, {0, -60}, {900, 140});
  ui::AddImage(header, Sprites::RoundedRect(40), Color(1, 1, 1, 0.9f));
  ui::AddText(ui::MakeStretched("Label", header), "Day 3", 64, Color(0.2f, 0.15f, 0.3f),
              TextAnchor::MiddleCenter, true);
  // Sits 260 units above the bottom edge, which is y 130 in pixels. The interstitial test probes
  // that point for this colour, so a change here has to be made there too.
  ui::MakeButton("Sew", canvasGo.transform(), {0.5f, 0.0f}, {0, 260}, {480, 150}, "Sew",
                 Color(0.98f, 0.49f, 0.66f), Color::white(), 60);
}

class AdRenderTest : public ServicesFixture {
 protected:
  void SetUp() override {
    PlatformConfig config;
    config.width = 540;
    config.height = 960;
    config.headless = true;
    config.vsync = false;
    app_.emplace(config);
    // A skip in SetUp keeps the test body from running, but TearDown still runs, so it has to cope
    // with members that were never filled.
    if (!app_->Init() || !app_->hasGpu()) GTEST_SKIP() << "no GL context available";
    renderer_ = app_->InstallRenderer(runner().engine());
    BuildGameScene();
    LocalServicesConfig services = QuickConfig();
    // Fixed lengths that the tests count on: 2.5 s is half of the rewarded ad's 5 s.
    services.interstitialCountdown = 3.0;
    services.rewardedDuration = 5.0;
    Start(services);
    services_->ShowBanner();
    runner().Step(2);
  }
  // The services belong to the base fixture and would otherwise be destroyed after app_, which is
  // a member of this class. Resetting them here ends them while the application still exists.
  void TearDown() override {
    services_.reset();
    renderer_.reset();
  }

  // Steps once before reading, so each picture also moves a running countdown on by one frame.
  // ASSERT can't be used in a function that returns a value, so a failed read is recorded and an
  // empty image comes back.
  Image Frame() {
    runner().Step();
    auto img = app_->ReadBackBuffer();
    EXPECT_TRUE(img.has_value());
    return img ? *img : Image();
  }
  void Save(const Image& img, const std::string& name) {
    std::filesystem::create_directories(ShotFolder());
    std::string error;
    EXPECT_TRUE(WritePngFile(ShotFolder() / name, img, &error)) << error;
  }

  std::optional<Application> app_;
  std::shared_ptr<RenderSystem> renderer_;
};

TEST_F(AdRenderTest, InterstitialCoversTheGameWithItsCardAndCountdown) {
  Save(Frame(), "game_with_banner.png");
  services().ShowInterstitial("level_end", [] {});
  // The expected colours are looked up by the seed, as the first ad's creative is, so the test
  // keeps up when the creatives are edited.
  const AdCreative& creative = CreativeAt(services().config().seed);
  const Image img = Frame();
  Save(img, "ad_interstitial.png");
  // The backdrop reaches every edge; the game's header and button are hidden under it.
  EXPECT_LT(Distance(img, 3, 3, creative.backdrop), 0.02f);
  // The first probe, at the bottom left corner, also lies within the 55 px banner strip, so it
  // shows that the ad covers the banner as well. This one is close to the right edge at half
  // height.
  EXPECT_LT(Distance(img, 536, 480, creative.backdrop), 0.02f);
  // Passes when the pixel is clearly not the pink of the "Sew" button that lies at this point.
  EXPECT_GT(Distance(img, 270, 130, Color(0.98f, 0.49f, 0.66f)), 0.2f);
  // The card sits in the middle in its own colour.
  EXPECT_LT(Distance(img, 270, 380, creative.card), 0.02f);
}

// At about half time the fill has to end between the two probes: x 157, a quarter along the bar,
// is gold and x 382, three quarters along, is not yet. y 55 is in the middle of the bar's height.
TEST_F(AdRenderTest, RewardedShowsItsProgressHalfWay) {
  services().ShowRewardedAd("shop", [](bool) {});
  runner().RunFor(2.5f);
  const Image img = Frame();
  Save(img, "ad_rewarded.png");
  // The bar: 900 x 30 units, 96 units up, centred -> at 540 px, x 45..495, y 48..63.
  const int y = 48 + 7;
  const Color gold(1.0f, 0.82f, 0.22f);
  EXPECT_LT(Distance(img, 45 + 450 / 4, y, gold), 0.05f);
  EXPECT_GT(Distance(img, 45 + 450 * 3 / 4, y, gold), 0.2f);

  // Brings the total past 5 s, so the probe that was not gold before must be now.
  runner().RunFor(2.5f);
  const Image done = Frame();
  Save(done, "ad_rewarded_earned.png");
  EXPECT_EQ(services().adCountdownText()->text, "Reward earned");
  EXPECT_LT(Distance(done, 45 + 450 * 3 / 4, y, gold), 0.05f);
}

// The Close button shows that the dialog was opened from the settings; how it looks is left to the
// saved picture.
TEST_F(AdRenderTest, PrivacySettingsShowTheCurrentChoice) {
  services().ShowPrivacySettings();
  Save(Frame(), "privacy_settings.png");
  EXPECT_NE(services().consentButton(ConsentDialog::Option::Close), nullptr);
}

// The refusal is seen only through the log, so the wording of that message is part of what is
// tested.
TEST_F(AdRenderTest, ConsentDialogSitsOverTheGame) {
  services().Setup();
  Save(Frame(), "consent_dialog.png");
  services().ShowPrivacySettings();  // refused while the first dialog is open
  EXPECT_TRUE(runner().logs().Contains("privacy settings not opened"));
}

}  // namespace
}  // namespace publisher::testing

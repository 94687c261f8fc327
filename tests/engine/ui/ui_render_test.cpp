// The panel scene drawn through the real renderer (SDL offscreen + GL), checked by its pixels
// and driven by scripted pointer input.

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/core/headless_runner.h"
#include "engine/platform/application.h"
#include "engine/render/render_system.h"
#include "engine/storage/png_codec.h"
#include "engine/ui/event_system.h"
#include "ui_scene.h"

namespace engine::ui_test {
namespace {

struct Rgb {
  float r, g, b;
};

Rgb PixelAt(const Image& img, int x, int y) {
  const std::uint8_t* p = img.At(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

float Distance(Rgb a, Color b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// Screen box of the glyphs of characters [first, last) of a text.
Rect GlyphBox(Text& text, int first, int last) {
  const Mat4 m = text.transform().localToWorldMatrix();
  Vec2 lo(1e9f), hi(-1e9f);
  for (const PlacedGlyph& g : text.layout().glyphs) {
    if (g.charIndex < first || g.charIndex >= last) continue;
    for (Vec2 c : {Vec2(g.quad.xMin(), g.quad.yMin()), Vec2(g.quad.xMax(), g.quad.yMax())}) {
      const Vec2 p(m * Vec4(c, 0, 1));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class UiRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformConfig config;
    config.width = 540;
    config.height = 960;
    config.headless = true;
    config.vsync = false;
    app_.emplace(config);
    if (!app_->Init() || !app_->hasGpu()) GTEST_SKIP() << "no GL context available";
    renderer_ = app_->InstallRenderer(runner_.engine());
    scene_ = BuildPanelScene();
    runner_.Step(2);
  }

  Image Frame() {
    runner_.Step();
    auto img = app_->ReadBackBuffer();
    EXPECT_TRUE(img.has_value());
    return img ? *img : Image();
  }

  HeadlessRunner runner_;
  std::optional<Application> app_;
  std::shared_ptr<RenderSystem> renderer_;
  PanelScene scene_;
};

TEST_F(UiRenderTest, TaggedWordIsDrawnInItsColourAndTheRestInTheTextColour) {
  const Image img = Frame();
  // "Sew a " is 6 characters, "dress" the next 5 (tags are not characters).
  const Rect tagged = GlyphBox(*scene_.title, 6, 11);
  const Rect plain = GlyphBox(*scene_.title, 0, 3);
  ASSERT_GT(tagged.width, 20.0f);
  ASSERT_GT(plain.width, 10.0f);
  auto countInk = [&](const Rect& box, auto isColour) {
    int ink = 0, matching = 0;
    for (int y = int(box.yMin()); y < int(box.yMax()); ++y)
      for (int x = int(box.xMin()); x < int(box.xMax()); ++x) {
        const Rgb p = PixelAt(img, x, y);
        if (Distance(p, kPanelColor) < 0.35f) continue;  // background or faint edges
        ++ink;
        if (isColour(p)) ++matching;
      }
    return std::pair(ink, matching);
  };
  // Purple: red and blue well above green.
  auto [taggedInk, purple] = countInk(tagged, [](Rgb p) { return p.r - p.g > 0.2f && p.b - p.g > 0.2f; });
  // Dark grey over the near-white panel stays grey at every coverage.
  auto [plainInk, dark] = countInk(plain, [](Rgb p) {
    return std::fabs(p.r - p.g) < 0.08f && std::fabs(p.b - p.g) < 0.08f && p.g < 0.6f;
  });
  EXPECT_GT(taggedInk, 100);
  EXPECT_GT(purple, taggedInk * 9 / 10);
  EXPECT_GT(plainInk, 60);
  EXPECT_GT(dark, plainInk * 9 / 10);
}

TEST_F(UiRenderTest, SliderFillCoversItsShareOfTheTrack) {
  const Image img = Frame();
  auto corners = scene_.track->GetWorldCorners();
  const int y = int((corners[0].y + corners[1].y) * 0.5f);
  const float left = corners[0].x, right = corners[2].x;
  int fillEnd = -1;
  for (int x = int(left); x < int(right); ++x)
    if (Distance(PixelAt(img, x, y), kFillColor) < 0.08f) fillEnd = x + 1;
  ASSERT_GT(fillEnd, 0);
  EXPECT_NEAR((float(fillEnd) - left) / (right - left), 0.3f, 0.02f);
  // Past the handle the track shows.
  EXPECT_LT(Distance(PixelAt(img, int(right) - 20, y), kTrackColor), 0.08f);
}

TEST_F(UiRenderTest, ScrolledSwatchesAreClippedToTheirView) {
  const Image img = Frame();
  const auto view = scene_.swatchView->GetWorldCorners();
  const int y = int((view[0].y + view[1].y) * 0.5f);
  // The first swatch straddles the left edge: inside the view it shows, just outside it doesn't.
  const Rgb inside = PixelAt(img, int(view[0].x) + 3, y);
  const Rgb outside = PixelAt(img, int(view[0].x) - 3, y);
  EXPECT_GT(Distance(inside, kPanelColor), 0.2f);
  EXPECT_LT(Distance(outside, kPanelColor), 0.03f);
  // Past the right edge too: the row is longer than the view.
  EXPECT_LT(Distance(PixelAt(img, int(view[2].x) + 3, y), kPanelColor), 0.03f);
}

TEST_F(UiRenderTest, ScriptedPointerClicksTogglesAndDrags) {
  int clicks = 0;
  Subscription sub = scene_.button->onClick.Subscribe([&] { ++clicks; });
  const Vec2 button = ScreenCenter(scene_.button->gameObject());

  runner_.Tap(button);
  EXPECT_EQ(clicks, 1);
  // Press on the button, release beside the panel: no click.
  runner_.Press(button);
  runner_.Step();
  runner_.MoveTo({10, 10});
  runner_.Step();
  runner_.Release({10, 10});
  runner_.Step();
  EXPECT_EQ(clicks, 1);

  EXPECT_TRUE(scene_.toggles[0]->isOn);
  runner_.Tap(ScreenCenter(scene_.toggles[2]->gameObject()));
  EXPECT_FALSE(scene_.toggles[0]->isOn);
  EXPECT_TRUE(scene_.toggles[2]->isOn);
  EXPECT_EQ(scene_.group->ActiveToggles().size(), 1u);

  // Drag the handle from 30 % to 70 % of the track.
  auto corners = scene_.track->GetWorldCorners();
  const float y = (corners[0].y + corners[1].y) * 0.5f;
  const float left = corners[0].x, width = corners[2].x - corners[0].x;
  runner_.Swipe({left + 0.3f * width, y}, {left + 0.7f * width, y}, 8);
  EXPECT_NEAR(scene_.slider->value, 0.7f, 0.01f);

  runner_.MoveTo(ScreenCenter(*scene_.panel));
  runner_.Step();
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  runner_.MoveTo({8, 480});  // beside the panel, over the backdrop that ignores pointers
  runner_.Step();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(UiRenderTest, WritesAScreenshotOfTheScene) {
  scene_.field->text = "Summer dress";
  scene_.field->ActivateInputField();
  const Image img = Frame();
  // HEMLOFT_UI_SCREENSHOT picks where a person wants to look at it; otherwise the test folder.
  const char* out = std::getenv("HEMLOFT_UI_SCREENSHOT");
  std::filesystem::path path;
  if (out && *out) {
    path = out;
  } else {
    const char* tmp = std::getenv("HEMLOFT_TEST_TMP");
    path = std::filesystem::path(tmp && *tmp ? tmp : std::filesystem::temp_directory_path().c_str());
    std::filesystem::create_directories(path);
    path /= "ui_test.png";
  }
  std::string error;
  ASSERT_TRUE(WritePngFile(path, img, &error)) << error;
}

}  // namespace
}  // namespace engine::ui_test

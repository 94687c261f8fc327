// The character choice on screen, through the real renderer. HEMLOFT_AVATAR_PNG=<file> keeps it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "content/ui/avatar_panel.h"
#include "content/ui/ui_builder.h"
#include "engine/core/headless_runner.h"
#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "engine/render/render_system.h"
#include "engine/storage/png_codec.h"
#include "engine/storage/prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/flow/saved_keys.h"

using namespace engine;

namespace content {
namespace {

// Draws the panel off screen, reads the frame back and judges it by counting and sampling pixels
// instead of comparing it with a stored picture.
TEST(AvatarPanelRender, PortraitsShowAndTheSavedCharacterIsRinged) {
  PlatformConfig config;
  config.width = 540;
  config.height = 960;
  config.headless = true;
  config.vsync = false;
  HeadlessRunner runner;
  Application app(config);
  // Without a GL context the test is skipped, not failed.
  if (!app.Init() || !app.hasGpu()) GTEST_SKIP() << "no GL context available";
  auto renderer = app.InstallRenderer(runner.engine());
  Prefs::DeleteAll();
  // Saved before the panel is activated, because opening it is what selects the saved character.
  Prefs::SetInt(game::keys::Icon, 2);
  Canvas& canvas = ui::MakeCanvas("UI", nullptr);
  AvatarPanel avatar = BuildAvatarPanel(canvas.transform());
  avatar.panel->SetActive(true);
  runner.Step(3);
  const std::optional<Image> shot = app.ReadBackBuffer();
  ASSERT_TRUE(shot.has_value());
  if (const char* out = std::getenv("HEMLOFT_AVATAR_PNG")) {
    std::string error;
    EXPECT_TRUE(WritePngFile(out, *shot, &error)) << error;
  }
  // Each toggle's box is mostly portrait (neither the card's cream nor the frame's white), and
  // only the saved character's ring is pink.
  auto near = [](const std::uint8_t* p, int r, int g, int b) {
    // Adds up the differences of the three channels: (250, 240, 230) is 15 away from the cream
    // (255, 245, 235) and still counts as cream.
    return std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < 24;
  };
  for (int i = 0; i < kCharacterCount; ++i) {
    auto& rt = static_cast<RectTransform&>(avatar.character->transform().GetChild(i));
    const Rect r = rt.rect();
    // The transformed corners are used directly as pixel coordinates, which relies on one canvas
    // unit being one pixel.
    const Vec3 lo = rt.TransformPoint(Vec3(r.x, r.y, 0.0f)), hi = rt.TransformPoint(Vec3(r.x + r.width, r.y + r.height, 0.0f));
    int portrait = 0, total = 0;
    // Leaves out two pixels at each edge, so a 100 by 100 box gives 96 by 96 = 9216 samples and
    // needs more than 4608 portrait pixels.
    for (int y = int(lo.y) + 2; y < int(hi.y) - 2; ++y)
      for (int x = int(lo.x) + 2; x < int(hi.x) - 2; ++x, ++total) {
        const std::uint8_t* p = shot->At(x, y);
        if (!near(p, 255, 245, 235) && !near(p, 255, 255, 255)) ++portrait;
      }
    EXPECT_GT(portrait, total / 2) << "character " << i;
    // Samples one pixel on the ring, in the middle and four below the box's upper edge. White has
    // a green value of 255 and fails the test for pink.
    const int ringY = int(hi.y) - 4, midX = int((lo.x + hi.x) * 0.5f);
    const std::uint8_t* ring = shot->At(midX, ringY);
    EXPECT_EQ(ring[0] > 230 && ring[1] < 160, i == 2) << "ring of character " << i << ": " << int(ring[0]) << ","
                                                       << int(ring[1]) << "," << int(ring[2]);
  }
}

}  // namespace
}  // namespace content

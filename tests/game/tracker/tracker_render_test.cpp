// The tracker row drawn for real (offscreen GL): the enlarged badge reaches further than its
// neighbours over the plate behind them, and the steps not reached yet are greyed. The frame is
// kept as a PNG to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/camera.h"
#include "engine/storage/png_codec.h"
#include "tests/engine/render/gl_fixture.h"
#include "tests/game/tracker/tracker_fixture.h"

using namespace engine;
using namespace game;

namespace {

const Color kBackground = Color::FromBytes(40, 44, 60);
// The row's plate: nearly opaque white over the background.
const Color kPlate = Color::Lerp(kBackground, Color::white(), 0.92f);

class TrackerRender : public test::GlTest {
 protected:
  // Pixel of the screen at a point given in the row's units from a badge's centre (the row is
  // drawn at its header's scale).
  const std::uint8_t* At(const Image& img, GameObject& entry, Vec2 units) {
    auto& badge = static_cast<RectTransform&>(entry.transform().GetChild(0).GetChild(1));
    const auto corners = badge.GetWorldCorners();
    const Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const Transform* row = entry.transform().parent();
    const Transform* header = row ? row->parent() : nullptr;
    const float perUnit = float(Screen::height) / 1920.0f * (header ? header->localScale.x : 1.0f);
    const int x = int(centre.x + units.x * perUnit), y = int(centre.y + units.y * perUnit);
    return img.At(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
  }
  // Nothing of a badge or a connector there: the plate (or the background around it) shows.
  static bool IsBackground(const std::uint8_t* p) {
    auto near = [](int a, float b) { return std::abs(a - int(b * 255.0f + 0.5f)) <= 6; };
    auto is = [&](const Color& c) { return near(p[0], c.r) && near(p[1], c.g) && near(p[2], c.b); };
    return is(kBackground) || is(kPlate);
  }
};

TEST_F(TrackerRender, RowOfFiveWithTheColourStepActive) {
  GameObject& cam = GameObject::Create("Camera");
  cam.AddComponent<Camera>().backgroundColor = kBackground;
  tracker_test::TrackerFixture level(runner());
  level.Build({"Intro", "CutClothes", "ResizeClothes", "Coloring", "Printing", "Ironing", "Outro"});
  level.PlayTo(3);
  content::FitTrackerPlate(*level.tracker);  // as the level's hooks do
  const Image img = RenderScreen();
  ASSERT_GT(img.width, 0);
  if (const char* dir = std::getenv("HEMLOFT_TEST_TMP")) {
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(WritePngFile(std::filesystem::path(dir) / "step_tracker_row.png", img, &error)) << error;
  }
  ASSERT_EQ(level.EntryCount(), 5);
  GameObject& cut = level.Entry(0);
  GameObject& resize = level.Entry(1);
  GameObject& colour = level.Entry(2);
  GameObject& printing = level.Entry(3);

  // The rim at rest spans 42..50 units from the centre; enlarged, 52..62.
  EXPECT_FALSE(IsBackground(At(img, colour, {0, 57})));
  EXPECT_TRUE(IsBackground(At(img, resize, {0, 57})));
  EXPECT_TRUE(IsBackground(At(img, printing, {0, 57})));
  for (GameObject* e : {&cut, &resize, &colour, &printing}) EXPECT_FALSE(IsBackground(At(img, *e, {0, 0}))) << e->name;

  // A reached badge shows its pink rim; one still ahead is greyed over.
  const std::uint8_t* reached = At(img, resize, {0, 46});
  const std::uint8_t* ahead = At(img, printing, {0, 46});
  EXPECT_GT(reached[0], 225);
  EXPECT_LT(ahead[0], 200);
  EXPECT_LT(std::abs(int(ahead[0]) - int(ahead[1])), std::abs(int(reached[0]) - int(reached[1])));

  // The connector between the cut and the resize badges, halfway.
  const std::uint8_t* line = At(img, resize, {-75, 0});
  EXPECT_FALSE(IsBackground(line));
  EXPECT_TRUE(IsBackground(At(img, cut, {-75, 0})));  // the first entry has none
}

}  // namespace

// The styling sheets through the real game scene, as a person plays them with the mouse: taps on
// the drawn options after a mini-game's verdict, holding the arrows and dragging on the model to
// turn her, the garment framed above its sheet, and the tick on what she wears.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/item_locked_state.h"
#include "game/flow/saved_keys.h"
#include "game/styling/customize_step.h"
#include "game/styling/garment_framing.h"
#include "tests/support/level_scene_fixture.h"

using namespace engine;
using game::CustomizeStates;
using hemloft::testing::ScreenCentreOf;

namespace {

class StylingSheetScene : public hemloft::testing::LevelSceneFixture {
 protected:
  // Where the front of the model's chest shows on screen, and the model's centre line.
  static Vec2 ChestFront(Transform& model) { return OnScreen(model.TransformPoint({0.0f, 1.05f, -0.35f})); }
  static Vec2 Centre(Transform& model) { return OnScreen(model.TransformPoint({0.0f, 1.05f, 0.0f})); }
  // The model's turn about her vertical axis, in degrees.
  static float Yaw(const Transform& model) {
    const Vec3 f = model.localRotation * Vec3(0, 0, 1);
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  }
  // Steps one frame and adds the change of the model's turn to `turned`.
  void StepCounting(Transform& model, float& turned) {
    const float before = Yaw(model);
    runner.Step();
    float d = Yaw(model) - before;
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    turned += d;
  }
};

// ---------------------------------------------------------------------------------------------
// The first fabric row after a verdict

class FirstRowAfterAVerdict : public StylingSheetScene, public ::testing::WithParamInterface<const char*> {};

// Day 2's level plays a gauge; whatever its verdict lit, the highlight that fades over the
// lower screen lets the taps through to the fabrics under it.
TEST_P(FirstRowAfterAVerdict, EveryFreeFabricOfTheFirstRowTakesATapOnDayTwo) {
  StartDay(2);
  game::CustomizeStep* styling = PlayToSheet(CustomizeStates::topState, GetParam());
  ASSERT_NE(styling, nullptr);
  GameObject& fabrics = *styling->topTex;
  int tapped = 0;
  for (int i = 1; i < 6; ++i) {
    auto* lock = fabrics.transform().GetChild(i).GetComponent<game::ItemLockedState>();
    if (!lock || lock->LockedState()) continue;
    runner.Tap(ScreenCentreOf(fabrics.transform().GetChild(i).gameObject()));
    services.DeliverAll();
    runner.Step(2);
    EXPECT_EQ(store.GetInt(game::keys::TopNum, -1), i) << "the tap on fabric " << i << " was not taken";
    EXPECT_EQ(styling->currentMaterial, styling->materialList[size_t(i)]);
    ++tapped;
  }
  EXPECT_GE(tapped, 3);
}

INSTANTIATE_TEST_SUITE_P(Verdicts, FirstRowAfterAVerdict, ::testing::Values("red", "yellow", "green", "white"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---------------------------------------------------------------------------------------------
// Turning the model

struct TurnCase {
  const char* name;
  bool right;
};
class TurnCases : public StylingSheetScene, public ::testing::WithParamInterface<TurnCase> {};

// Held, an arrow turns her steadily, the way it points (her front goes that way on screen):
// past her side within a second, all the way round in a few.
TEST_P(TurnCases, HoldingAnArrowTurnsTheModelTheWayItPoints) {
  StartDay(2);
  game::CustomizeStep* styling = PlayToSheet(CustomizeStates::topState);
  ASSERT_NE(styling, nullptr);
  Transform& model = *styling->charModel;
  Transform* arrow = styling->customizeTopBarUI->parent()->Find(GetParam().right ? "RotateRight" : "RotateLeft");
  ASSERT_NE(arrow, nullptr);
  const float startX = ChestFront(model).x - Centre(model).x;
  runner.Press(ScreenCentreOf(arrow->gameObject()));
  float turned = 0.0f;
  for (int i = 0; i < 12; ++i) StepCounting(model, turned);
  const float movedX = ChestFront(model).x - Centre(model).x - startX;
  EXPECT_GT(GetParam().right ? movedX : -movedX, 5.0f) << "her front went the other way";
  for (int i = 12; i < 60; ++i) StepCounting(model, turned);
  EXPECT_GT(std::abs(turned), 100.0f) << "a second's hold";
  for (int i = 60; i < 180; ++i) StepCounting(model, turned);
  EXPECT_GT(std::abs(turned), 300.0f) << "three seconds' hold";
  runner.Release();
  runner.Step();
  const float atRelease = turned;
  for (int i = 0; i < 30; ++i) StepCounting(model, turned);
  EXPECT_LT(std::abs(turned - atRelease), 10.0f) << "she stops when the arrow is let go";
}

// A horizontal drag that starts on her turns her with the finger, also where a faded verdict
// badge lies over her chest.
TEST_P(TurnCases, ADragOnTheModelTurnsHerWithTheFinger) {
  StartDay(2);
  game::CustomizeStep* styling = PlayToSheet(CustomizeStates::topState, "red");
  ASSERT_NE(styling, nullptr);
  Transform& model = *styling->charModel;
  const Vec2 from = Centre(model);
  const float startX = ChestFront(model).x - from.x;
  const float step = (GetParam().right ? 1.0f : -1.0f) * Screen::width * 0.02f;
  float turned = 0.0f;
  runner.Press(from);
  StepCounting(model, turned);
  for (int i = 1; i <= 12; ++i) {
    runner.MoveTo(from + Vec2(step * float(i), 0.0f));
    StepCounting(model, turned);
  }
  runner.Release();
  runner.Step();
  const float movedX = ChestFront(model).x - Centre(model).x - startX;
  EXPECT_GT(std::abs(turned), 15.0f);
  EXPECT_GT(GetParam().right ? movedX : -movedX, 3.0f) << "her front went against the finger";
}

INSTANTIATE_TEST_SUITE_P(Directions, TurnCases, ::testing::Values(TurnCase{"Right", true}, TurnCase{"Left", false}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The garment above its sheet

struct FramingCase {
  const char* name;
  int level;
  CustomizeStates state;
};
class FramingCases : public StylingSheetScene, public ::testing::WithParamInterface<FramingCase> {};

// The garment being styled shows whole between the top bar and the sheet, and big enough to
// see what a fabric does.
TEST_P(FramingCases, TheGarmentShowsWholeAboveItsSheet) {
  const FramingCase& c = GetParam();
  StartDay(1);
  Spawn(c.level);
  game::CustomizeStep* styling = PlayToSheet(c.state);
  ASSERT_NE(styling, nullptr);
  runner.Step(60);  // the camera's blend
  Transform& garment = *styling->targetModel;
  auto* sheet = dynamic_cast<RectTransform*>(&SheetOf(*styling)->transform());
  while (sheet && sheet->gameObject().name.find("Options") == std::string::npos)
    sheet = dynamic_cast<RectTransform*>(sheet->parent());
  ASSERT_NE(sheet, nullptr);
  float sheetTop = 0.0f;
  for (const Vec3& corner : sheet->GetWorldCorners()) sheetTop = std::max(sheetTop, corner.y);
  // What shows: the garment's corners as she stands now (her idle sway turns her a little).
  const std::vector<Vec3> corners = game::GarmentCorners(garment, nullptr, Quat(1, 0, 0, 0));
  ASSERT_FALSE(corners.empty());
  float lo = 1e9f, hi = -1e9f;
  for (const Vec3& p : corners) {
    const Vec2 s = OnScreen(p);
    EXPECT_GT(s.y, sheetTop - 4.0f) << "under the sheet";
    EXPECT_LT(s.y, Screen::height * 0.92f) << "under the top bar";
    EXPECT_GT(s.x, Screen::width * 0.08f);
    EXPECT_LT(s.x, Screen::width * 0.92f);
    lo = std::min(lo, s.y), hi = std::max(hi, s.y);
  }
  EXPECT_GT(hi - lo, 0.3f * (Screen::height * 0.9f - sheetTop)) << "framed too small to see";
}

INSTANTIATE_TEST_SUITE_P(
    Garments, FramingCases,
    ::testing::Values(FramingCase{"CropTop", 0, CustomizeStates::topState},
                      FramingCase{"FlaredJeans", 0, CustomizeStates::bottomState},
                      FramingCase{"MiniSkirt", 3, CustomizeStates::bottomState},
                      FramingCase{"WideTrousers", 5, CustomizeStates::bottomState},
                      FramingCase{"SlipDress", 1, CustomizeStates::dressState},
                      FramingCase{"BallDress", 4, CustomizeStates::dressState},
                      FramingCase{"OrganzaGown", 22, CustomizeStates::dressState}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The tick on what she wears

struct WornCase {
  const char* name;
  int level;
  CustomizeStates state;
};
class WornCases : public StylingSheetScene, public ::testing::WithParamInterface<WornCase> {};

// Boots or a necklace she came in with carry the tick; "none" does not.
TEST_P(WornCases, TheSheetTicksWhatSheWearsNotNone) {
  const WornCase& c = GetParam();
  store.SetInt(game::keys::ToUnlock, 3);  // accessories are styled once the track has opened them
  StartDay(1);
  Spawn(c.level);
  game::CustomizeStep* styling = PlayToSheet(c.state);
  ASSERT_NE(styling, nullptr);
  const auto& items = c.state == CustomizeStates::shoeState ? styling->shoeList : styling->accessoryList;
  int worn = -1;
  for (int i = 0; i < int(items.size()); ++i)
    if (items[size_t(i)] && items[size_t(i)]->activeSelf()) worn = i;
  ASSERT_GT(worn, 0) << "the level dresses her in one";
  EXPECT_EQ(Ticked(*SheetOf(*styling)), std::vector<int>{worn});

  // Choosing "none" moves the tick there and takes them off.
  runner.Tap(ScreenCentreOf(SheetOf(*styling)->transform().GetChild(0).gameObject()));
  services.DeliverAll();
  runner.Step(2);
  EXPECT_EQ(Ticked(*SheetOf(*styling)), std::vector<int>{0});
  EXPECT_FALSE(items[size_t(worn)]->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Items, WornCases,
                         ::testing::Values(WornCase{"Boots", 9, CustomizeStates::shoeState},
                                           WornCase{"Necklace", 6, CustomizeStates::accState}),
                         [](const ::testing::TestParamInfo<WornCase>& info) { return std::string(info.param.name); });

}  // namespace

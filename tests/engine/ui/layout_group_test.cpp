/*
 * Checks where layout groups, grids and size fitters put their children, by comparing screen rects
 * with hand-computed numbers. Tests build a small tree under a canvas, set public fields on the
 * layout components, then run a layout pass and read corners or preferred sizes back. The
 * fixture's screen matches the reference size, so one canvas unit is one pixel and the expected
 * values can be written in units. Preferred sizes of a group are read after a pass has run,
 * because the pass is what gathers them from the children.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "ui_test_util.h"
#include "tests/support/param_names.h"

namespace engine {
namespace {

using ui_test::RT;

// A 1080x1920 canvas with a 600x800 box at its centre (x 240..840, y 560..1360).
class LayoutTest : public ::testing::Test {
 protected:
  // Both screen_ and runner_ are constructed before this body runs, so the canvas is built with
  // the screen size already set and a live runner. Keep their declaration order ahead of the raw
  // pointers, which own nothing.
  LayoutTest() : screen_(1080, 1920) {
    canvas_ = &ui_test::MakeCanvas();
    box_ = &ui_test::Node("Box", canvas_->transform(), {0, 0}, {600, 800});
  }
  GameObject& Child(const std::string& name, Vec2 size) {
    return ui_test::Node(name, box_->transform(), {0, 0}, size);
  }
  // Screen rect (bottom-left, size) of an object after a layout pass.
  Rect At(GameObject& go) {
    // Forcing the update here lets a test change fields and read the outcome without stepping a
    // frame. Width and height come from corner 2 (top right) minus corner 0 (bottom left), which
    // holds only for unrotated rects.
    Canvas::ForceUpdateCanvases();
    const auto c = RT(go).GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  }

  ui_test::ScreenSize screen_;
  HeadlessRunner runner_;
  Canvas* canvas_;
  GameObject* box_;
};

TEST_F(LayoutTest, VerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
  auto& g = box_->AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom: 10 moves children to x 250, and 30 puts the top of A at
  // 1330.
  g.padding = {10, 20, 30, 40};
  g.spacing = 5;
  GameObject& a = Child("A", {100, 50});
  GameObject& b = Child("B", {200, 60});
  GameObject& hidden = Child("Hidden", {300, 70});
  hidden.SetActive(false);
  GameObject& c = Child("C", {150, 70});
  EXPECT_EQ(At(a), (Rect{250, 1360 - 30 - 50, 100, 50}));
  EXPECT_EQ(At(b), (Rect{250, 1360 - 30 - 50 - 5 - 60, 200, 60}));
  // The inactive child takes no room.
  EXPECT_EQ(At(c), (Rect{250, 1360 - 30 - 50 - 5 - 60 - 5 - 70, 150, 70}));
  // Axis 1 is vertical and gives 260 here. Axis 0 takes the widest active child plus side padding,
  // 230, so the inactive child's 300 must not count.
  EXPECT_FLOAT_EQ(g.preferredSize(1), 30 + 50 + 5 + 60 + 5 + 70 + 40);
  EXPECT_FLOAT_EQ(g.preferredSize(0), 10 + 200 + 20);
}

TEST_F(LayoutTest, HorizontalGroupControlsAndExpandsWidths) {
  auto& g = box_->AddComponent<HorizontalLayoutGroup>();
  g.spacing = 20;
  // With width control on, the children's own 10 units are ignored and layout properties decide. A
  // has none, so it starts from 0 and ends at 0 + 240, while B ends at 100 + 240. Height is
  // controlled and expanded too, so both fill the 800.
  g.childControlWidth = true;
  g.childForceExpandWidth = true;
  g.childControlHeight = true;
  g.childForceExpandHeight = true;
  GameObject& a = Child("A", {10, 10});
  GameObject& b = Child("B", {10, 10});
  auto& le = b.AddComponent<LayoutElement>();
  le.preferredWidth = 100;
  // 580 free after the gap: B wants 100, both share the remaining 480 evenly.
  EXPECT_EQ(At(a), (Rect{240, 560, 240, 800}));
  EXPECT_EQ(At(b), (Rect{240 + 240 + 20, 560, 340, 800}));
}

// The shrink is one shared fraction: (600 - 200) / (1000 - 200) = 0.5, so each child gets 100 +
// 0.5 * 400 = 300.
TEST_F(LayoutTest, HorizontalGroupShrinksTowardsMinimumWhenShortOfRoom) {
  auto& g = box_->AddComponent<HorizontalLayoutGroup>();
  g.childControlWidth = true;
  GameObject& a = Child("A", {10, 10});
  auto& la = a.AddComponent<LayoutElement>();
  la.minWidth = 100;
  la.preferredWidth = 500;
  GameObject& b = Child("B", {10, 10});
  auto& lb = b.AddComponent<LayoutElement>();
  lb.minWidth = 100;
  lb.preferredWidth = 500;
  // Preferred 1000 > 600: halfway from min (200 total) to preferred.
  EXPECT_FLOAT_EQ(At(a).width, 300.0f);
  EXPECT_FLOAT_EQ(At(b).x, 240.0f + 300.0f);
}

struct AlignCase {
  TextAnchor anchor;
  float x, yTop;  // where a 100x50 child lands inside the 600x800 box
};

// LayoutTest derives from plain Test, so the parameter has to be mixed in through
// WithParamInterface instead of TestWithParam.
class LayoutAlignmentTest : public LayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(LayoutAlignmentTest, ChildAlignmentPlacesTheRun) {
  auto& g = box_->AddComponent<VerticalLayoutGroup>();
  // The alignment moves the child inside the free space. MiddleCenter gives x = 540 - 50 = 490 and
  // a top edge of 960 + 25 = 985; LowerRight gives x = 840 - 100 = 740 and a top edge of 560 + 50
  // = 610.
  g.childAlignment = GetParam().anchor;
  GameObject& a = Child("A", {100, 50});
  const Rect r = At(a);
  EXPECT_FLOAT_EQ(r.x, GetParam().x);
  EXPECT_FLOAT_EQ(r.yMax(), GetParam().yTop);
}

// The name table is indexed by the enum's integer value, so its order must follow TextAnchor,
// including anchors with no case here. The parentheses around the lambda stop the preprocessor
// from splitting it at the table's commas.
INSTANTIATE_TEST_SUITE_P(
    Anchors, LayoutAlignmentTest,
    ::testing::Values(AlignCase{TextAnchor::UpperLeft, 240, 1360}, AlignCase{TextAnchor::UpperCenter, 490, 1360},
                      AlignCase{TextAnchor::UpperRight, 740, 1360}, AlignCase{TextAnchor::MiddleLeft, 240, 985},
                      AlignCase{TextAnchor::MiddleCenter, 490, 985}, AlignCase{TextAnchor::LowerRight, 740, 610}),
    ([](const auto& info) { static const char* const k[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"}; return std::string(k[int(info.param.anchor)]); }));

TEST_F(LayoutTest, GridFillsRowsThatFitTheWidth) {
  auto& g = box_->AddComponent<GridLayoutGroup>();
  g.cellSize = {180, 100};
  g.spacing = {10, 20};
  std::vector<GameObject*> cells;
  // The 1x1 size is a throwaway value, since the grid gives each cell cellSize. Seven cells in
  // three columns leave a last row with one cell.
  for (int i = 0; i < 7; ++i) cells.push_back(&Child("Cell" + std::to_string(i), {1, 1}));
  // Three columns fit in 600 (3*180 + 2*10 = 560).
  EXPECT_EQ(At(*cells[0]), (Rect{240, 1260, 180, 100}));
  // Columns step by 180 + 10 = 190 and rows by 100 + 20 = 120, so cell 2 is two steps right and
  // cell 3 starts the second row.
  EXPECT_EQ(At(*cells[2]), (Rect{240 + 380, 1260, 180, 100}));
  EXPECT_EQ(At(*cells[3]), (Rect{240, 1260 - 120, 180, 100}));
  EXPECT_EQ(At(*cells[6]), (Rect{240, 1260 - 240, 180, 100}));
  EXPECT_FLOAT_EQ(g.preferredSize(1), 3 * 100 + 2 * 20);

  // The start corner mirrors cells within the block, not within the box. Two columns are 370 wide
  // and still begin at x 240, so cell 0 takes the right column at 430 and cell 1 the left.
  g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g.constraintCount = 2;
  g.startCorner = GridLayoutGroup::Corner::UpperRight;
  EXPECT_EQ(At(*cells[0]), (Rect{240 + 190, 1260, 180, 100}));
  EXPECT_EQ(At(*cells[1]), (Rect{240, 1260, 180, 100}));

  // With a vertical start axis the cells run down a column first: cell 1 lands under cell 0, and
  // cell 2 opens the second column.
  g.startAxis = GridLayoutGroup::Axis::Vertical;
  g.constraint = GridLayoutGroup::Constraint::FixedRowCount;
  g.constraintCount = 2;
  g.startCorner = GridLayoutGroup::Corner::UpperLeft;
  EXPECT_EQ(At(*cells[1]), (Rect{240, 1260 - 120, 180, 100}));
  EXPECT_EQ(At(*cells[2]), (Rect{240 + 190, 1260, 180, 100}));
}

TEST_F(LayoutTest, ContentSizeFitterWrapsAListOfTexts) {
  // A scroll-content style column: fitted height, texts sized by their preferred height.
  GameObject& content = ui_test::Node("Content", box_->transform(), {0, 0}, {500, 10}, {0.5f, 1.0f});
  RT(content).pivot = {0.5f, 1.0f};
  auto& g = content.AddComponent<VerticalLayoutGroup>();
  g.spacing = 10;
  g.padding = {0, 0, 5, 5};
  // Width has to be settled before height, because a wrapped text's preferred height depends on
  // the width it gets.
  g.childControlHeight = true;
  g.childControlWidth = true;
  g.childForceExpandWidth = true;
  auto& fit = content.AddComponent<ContentSizeFitter>();
  fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<Text*> texts;
  for (int i = 0; i < 3; ++i) {
    GameObject& row = ui_test::Node("Row", content.transform(), {0, 0}, {10, 10});
    Text& t = row.AddComponent<Text>();
    t.fontSize = 40;
    t.text = i == 1 ? "a much longer line that has to wrap onto more than one line here" : "one line";
    texts.push_back(&t);
  }
  runner_.Step(2);
  // 10 is the top and bottom padding, 20 the two gaps between three rows.
  float sum = 10.0f + 20.0f;
  for (Text* t : texts) {
    EXPECT_FLOAT_EQ(RT(*t).rect().width, 500.0f);
    sum += t->preferredHeight();
  }
  EXPECT_GT(texts[1]->preferredHeight(), 1.5f * texts[0]->preferredHeight());
  EXPECT_NEAR(RT(content).rect().height, sum, 0.01f);
  // Adding a row grows the content on the next pass.
  GameObject& extra = ui_test::Node("Extra", content.transform(), {0, 0}, {10, 10});
  // This row has no text, so the element supplies its height: 100 plus one more gap of 10 gives
  // the 110 below.
  auto& le = extra.AddComponent<LayoutElement>();
  le.preferredHeight = 100;
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(RT(content).rect().height, sum + 110.0f, 0.01f);
}

// The badge is the first sibling, yet A gets the top slot at 1360 - 50 = 1310. The badge stays at
// its anchored offset from the box centre, (640, 1060), less half its size, and adds nothing to
// the preferred height.
TEST_F(LayoutTest, IgnoredChildrenKeepTheirOwnPlace) {
  auto& g = box_->AddComponent<VerticalLayoutGroup>();
  GameObject& free = Child("Badge", {40, 40});
  RT(free).anchoredPosition = {100, 100};
  free.AddComponent<LayoutElement>().ignoreLayout = true;
  GameObject& a = Child("A", {100, 50});
  EXPECT_EQ(At(a), (Rect{240, 1310, 100, 50}));
  EXPECT_EQ(At(free), (Rect{540 + 100 - 20, 960 + 100 - 20, 40, 40}));
  EXPECT_FLOAT_EQ(g.preferredSize(1), 50.0f);
}

TEST(LayoutUtilityTest, HighestPriorityWinsAndPreferredIsNeverBelowMin) {
  ui_test::ScreenSize screen(1080, 1920);
  HeadlessRunner runner;
  Canvas& canvas = ui_test::MakeCanvas();
  GameObject& go = ui_test::Node("Label", canvas.transform(), {0, 0}, {300, 100});
  Text& t = go.AddComponent<Text>();
  t.text = "words";
  const float textWidth = LayoutUtility::GetPreferredSize(RT(go), 0);
  EXPECT_GT(textWidth, 50.0f);
  auto& le = go.AddComponent<LayoutElement>();
  le.preferredWidth = 20;  // priority 1 beats the text
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(RT(go), 0), 20.0f);
  // The minimum acts as a floor on the result, so the preferred 20 is raised to 90.
  le.minWidth = 90;
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(RT(go), 0), 90.0f);
  // A disabled element drops out of the query, both its preferred width and its minimum, and the
  // text's own width comes back.
  le.SetEnabled(false);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(RT(go), 0), textWidth);
}

}  // namespace
}  // namespace engine

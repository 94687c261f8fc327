/*
 * Checks how anchors, pivots, offsets and canvas scaling turn into screen rectangles, and that
 * changes made through the transform flow back into the anchored values. Parameterised tests cover
 * rect placement and scale factors with tables of expected numbers; the fixture tests cover
 * reparenting, rotation, edge insets, camera mode and nested canvases. Each canvas test sets the
 * screen size first, then creates the runner and then the canvas. After edits, a forced canvas
 * update or a runner step brings the canvas and its rects up to date before corners are read.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "ui_test_util.h"
#include "tests/support/param_names.h"

namespace engine {
namespace {

using ui_test::RT;

struct PlacementCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // canvas units, the 1080x1920 reference canvas, origin bottom-left
};

// GoogleTest prints parameters through this operator, so a failure shows the case name instead of
// raw bytes. It sits in the same namespace as the struct so that argument-dependent lookup finds
// it.
std::ostream& operator<<(std::ostream& os, const PlacementCase& c) { return os << c.name; }

struct ScreenCase {
  int width, height;
};

std::ostream& operator<<(std::ostream& os, const ScreenCase& c) {
  return os << c.width << "x" << c.height;
}

// Combine pairs each placement with each screen, so 9 placements on 2 screens run as 18 tests.
class PlacementTest : public ::testing::TestWithParam<std::tuple<PlacementCase, ScreenCase>> {};

// The screens keep the 9:16 reference shape, so the canvas is 1080x1920 units on both and every
// expected rect is the same in units, times the scale in pixels.
TEST_P(PlacementTest, AnchorsPivotAndSizeGiveTheRect) {
  const auto& [c, screen] = GetParam();
  ui_test::ScreenSize size(screen.width, screen.height);
  HeadlessRunner runner;
  Canvas& canvas = ui_test::MakeCanvas();
  GameObject& parent = ui_test::Node("Parent", canvas.transform(), {0, 0}, {600, 800});
  RT(parent).anchorMin = RT(parent).anchorMax = {0.5f, 0.5f};
  // The object is created with a RectTransform in place of a plain Transform, and all five
  // placement fields are then set by the case.
  GameObject& go = GameObject::CreateWith<RectTransform>("Child", &parent.transform());
  RectTransform& rt = RT(go);
  // The anchors pick a span of the parent, sizeDelta is added to that span, and the pivot is
  // placed at the anchor point plus anchoredPosition. For "inset" the span is 600x800, so the size
  // is 560x740 and the rect starts at (260, 590). For "top band" the width is 600 - 20 = 580 and
  // the top edge is 1360 - 10 = 1350, which puts the bottom at 1250.
  rt.anchorMin = c.anchorMin;
  rt.anchorMax = c.anchorMax;
  rt.pivot = c.pivot;
  rt.anchoredPosition = c.anchoredPosition;
  rt.sizeDelta = c.sizeDelta;
  Canvas::ForceUpdateCanvases();

  const float scale = float(screen.width) / 1080.0f;
  EXPECT_FLOAT_EQ(canvas.scaleFactor, scale);
  EXPECT_NEAR(rt.rect().width, c.expected.width, 1e-3f);
  EXPECT_NEAR(rt.rect().height, c.expected.height, 1e-3f);
  const auto corners = rt.GetWorldCorners();
  // The tolerance grows with the screen: about 1.08 pixels at width 1080 and 0.54 at width 540.
  const float tol = 1e-3f * float(screen.width);
  EXPECT_NEAR(corners[0].x, c.expected.xMin() * scale, tol);
  EXPECT_NEAR(corners[0].y, c.expected.yMin() * scale, tol);
  EXPECT_NEAR(corners[2].x, c.expected.xMax() * scale, tol);
  EXPECT_NEAR(corners[2].y, c.expected.yMax() * scale, tol);
  // The pivot is where the transform sits.
  const Vec3 pos = rt.position();
  // The pivot may lie outside the rect. For "pivot off the rect" this gives 440 + 50 * 2 = 540 and
  // 1010 - 50 = 960, the centre of the parent.
  EXPECT_NEAR(pos.x, (c.expected.x + c.expected.width * c.pivot.x) * scale, tol);
  EXPECT_NEAR(pos.y, (c.expected.y + c.expected.height * c.pivot.y) * scale, tol);
}

// The parent is 600x800 centred on the canvas: x 240..840, y 560..1360.
INSTANTIATE_TEST_SUITE_P(
    Rects, PlacementTest,
    ::testing::Combine(
        ::testing::Values(
            PlacementCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
                          {490, 935, 100, 50}},
            PlacementCase{"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {100, 50},
                          {520, 895, 100, 50}},
            PlacementCase{"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
                          {240, 560, 600, 800}},
            PlacementCase{"inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60},
                          {260, 590, 560, 740}},
            PlacementCase{"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {120, 80},
                          {250, 1260, 120, 80}},
            PlacementCase{"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 20}, {120, 80},
                          {710, 580, 120, 80}},
            PlacementCase{"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 100},
                          {250, 1250, 580, 100}},
            PlacementCase{"left third", {0, 0}, {0.333333f, 1}, {0, 0.5f}, {0, 0}, {0, 0},
                          {240, 560, 200, 800}},
            PlacementCase{"pivot off the rect", {0.5f, 0.5f}, {0.5f, 0.5f}, {2, -1}, {0, 0}, {50, 50},
                          {440, 1010, 50, 50}}),
        ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{540, 960})),
    [](const auto& info) { const auto& s = std::get<1>(info.param); return hemloft::testing::TestName(std::get<0>(info.param).name) + "_" + std::to_string(s.width) + "x" + std::to_string(s.height); });

// The expected value is pixels per canvas unit. In match mode, a match of 0 follows the width and
// 1 follows the height.
struct ScaleCase {
  const char* name;
  int width, height;
  CanvasScaler::ScreenMatchMode mode;
  float match;
  float expected;
};

std::ostream& operator<<(std::ostream& os, const ScaleCase& c) { return os << c.name; }

class CanvasScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTest, ScaleFactorAndCanvasSize) {
  const ScaleCase& c = GetParam();
  ui_test::ScreenSize size(c.width, c.height);
  HeadlessRunner runner;
  Canvas& canvas = ui_test::MakeCanvas();
  auto* scaler = canvas.GetComponent<CanvasScaler>();
  scaler->screenMatchMode = c.mode;
  scaler->matchWidthOrHeight = c.match;
  // The scaler fields are changed after the canvas was made, so a frame has to run before the new
  // factor and canvas size can be read.
  runner.Step();
  EXPECT_NEAR(canvas.scaleFactor, c.expected, 1e-4f);
  const Rect r = RT(canvas).rect();
  // Canvas units times the factor must give back the screen. For "landscape by width" the canvas
  // is 1080 x 607.5 units, and 607.5 * 1.7778 = 1080 pixels.
  EXPECT_NEAR(r.width * canvas.scaleFactor, float(c.width), 0.01f);
  EXPECT_NEAR(r.height * canvas.scaleFactor, float(c.height), 0.01f);
  // The canvas covers the screen exactly.
  const auto corners = RT(canvas).GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 0.0f, 0.01f);
  EXPECT_NEAR(corners[2].y, float(c.height), 0.01f);
}

using M = CanvasScaler::ScreenMatchMode;
// A 1920x1080 screen has a width ratio of 1.7778 and a height ratio of 0.5625 against the
// reference. Expand takes the smaller, so the canvas is never less than the reference on either
// axis, and Shrink takes the larger.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(ScaleCase{"reference", 1080, 1920, M::MatchWidthOrHeight, 0, 1.0f},
                      ScaleCase{"half", 540, 960, M::MatchWidthOrHeight, 0, 0.5f},
                      ScaleCase{"tall phone", 1080, 2400, M::MatchWidthOrHeight, 0, 1.0f},
                      ScaleCase{"landscape by width", 1920, 1080, M::MatchWidthOrHeight, 0, 1920.0f / 1080.0f},
                      ScaleCase{"landscape by height", 1920, 1080, M::MatchWidthOrHeight, 1, 1080.0f / 1920.0f},
                      // Halfway in log space: sqrt(1.777 * 0.5625) = 1.
                      ScaleCase{"landscape blended", 1920, 1080, M::MatchWidthOrHeight, 0.5f, 1.0f},
                      ScaleCase{"landscape expand", 1920, 1080, M::Expand, 0, 1080.0f / 1920.0f},
                      ScaleCase{"landscape shrink", 1920, 1080, M::Shrink, 0, 1920.0f / 1080.0f}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in parameterised test names, so
      // the spaces have to go.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// ComputeScaleFactor takes the screen size as an argument, so a bare scaler can be tested without
// a canvas or runner. A zero screen or a zero reference has no usable ratio and must fall back to
// exactly 1.
TEST(CanvasScalerTest, ConstantPixelSizeAndBadInputs) {
  CanvasScaler s;
  s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  s.scaleFactor = 2.0f;
  EXPECT_EQ(s.ComputeScaleFactor({100, 100}), 2.0f);
  s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  EXPECT_EQ(s.ComputeScaleFactor({0, 0}), 1.0f);  // a minimised window
  s.referenceResolution = {0, 0};
  EXPECT_EQ(s.ComputeScaleFactor({1080, 1920}), 1.0f);
}

class RectTransformTest : public ::testing::Test {
 protected:
  // The update in the constructor gives the canvas its size and scale before a test body starts
  // placing things on it.
  RectTransformTest() : screen_(1080, 1920) {
    canvas_ = &ui_test::MakeCanvas();
    Canvas::ForceUpdateCanvases();
  }
  ui_test::ScreenSize screen_;
  HeadlessRunner runner_;
  Canvas* canvas_;
};

TEST_F(RectTransformTest, PositionWrittenThroughTheTransformBecomesTheAnchoredPosition) {
  // The box is anchored at the canvas's bottom-left corner and the scale is 1, so its anchored
  // position and its world position are the same numbers.
  GameObject& go = ui_test::Node("Box", canvas_->transform(), {0, 0}, {100, 100}, {0, 0});
  Canvas::ForceUpdateCanvases();
  RT(go).SetPosition({300, 400, 0});
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(RT(go).anchoredPosition.x, 300.0f, 1e-3f);
  EXPECT_NEAR(RT(go).anchoredPosition.y, 400.0f, 1e-3f);
  // Later anchor edits keep working from there.
  RT(go).anchoredPosition += Vec2(10, 0);
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(RT(go).position().x, 310.0f, 1e-3f);
}

// A's centre is at x 340 and B's at 740, so the child starts at 360. Keeping the world place under
// B needs an anchored x of 360 - 740 = -380. Moving back with false keeps that -380 and lets the
// world position change instead.
TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceOrTheAnchoredPosition) {
  GameObject& a = ui_test::Node("A", canvas_->transform(), {-200, 0}, {300, 300});
  GameObject& b = ui_test::Node("B", canvas_->transform(), {200, 0}, {300, 300});
  GameObject& child = ui_test::Node("Child", a.transform(), {20, 30}, {50, 50});
  Canvas::ForceUpdateCanvases();
  const Vec3 before = RT(child).position();
  RT(child).SetParent(&b.transform(), true);
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(RT(child).position().x, before.x, 1e-3f);
  EXPECT_NEAR(RT(child).anchoredPosition.x, 20.0f - 400.0f, 1e-3f);
  RT(child).SetParent(&a.transform(), false);
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(RT(child).anchoredPosition.x, -380.0f, 1e-3f);
}

TEST_F(RectTransformTest, RotationAndScaleApplyToCornersAndHits) {
  GameObject& go = ui_test::Node("Tilted", canvas_->transform(), {0, 0}, {400, 100});
  RT(go).SetLocalEulerAngles({0, 0, 90});
  // Scale applies along the object's own x axis before the rotation, so the 400 becomes 800 and
  // then stands upright.
  RT(go).localScale = {2, 1, 1};
  Canvas::ForceUpdateCanvases();
  const auto c = RT(go).GetWorldCorners();
  // 800 x 100 turned upright around the screen centre (540, 960).
  const float xs[2] = {std::min(c[0].x, c[2].x), std::max(c[0].x, c[2].x)};
  // After a 90 degree turn corner 0 is no longer the one with the smaller x, so the extents are
  // taken with min and max.
  const float ys[2] = {std::min(c[0].y, c[2].y), std::max(c[0].y, c[2].y)};
  EXPECT_NEAR(xs[1] - xs[0], 100.0f, 1e-2f);
  EXPECT_NEAR(ys[1] - ys[0], 800.0f, 1e-2f);
  // 350 above the centre is within the half height of 400. The point 300 to the side is well
  // beyond the half width of 50, so the hit test has to honour the rotation.
  EXPECT_TRUE(RT(go).ContainsScreenPoint({540, 960 + 350}));
  EXPECT_FALSE(RT(go).ContainsScreenPoint({540 + 300, 960}));  // inside the unrotated rect
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsets) {
  GameObject& go = GameObject::CreateWith<RectTransform>("Edge", &canvas_->transform());
  RectTransform& rt = RT(go);
  // With the anchors on the parent's corners, the offsets are distances from those corners: the
  // right edge is 1080 - 40 = 1040 and the top edge 1920 - 50 = 1870.
  rt.StretchToParent();
  rt.SetOffsetMin({20, 30});
  rt.SetOffsetMax({-40, -50});
  Canvas::ForceUpdateCanvases();
  auto c = rt.GetWorldCorners();
  EXPECT_NEAR(c[0].x, 20.0f, 1e-3f);
  EXPECT_NEAR(c[0].y, 30.0f, 1e-3f);
  EXPECT_NEAR(c[2].x, 1040.0f, 1e-3f);
  EXPECT_NEAR(c[2].y, 1870.0f, 1e-3f);
  // Each call settles one axis and leaves the other alone. Top gives 1920 - 100 = 1820 down to
  // 1620; Right gives 1080 - 10 = 1070 back to 770.
  rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 100, 200);
  rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 10, 300);
  Canvas::ForceUpdateCanvases();
  c = rt.GetWorldCorners();
  EXPECT_NEAR(c[2].y, 1820.0f, 1e-3f);
  EXPECT_NEAR(c[0].y, 1620.0f, 1e-3f);
  EXPECT_NEAR(c[2].x, 1070.0f, 1e-3f);
  EXPECT_NEAR(c[0].x, 770.0f, 1e-3f);
  // The new width is read straight from rect(), with no canvas update in between.
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
  EXPECT_FLOAT_EQ(rt.rect().width, 500.0f);
}

TEST_F(RectTransformTest, ACanvasFollowsItsCameraViewportInCameraMode) {
  GameObject& camGo = GameObject::Create("Camera");
  Camera& cam = camGo.AddComponent<Camera>();
  // The viewport is in fractions of the screen with its origin at the bottom left, so this is the
  // upper half, y 960 to 1920.
  cam.rect = {0.0f, 0.5f, 1.0f, 0.5f};
  canvas_->renderMode = RenderMode::ScreenSpaceCamera;
  canvas_->worldCamera = &cam;
  canvas_->planeDistance = 5.0f;
  Canvas::ForceUpdateCanvases();
  const auto c = RT(*canvas_).GetWorldCorners();
  EXPECT_NEAR(c[0].y, 960.0f, 0.01f);
  EXPECT_NEAR(c[2].y, 1920.0f, 0.01f);
  // The update may move or scale the canvas to fit the camera, but it must not write to the
  // distance the caller set.
  EXPECT_EQ(canvas_->planeDistance, 5.0f);
  // Back to an overlay: the whole screen again.
  canvas_->renderMode = RenderMode::ScreenSpaceOverlay;
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(RT(*canvas_).GetWorldCorners()[0].y, 0.0f, 0.01f);
}

TEST_F(RectTransformTest, ACanvasUnderAMovedObjectStillCoversTheScreen) {
  GameObject& holder = GameObject::Create("Step Holder");
  holder.transform().localPosition = {3, -2, 7};
  holder.transform().localScale = {0.5f, 0.5f, 0.5f};
  holder.transform().SetLocalEulerAngles({0, 30, 0});
  Canvas& canvas = ui_test::MakeCanvas("Step Canvas", 1);
  // Passing false keeps the canvas's local values, so the holder's offset, half scale and 30
  // degree turn would all show up in the corners if the canvas update did not cancel them.
  canvas.transform().SetParent(&holder.transform(), false);
  GameObject& box = ui_test::Node("Box", canvas.transform(), {100, 0}, {200, 100}, {0, 0.5f});
  Canvas::ForceUpdateCanvases();
  const auto c = RT(canvas).GetWorldCorners();
  EXPECT_NEAR(c[0].x, 0.0f, 1e-2f);
  EXPECT_NEAR(c[0].y, 0.0f, 1e-2f);
  EXPECT_NEAR(c[2].x, 1080.0f, 1e-2f);
  EXPECT_NEAR(c[2].y, 1920.0f, 1e-2f);
  const auto b = RT(box).GetWorldCorners();
  // Pivot in the middle, 100 from the left edge: the box spans x 0..200.
  EXPECT_NEAR(b[0].x, 0.0f, 1e-2f);
  EXPECT_NEAR(b[2].x, 200.0f, 1e-2f);
  EXPECT_NEAR(b[0].y, 910.0f, 1e-2f);
  EXPECT_TRUE(RT(box).ContainsScreenPoint({150, 960}));
  // Drawing agrees with the queries.
  box.AddComponent<UIImage>();
  runner_.Step();
  // One plain image is one quad of four vertices. ASSERT ends the test here on a mismatch, so the
  // indexing below can't run on an empty batch.
  ASSERT_EQ(canvas.batch().vertices.size(), 4u);
  EXPECT_NEAR(canvas.batch().vertices[0].position.x, 0.0f, 1e-2f);
  EXPECT_NEAR(canvas.batch().vertices[0].position.y, 910.0f, 1e-2f);
}

// A plain GameObject has a Transform rather than a RectTransform. The canvas must survive two
// frames in that state and report it in the log that the runner captures.
TEST_F(RectTransformTest, ACanvasWithoutARectTransformSaysSo) {
  GameObject& go = GameObject::Create("Plain");
  go.AddComponent<Canvas>();
  runner_.Step(2);
  EXPECT_TRUE(runner_.logs().Contains("needs a RectTransform"));
}

}  // namespace
}  // namespace engine

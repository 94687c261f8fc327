/*
 * Checks sliders, toggles, toggle groups and buttons by building them on a canvas and driving them
 * through their fields or through the simulated pointer of HeadlessRunner. The screen is set to
 * the canvas's reference size, so one canvas unit is one pixel and pointer positions can be worked
 * out by hand, with the centre at (540, 960). Pointer tests run one step after building the
 * widgets and before the first press. Change events are recorded through subscriptions held for
 * the length of the test, so both the values and their order can be compared.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_image.h"
#include "ui_test_util.h"
#include "tests/support/param_names.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ui_test::RT;

class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() : screen_(1080, 1920) { canvas_ = &ui_test::MakeCanvas(); }

  // A 600x60 slider at the screen centre (x 240..840) with a fill and a 40-wide handle.
  Slider& MakeSlider() {
    GameObject& go = ui_test::Node("Slider", canvas_->transform(), {0, 0}, {600, 60});
    go.AddComponent<UIImage>();
    Slider& s = go.AddComponent<Slider>();
    GameObject& fillArea = ui_test::Fill("Fill Area", go.transform());
    GameObject& fill = ui_test::Fill("Fill", fillArea.transform());
    // With the fill out of the way, a press on the filled part reaches the slider's own image,
    // just as one on the empty part does.
    fill.AddComponent<UIImage>().raycastTarget = false;
    GameObject& area = ui_test::Fill("Handle Slide Area", go.transform());
    GameObject& handle = GameObject::CreateWith<RectTransform>("Handle", &area.transform());
    // 40 wide, with nothing added to the height of the slide area over which the handle stretches.
    RT(handle).sizeDelta = {40, 0};
    handle.AddComponent<UIImage>();
    s.fillRect = &RT(fill);
    s.handleRect = &RT(handle);
    return s;
  }
  // Screen point at fraction t along the slider. Values outside 0 to 1 give points past its ends:
  // 1.4 is x = 1080, while the slider stops at 840.
  Vec2 AtFraction(float t) { return {240.0f + 600.0f * t, 960.0f}; }

  // `pos` is measured from the screen centre. Without a group the toggle stands alone and can be
  // switched off freely.
  Toggle& MakeToggle(const std::string& name, Vec2 pos, ToggleGroup* group = nullptr) {
    GameObject& go = ui_test::Node(name, canvas_->transform(), pos, {100, 100});
    go.AddComponent<UIImage>();
    Toggle& t = go.AddComponent<Toggle>();
    GameObject& check = ui_test::Node("Check", go.transform(), {0, 0}, {50, 50});
    t.graphic = &check.AddComponent<UIImage>();
    if (group) t.SetGroup(group);
    return t;
  }

  // Members are built in this order before the constructor body runs, so the screen size and the
  // runner are in place when the canvas is made. They are destroyed in reverse, so the old screen
  // size comes back last.
  ui_test::ScreenSize screen_;
  HeadlessRunner runner_;
  Canvas* canvas_;
};

struct ClampCase {
  float min, max;
  bool whole;
  float input, expected;
};

class SliderClampTest : public WidgetTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClampTest, ValueStaysInRange) {
  const ClampCase c = GetParam();
  Slider& s = MakeSlider();
  // The limits go in before the value: under the default range of 0 to 1, an input of 3.4 would
  // already be cut to 1 and the wider maximum could not bring it back.
  s.minValue = c.min;
  s.maxValue = c.max;
  s.wholeNumbers = c.whole;
  s.value = c.input;
  EXPECT_FLOAT_EQ(s.value, c.expected);
}

// NaN and infinity both end at 0 here, so infinity is not treated as a large number and cut to the
// maximum. Whole numbers round to the nearest, 3.4 to 3 and 3.6 to 4. Test names are made from the
// limits, the whole flag and the input, and gtest needs them to be unique.
INSTANTIATE_TEST_SUITE_P(
    Values, SliderClampTest,
    ::testing::Values(ClampCase{0, 1, false, 0.3f, 0.3f}, ClampCase{0, 1, false, -1, 0}, ClampCase{0, 1, false, 2, 1},
                      ClampCase{0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0},
                      ClampCase{0, 1, false, std::numeric_limits<float>::infinity(), 0},
                      ClampCase{0, 10, true, 3.4f, 3}, ClampCase{0, 10, true, 3.6f, 4},
                      ClampCase{-5, 5, false, -7, -5},
                      // Limits given the wrong way round still bound the value.
                      ClampCase{10, 0, false, 12, 10}),
    [](const auto& info) { const auto& c = info.param; return hemloft::testing::NumberName(c.min) + "To" + hemloft::testing::NumberName(c.max) + (c.whole ? "Whole" : "") + "_" + hemloft::testing::NumberName(c.input); });

// The second 0.5 is silent because nothing changes, and 0.2 is silent by request. Lowering the
// maximum to 0.1 then pulls that 0.2 down, which does notify. The value now equals the maximum, so
// its normalized form is 1.
TEST_F(WidgetTest, SliderNotifiesOnlyRealChanges) {
  Slider& s = MakeSlider();
  std::vector<float> seen;
  Subscription sub = s.onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
  s.value = 0.5f;
  s.value = 0.5f;
  s.value = 7.0f;  // clamps to 1
  s.SetValueWithoutNotify(0.2f);
  s.maxValue = 0.1f;  // re-clamps the value, which notifies
  EXPECT_THAT(seen, ElementsAre(0.5f, 1.0f, 0.1f));
  EXPECT_FLOAT_EQ(s.value, 0.1f);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 1.0f);
}

// Of `handle` only the component along the slider's axis is compared; the other one is filler.
struct DirectionCase {
  Slider::Direction direction;
  Vec2 fillMin, fillMax, handle;  // anchors for value 0.25
};

class SliderDirectionTest : public WidgetTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(SliderDirectionTest, FillAndHandleAnchorsFollowTheValue) {
  Slider& s = MakeSlider();
  s.direction = GetParam().direction;
  s.value = 0.25f;
  EXPECT_EQ(s.fillRect->anchorMin, GetParam().fillMin);
  EXPECT_EQ(s.fillRect->anchorMax, GetParam().fillMax);
  // A fill that spans the full width, x from 0 to 1, belongs to a vertical slider, so the axis is
  // y (1). At 0.25 a horizontal fill never spans it: right to left starts at x = 0.75, which gives
  // axis 0.
  const int axis = GetParam().fillMin.x == 0 && GetParam().fillMax.x == 1 ? 1 : 0;
  EXPECT_FLOAT_EQ(s.handleRect->anchorMin[axis], GetParam().handle[axis]);
  EXPECT_FLOAT_EQ(s.handleRect->anchorMax[axis], GetParam().handle[axis]);
}

using D = Slider::Direction;
// Reversed directions measure from the far end, so 0.25 puts the moving edge at 1 - 0.25 = 0.75.
// The name table is indexed by the enum's value and must keep the enum's order.
INSTANTIATE_TEST_SUITE_P(
    Directions, SliderDirectionTest,
    ::testing::Values(DirectionCase{D::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}},
                      DirectionCase{D::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}},
                      DirectionCase{D::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}},
                      DirectionCase{D::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}}),
    ([](const auto& info) { static const char* const k[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}; return std::string(k[int(info.param.direction)]); }));

// For a filled image the value goes into fillAmount and the rect stays stretched over its area;
// otherwise anchorMax would be (0.4, 1) and the value would shrink the fill twice.
TEST_F(WidgetTest, SliderFillOfTypeFilledUsesFillAmount) {
  Slider& s = MakeSlider();
  auto* img = s.fillRect->GetComponent<UIImage>();
  img->type = UIImage::Type::Filled;
  img->fillMethod = UIImage::FillMethod::Horizontal;
  s.value = 0.4f;
  EXPECT_FLOAT_EQ(img->fillAmount, 0.4f);
  EXPECT_EQ(s.fillRect->anchorMax, Vec2(1, 1));
}

TEST_F(WidgetTest, PressingTheTrackJumpsAndDraggingFollows) {
  Slider& s = MakeSlider();
  runner_.Step();
  // The tap leaves the handle centred at x = 720, well clear of the press at 540 that follows, so
  // that press lands on the track as well.
  runner_.Tap(AtFraction(0.8f));
  EXPECT_NEAR(s.value, 0.8f, 0.002f);
  // The drag starts at the first movement, with no threshold.
  runner_.Press(AtFraction(0.5f));
  runner_.Step();
  EXPECT_NEAR(s.value, 0.5f, 0.002f);
  // 3 px of 600 is 0.005. The tolerance of 0.002 is small enough to tell the moved value, 0.505,
  // from the old 0.5.
  runner_.MoveTo(AtFraction(0.5f) + Vec2(3, 0));
  runner_.Step();
  EXPECT_NEAR(s.value, 0.505f, 0.002f);
  runner_.MoveTo(AtFraction(1.4f));  // past the end
  runner_.Step();
  runner_.Release();
  runner_.Step();
  EXPECT_FLOAT_EQ(s.value, 1.0f);
}

// The handle is centred at x = 540 and covers 520 to 560, so a press at 555 grabs it. Without the
// kept offset of 15 px the value would jump to 0.525, and the move to 615 would give 0.625 instead
// of 0.6.
TEST_F(WidgetTest, GrabbingTheHandleKeepsTheGrabPoint) {
  Slider& s = MakeSlider();
  s.value = 0.5f;
  runner_.Step();
  // Press 15 px right of the handle's centre: the value does not jump.
  runner_.Press(AtFraction(0.5f) + Vec2(15, 0));
  runner_.Step();
  EXPECT_FLOAT_EQ(s.value, 0.5f);
  runner_.MoveTo(AtFraction(0.6f) + Vec2(15, 0));
  runner_.Step();
  runner_.Release();
  runner_.Step();
  EXPECT_NEAR(s.value, 0.6f, 0.002f);
}

TEST_F(WidgetTest, ASliderThatIsNotInteractableIgnoresThePointer) {
  Slider& s = MakeSlider();
  s.interactable = false;
  runner_.Step();
  runner_.Swipe(AtFraction(0.1f), AtFraction(0.9f), 4);
  EXPECT_FLOAT_EQ(s.value, 0.0f);
}

// The graphic is shown and hidden through the alpha of its tint. Setting the state without
// notifying still updates the graphic but adds nothing to `seen`, which holds just the two taps.
// The last tap leaves the toggle on because it is no longer interactable.
TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsGraphicOnlyWhenOn) {
  Toggle& t = MakeToggle("T", {0, 0});
  std::vector<bool> seen;
  Subscription sub = t.onValueChanged.Subscribe([&](bool v) { seen.push_back(v); });
  runner_.Step();
  EXPECT_EQ(t.graphic->tint().a, 0.0f);
  runner_.Tap({540, 960});
  EXPECT_TRUE(t.isOn);
  EXPECT_EQ(t.graphic->tint().a, 1.0f);
  runner_.Tap({540, 960});
  EXPECT_FALSE(t.isOn);
  t.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(t.isOn);
  EXPECT_EQ(t.graphic->tint().a, 1.0f);
  EXPECT_THAT(seen, ElementsAre(true, false));
  t.interactable = false;
  runner_.Tap({540, 960});
  EXPECT_TRUE(t.isOn);
}

// Three toggles in one group, all writing to one shared log, so a test can check the order of
// events between toggles as well as their final states.
class ToggleGroupTest : public WidgetTest {
 protected:
  ToggleGroupTest() {
    GameObject& g = GameObject::CreateWith<RectTransform>("Group", &canvas_->transform());
    group_ = &g.AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      toggles_.push_back(&MakeToggle("T" + std::to_string(i), {-200.0f + 200.0f * float(i), 0}, group_));
      subs_.push_back(toggles_.back()->onValueChanged.Subscribe(
          [this, i](bool v) { log_.push_back("T" + std::to_string(i) + (v ? ".on" : ".off")); }));
    }
  }
  // Screen centre of toggle i: 340, 540 or 740, matching the offsets -200, 0 and 200 from the
  // centre at 540.
  Vec2 At(int i) { return {340.0f + 200.0f * float(i), 960.0f}; }
  std::vector<bool> States() {
    std::vector<bool> out;
    for (Toggle* t : toggles_) out.push_back(t->isOn);
    return out;
  }

  ToggleGroup* group_;
  std::vector<Toggle*> toggles_;
  std::vector<Subscription> subs_;
  std::vector<std::string> log_;
};

TEST_F(ToggleGroupTest, StartsWithOneOnAndSwitchingOneOnSwitchesTheOthersOff) {
  // The fixture switches no toggle on; after the first step the group has its first one on. The
  // log is cleared afterwards so that it holds only what the tap causes.
  runner_.Step();
  EXPECT_THAT(States(), ElementsAre(true, false, false));
  log_.clear();
  runner_.Tap(At(2));
  EXPECT_THAT(States(), ElementsAre(false, false, true));
  // The toggle going off reports before the one coming on.
  EXPECT_THAT(log_, ElementsAre("T0.off", "T2.on"));
  toggles_[1]->isOn = true;
  EXPECT_THAT(States(), ElementsAre(false, true, false));
  EXPECT_EQ(group_->GetFirstActiveToggle(), toggles_[1]);
}

TEST_F(ToggleGroupTest, TheOneOnStaysOnUnlessSwitchingOffIsAllowed) {
  runner_.Step();
  log_.clear();
  runner_.Tap(At(0));
  EXPECT_TRUE(toggles_[0]->isOn);
  // Assigning false from code is refused just like a tap, and without any event. Only after
  // allowSwitchOff is set does the same tap get through.
  toggles_[0]->isOn = false;
  EXPECT_TRUE(toggles_[0]->isOn);
  EXPECT_TRUE(log_.empty());
  group_->allowSwitchOff = true;
  runner_.Tap(At(0));
  EXPECT_FALSE(group_->AnyTogglesOn());
  EXPECT_THAT(log_, ElementsAre("T0.off"));
}

TEST_F(ToggleGroupTest, SetAllTogglesOffWorksEvenWhenSwitchingOffIsNotAllowed) {
  runner_.Step();
  // Clears the group without touching allowSwitchOff. The rule that keeps one on guards single
  // toggles, not this call, and the group then stays empty until something is switched on.
  group_->SetAllTogglesOff(false);
  EXPECT_FALSE(group_->AnyTogglesOn());
  EXPECT_FALSE(group_->allowSwitchOff);
  EXPECT_TRUE(group_->ActiveToggles().empty());
  // The next click turns one on again.
  runner_.Tap(At(1));
  EXPECT_THAT(States(), ElementsAre(false, true, false));
}

TEST_F(ToggleGroupTest, LeavingTheGroupAndDestroyedMembers) {
  runner_.Step();
  // Once out of the group, T2 can be on together with T0.
  toggles_[2]->SetGroup(nullptr);
  toggles_[2]->isOn = true;
  EXPECT_THAT(States(), ElementsAre(true, false, true));
  DestroyImmediate(toggles_[0]->gameObject());
  // The pointer is dropped at once, as its toggle is gone. The indexes shift: toggles_[0] is now
  // T1, the only member left in the group after T2 went out and T0 was destroyed.
  toggles_.erase(toggles_.begin());
  EXPECT_FALSE(group_->AnyTogglesOn());
  toggles_[0]->isOn = true;
  EXPECT_EQ(group_->ActiveToggles().size(), 1u);
  EXPECT_EQ(group_->toggles().size(), 1u);
}

TEST_F(WidgetTest, ButtonClicksOnlyWhileInteractableAndTintsItsStates) {
  GameObject& go = ui_test::Node("Button", canvas_->transform(), {0, 0}, {300, 120});
  UIImage& img = go.AddComponent<UIImage>();
  Button& b = go.AddComponent<Button>();
  int clicks = 0;
  Subscription sub = b.onClick.Subscribe([&] { ++clicks; });
  runner_.Step();
  EXPECT_EQ(img.tint(), b.colors.normalColor);
  runner_.Press({540, 960});
  runner_.Step();
  runner_.RunFor(0.2f);  // past the fade
  EXPECT_EQ(img.tint(), b.colors.pressedColor);
  runner_.Release();
  runner_.Step();
  EXPECT_EQ(clicks, 1);
  b.interactable = false;
  runner_.RunFor(0.2f);
  EXPECT_EQ(img.tint(), b.colors.disabledColor);
  runner_.Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  // The graphic's own colour is never touched by the tint.
  EXPECT_EQ(img.color, Color::white());
  b.interactable = true;
  // The button's own flag is true again here, so it is the canvas group on the same object that
  // blocks it. Press() called from code obeys the block too, and the count stays at 1.
  go.AddComponent<CanvasGroup>().interactable = false;
  EXPECT_FALSE(b.IsInteractable());
  b.Press();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, TintFadesOverTheFadeDuration) {
  GameObject& go = ui_test::Node("Button", canvas_->transform(), {0, 0}, {300, 120});
  UIImage& img = go.AddComponent<UIImage>();
  Button& b = go.AddComponent<Button>();
  b.colors.fadeDuration = 0.5f;
  runner_.Step();
  b.interactable = false;
  runner_.Step();
  runner_.RunFor(0.25f);
  // About halfway through the 0.5 s fade the alpha must lie strictly between the two states, so
  // neither an instant change nor a missing one passes. The bounds are loose because the exact
  // moment depends on the runner's steps. A further 0.5 s takes the fade past its end.
  const Color mid = img.tint();
  EXPECT_GT(mid.a, b.colors.disabledColor.a + 0.1f);
  EXPECT_LT(mid.a, 0.95f);
  runner_.RunFor(0.5f);
  EXPECT_EQ(img.tint(), b.colors.disabledColor);
}

}  // namespace
}  // namespace engine

/*
 * Runs a whole resizing step in a headless engine: the finger drags a gauge, the gauge drives a
 * blend shape of the garment, and the release is judged green, yellow or red by its distance from
 * the target. A test first adds its fits, then starts the level and waits out the set-up, and only
 * then drags. Results are read from the ClotheResizer, from the wrong-result count of a shared
 * GameManager and from recorded service calls. DrawnGauge repeats the drag on gauges turned on
 * screen, and ResizersDrive checks the blend-shape arithmetic without a scene.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprites.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_manager.h"
#include "game/tailoring/clothe_resizer.h"
#include "game/tailoring/resize_clothes.h"
#include "game/tailoring/slider_resizer.h"
#include "publisher/recording_services.h"
#include "tests/game/tailoring/tailoring_fixture.h"

using namespace engine;
using namespace game;

namespace {

// A resizing step with vertical drag gauges (zone 0.8..0.9, target 0.85, snap window 0.075) and
// a game manager that counts wrong results and shows the banner.
class ResizingTest : public tailoring_test::TailoringFixture {
 protected:
  void SetUp() override {
    // Both this and GameManager::instance are global pointers to objects that live only as long as
    // one test, so TearDown has to set them back to null before the next test runs.
    publisher::Services::Use(&services);
    resize = &MakeLevel<ResizeClothes>();
    resize->clotheResizerParent = GameObject::Create("Fits", &resize->transform()).transform();
    GameObject& manager = GameObject::Create("GameManager");
    manager.SetActive(false);  // its start would build a day; only its feedback is used here
    gm = &manager.AddComponent<GameManager>();
    GameManager::instance = gm;
  }
  void TearDown() override {
    GameManager::instance = nullptr;
    publisher::Services::Use(nullptr);
  }

  // Must be called before the level starts, and fits are played in the order they are added. The
  // gauge is 800 wide, which makes zone positions easy to work out, and the garment's shape 1
  // follows it over 0..1 at scale 0.5, so a gauge value of 0.8 gives a weight of 40.
  ClotheResizer& AddFit(const std::string& name) {
    GameObject& o = GameObject::Create(name, &*resize->clotheResizerParent);
    auto& r = o.AddComponent<ClotheResizer>();
    GameObject& gauge = GameObject::CreateWith<RectTransform>("Gauge_" + name);
    dynamic_cast<RectTransform&>(gauge.transform()).sizeDelta = {800, 100};
    auto& slider = gauge.AddComponent<Slider>();
    auto& sr = gauge.AddComponent<SliderResizer>();
    sr.sliderComponent = slider;
    GameObject& zone = GameObject::CreateWith<RectTransform>("Zone", &gauge.transform());
    zone.AddComponent<UIImage>();
    GameObject& handle = GameObject::CreateWith<RectTransform>("Handle", &gauge.transform());
    handle.AddComponent<UIImage>();
    sr.targetArea = zone;
    sr.handle = handle;
    sr.originalSprite = Sprites::RoundedRect(10);
    sr.targetSprite = Sprites::Circle(32);
    gauge.AddComponent<Animator>();
    r._sliderParent = sr;
    r.info.sliderParent = gauge;
    r.verticalInput = true;
    r.info.resizers = {Resizers{*garment, 1, BlendShapeDirection::positive, 0.0f, 1.0f, 0.5f}};
    return r;
  }

  // Starts the level; the first adjustment reacts after its 0.5 s and 1 s of set-up.
  void StartAndWaitForTheFirstFit() {
    // 1.6 s is just past the 1.5 s of set-up, so the gauge is on show and takes input when this
    // returns. A drag begun earlier would not test the judging.
    steps->StartLevel();
    runner.RunFor(1.6f);
  }

  // Drags straight up by `pixels` and lets go.
  void DragUp(float pixels) {
    // The gauge gains 0.005 per pixel, so 160 px is 0.8. The value carries on from where the last
    // release left it: two calls add up, although the finger starts from the same place each time.
    runner.Press({200, 200});
    runner.Step();
    for (int i = 1; i <= 4; ++i) {
      runner.MoveTo({200, 200 + pixels * float(i) / 4.0f});
      runner.Step();
    }
    runner.Release();
    runner.Step();
  }

  float Value(ClotheResizer& r) { return r.gauge.slider->value; }

  publisher::RecordingServices services;
  ResizeClothes* resize = nullptr;
  GameManager* gm = nullptr;
};

// At 0.6 s the gauge has been prepared but is still hidden; at 1.6 s it is active. The window is
// the target plus and minus 0.075, so 0.775 to 0.925, and the zone picture starts at 800 * 0.775 =
// 620.
TEST_F(ResizingTest, TheGaugeIsSetUpOnItsTargetAndShownAfterASecond) {
  ClotheResizer& r = AddFit("Waist");
  steps->StartLevel();
  runner.RunFor(0.6f);
  SliderResizer& g = *r._sliderParent;
  EXPECT_FLOAT_EQ(g.targetValue, 0.85f);
  EXPECT_FLOAT_EQ(g.minValue, 0.775f);
  EXPECT_FLOAT_EQ(g.maxValue, 0.925f);
  EXPECT_FLOAT_EQ(dynamic_cast<RectTransform&>(g.targetArea->transform()).anchoredPosition.x, 800 * 0.775f);
  EXPECT_FLOAT_EQ(Value(r), 0.0f);
  EXPECT_TRUE(r.sliderChanged);
  EXPECT_FALSE(g.gameObject().activeSelf());
  runner.RunFor(1.0f);
  EXPECT_TRUE(r.isActivated);
  EXPECT_TRUE(g.gameObject().activeSelf());
}

TEST_F(ResizingTest, AReleaseInsideTheZoneIsGreenAndMovesOn) {
  ClotheResizer& r = AddFit("Waist");
  StartAndWaitForTheFirstFit();
  DragUp(160);  // 0.80
  EXPECT_NEAR(Value(r), 0.8f, 1e-4f);
  EXPECT_TRUE(r.isDone());
  EXPECT_EQ(r.currentResult, "green");
  EXPECT_EQ(gm->numOfWrongAdjustments, 0);
  EXPECT_TRUE(runtime->headAnim->WasTriggered("happy"));
  // The garment followed the gauge live.
  EXPECT_NEAR(garment->GetBlendShapeWeight(1), 40.0f, 0.5f);
  // After the green result the step asks for an interstitial and holds the next step back until
  // the service answers. DeliverAll plays that answer, so `after` must not have started before it.
  runner.RunFor(1.1f);
  ASSERT_EQ(services.CallsOf("ShowInterstitial").size(), 1u);
  EXPECT_FALSE(after->started);
  services.DeliverAll();
  EXPECT_TRUE(after->started);
  EXPECT_TRUE(runtime->characterAnim->WasTriggered("lookForward"));
}

// The three drags add up to 0.5, 0.7 and 0.83. Yellow counts as a wrong result just like red, so
// the count reaches 2, and the green release leaves it there. The fit stays active between the
// tries.
TEST_F(ResizingTest, AReleaseOutsideTheZoneShowsTheBannerCountsAWrongResultAndRetries) {
  ClotheResizer& r = AddFit("Waist");
  StartAndWaitForTheFirstFit();
  DragUp(100);  // 0.5: red
  EXPECT_FALSE(r.isDone());
  EXPECT_TRUE(r.isActivated);
  EXPECT_EQ(r.currentResult, "red");
  EXPECT_EQ(gm->numOfWrongAdjustments, 1);
  DragUp(40);  // 0.7: yellow
  EXPECT_EQ(r.currentResult, "yellow");
  EXPECT_EQ(gm->numOfWrongAdjustments, 2);
  DragUp(26);  // 0.83: green at last
  EXPECT_TRUE(r.isDone());
  EXPECT_EQ(gm->numOfWrongAdjustments, 2);
}

TEST_F(ResizingTest, AReleaseWithoutAChangeIsNotJudgedAgain) {
  ClotheResizer& r = AddFit("Waist");
  StartAndWaitForTheFirstFit();
  DragUp(100);
  ASSERT_EQ(gm->numOfWrongAdjustments, 1);
  // The tap is a press and release that leaves the value at 0.5. Judging it would count the same
  // red answer twice.
  runner.Tap({300, 300});
  EXPECT_EQ(gm->numOfWrongAdjustments, 1);
  EXPECT_FALSE(r.isDone());
}

// In free-hand mode one release is final, even a red one: the fit is done, the wrong result is
// counted once, and the step goes on to the next fit instead of waiting for a better try.
TEST_F(ResizingTest, FreeHandJudgesTheFirstReleaseWithNoRetry) {
  ClotheResizer& r = AddFit("Waist");
  // Set before the level starts, so the fit is already free-hand when its turn is prepared.
  r.info.freeHandControl = true;
  ClotheResizer& next = AddFit("Hem");
  StartAndWaitForTheFirstFit();
  DragUp(100);  // 100 px * 0.02 * 0.15 = 0.3: red
  EXPECT_TRUE(r.isDone());
  EXPECT_NEAR(Value(r), 0.3f, 1e-3f);
  EXPECT_EQ(r.currentResult, "red");
  EXPECT_EQ(gm->numOfWrongAdjustments, 1);
  EXPECT_TRUE(runtime->headAnim->WasTriggered("sad"));
  // The wait has to cover both the reaction to the first fit and the set-up of the second one
  // before its gauge takes input.
  runner.RunFor(2.1f);
  EXPECT_TRUE(next.isActivated);
}

// 0.6 lies outside the window of 0.775 to 0.925, so the gauge reports its raw value. 0.8 lies
// inside, so it reports the target 0.85. Each value is set directly and followed by a step,
// because the pictures are brought up to date by the frame.
TEST_F(ResizingTest, TheZoneLightsAndTheHandleHidesInsideTheSnapWindow) {
  ClotheResizer& r = AddFit("Waist");
  StartAndWaitForTheFirstFit();
  SliderResizer& g = *r._sliderParent;
  UIImage& zone = *g.targetArea->GetComponent<UIImage>();
  UIImage& handle = *g.handle->GetComponent<UIImage>();
  r.gauge.slider->value = 0.6f;
  runner.Step();
  EXPECT_EQ(zone.sprite, g.originalSprite);
  EXPECT_FLOAT_EQ(handle.color.a, 1.0f);
  EXPECT_FLOAT_EQ(g.GetSliderValue(), 0.6f);
  r.gauge.slider->value = 0.8f;
  runner.Step();
  EXPECT_EQ(zone.sprite, g.targetSprite);
  EXPECT_EQ(zone.color, Color(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(handle.color.a, 0.0f);
  EXPECT_FLOAT_EQ(g.GetSliderValue(), 0.85f);  // snapped to the target
  EXPECT_TRUE(g.ReachTarget);
}

// The handle pictures turn green near the zone's centre, with one light haptic on the way in.
TEST_F(ResizingTest, HandlePicturesFollowTheZone) {
  ClotheResizer& r = AddFit("Waist");
  GameObject& h1 = GameObject::CreateWith<RectTransform>("Handle1");
  GameObject& h2 = GameObject::CreateWith<RectTransform>("Handle2");
  r.gauge.sliderHandle1 = h1.AddComponent<UIImage>();
  r.gauge.sliderHandle2 = h2.AddComponent<UIImage>();
  r.handleSpriteNormal = Sprites::RoundedRect(8);
  r.handleSpriteGreen = Sprites::Circle(16);
  StartAndWaitForTheFirstFit();
  r.gauge.slider->value = 0.5f;
  runner.Step();
  EXPECT_EQ(r.gauge.sliderHandle1->sprite, r.handleSpriteNormal);
  // 0.9 is 0.05 from the target, on the far side of it, so the green picture isn't tied to the
  // exact target value.
  r.gauge.slider->value = 0.9f;
  runner.Step();
  EXPECT_EQ(r.gauge.sliderHandle1->sprite, r.handleSpriteGreen);
  EXPECT_EQ(r.gauge.sliderHandle2->sprite, r.handleSpriteGreen);
}

// Releases judged by the distance of the judged value from the target 0.85.
struct JudgeCase {
  const char* name;
  // Traced from the target 0.85: 156 px gives 0.78, inside the snap window, so the judged distance
  // is 0. 140 px gives 0.70, a distance of 0.15 and yellow; 120 px gives 0.60, a distance of 0.25
  // and red. 300 px would be 1.5 but stops at the top, 1.0, which is again 0.15 away.
  float pixels;  // dragged up from 0, 0.005 per pixel
  const char* zone;
};

class ResizeJudgement : public ResizingTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(ResizeJudgement, ReleaseIsJudgedByItsDistanceFromTheTarget) {
  ClotheResizer& r = AddFit("Waist");
  StartAndWaitForTheFirstFit();
  DragUp(GetParam().pixels);
  EXPECT_EQ(r.currentResult, GetParam().zone);
}

INSTANTIATE_TEST_SUITE_P(Releases, ResizeJudgement,
                         ::testing::Values(JudgeCase{"SnappedAt078", 156, "green"},
                                           JudgeCase{"InsideTheZone", 170, "green"},
                                           JudgeCase{"CloseAt070", 140, "yellow"},
                                           JudgeCase{"FarAt060", 120, "red"},
                                           JudgeCase{"PastTheTopAt100", 300, "yellow"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Gauges drawn on a screen canvas, turned `angle` degrees: the low-to-high run of the marker
// points that way on screen. The input flags still say vertical, so only the drawing can lead.
struct DrawnCase {
  const char* name;
  float angle;
  bool freeHand;
};

class DrawnGauge : public ResizingTest, public ::testing::WithParamInterface<DrawnCase> {
 protected:
  ClotheResizer& AddDrawnFit(float angle, bool freeHand) {
    ClotheResizer& r = AddFit("Waist");
    r.info.freeHandControl = freeHand;
    GameObject& gauge = *r.info.sliderParent;
    Canvas& canvas = ui::MakeCanvas("Canvas", nullptr, 0, 0.5f);
    // Passing false keeps the gauge's local values instead of its world placement, so the anchors
    // and the angle set below alone decide where it is drawn.
    gauge.transform().SetParent(&canvas.transform(), false);
    auto& root = dynamic_cast<RectTransform&>(gauge.transform());
    root.anchorMin = root.anchorMax = {0.5f, 0.5f};
    root.SetLocalEulerAngles({0.0f, 0.0f, angle});
    RectTransform& area = ui::MakeStretched("Area", root);
    RectTransform& marker = ui::MakeRect("Marker", area, {0.0f, 0.5f}, {0, 0}, {40, 100});
    // With the pivot in its middle, the marker's centre stays on the gauge's line at each angle.
    marker.pivot = {0.5f, 0.5f};
    // Filled in here because MarkerOnScreen and PlaceOf reach the slider and its handle through
    // r.gauge.
    r.gauge.slider = gauge.GetComponent<Slider>();
    gauge.GetComponent<Slider>()->handleRect = marker;
    return r;
  }
  // Corners 0 and 2 are opposite each other, so their mean is the centre however far the rectangle
  // is turned.
  Vec2 Centre(const RectTransform& r) {
    const auto c = r.GetWorldCorners();
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
  }
  Vec2 MarkerOnScreen(ClotheResizer& r) { return Centre(*r.gauge.slider->handleRect); }
  // Where the marker stands at value v: along the drawn run from its low end.
  Vec2 PlaceOf(ClotheResizer& r, float v) {
    const float was = r.gauge.slider->value;
    // Moves the marker for a moment to read its place and then puts it back. Without the silent
    // setter, this probe would reach the slider's listeners and look like a change made by the
    // player.
    r.gauge.slider->SetValueWithoutNotify(v);
    const Vec2 at = MarkerOnScreen(r);
    r.gauge.slider->SetValueWithoutNotify(was);
    return at;
  }
  // Leaves the finger down, so that the caller can look at the marker in mid-drag and must do the
  // release, and with it the judging, itself.
  void DragFromTo(Vec2 from, Vec2 to) {
    runner.Press(from);
    runner.Step();
    for (int i = 1; i <= 8; ++i) {
      runner.MoveTo(from + (to - from) * (float(i) / 8.0f));
      runner.Step();
    }
  }
};

// The finger takes the marker where it is drawn, so both should stay within a pixel of each other.
// This holds for free-hand gauges too, where the small per-pixel speed of an undrawn gauge would
// leave the marker far behind.
TEST_P(DrawnGauge, TheMarkerFollowsAFingerThatTookItAlongTheWayTheGaugeIsDrawn) {
  ClotheResizer& r = AddDrawnFit(GetParam().angle, GetParam().freeHand);
  StartAndWaitForTheFirstFit();
  const Vec2 marker = MarkerOnScreen(r);
  const Vec2 zone = PlaceOf(r, 0.85f);
  DragFromTo(marker, marker + (zone - marker) * 0.5f);
  EXPECT_LT(glm::length(MarkerOnScreen(r) - runner.pointer()), 1.0f);
  DragFromTo(runner.pointer(), zone);
  runner.Release();
  runner.Step();
  EXPECT_TRUE(r.isDone());
  EXPECT_EQ(r.currentResult, "green");
}

TEST_P(DrawnGauge, ADragAcrossTheGaugeLeavesIt) {
  ClotheResizer& r = AddDrawnFit(GetParam().angle, GetParam().freeHand);
  StartAndWaitForTheFirstFit();
  const Vec2 marker = MarkerOnScreen(r);
  // The direction comes from the marker's drawn places at the low and high end. Turning it by 90
  // degrees, (x, y) to (-y, x), gives a path with no part along the gauge, so 150 px of it must
  // not change the value.
  const Vec2 along = glm::normalize(PlaceOf(r, 1.0f) - marker);
  DragFromTo(marker, marker + Vec2(-along.y, along.x) * 150.0f);
  EXPECT_NEAR(Value(r), 0.0f, 1e-4f);
  runner.Release();
  runner.Step();
  // Nothing moved, so nothing is judged, free-hand or not.
  EXPECT_FALSE(r.isDone());
  EXPECT_EQ(gm->numOfWrongAdjustments, 0);
}

// At 0 degrees the value rises to the right, at 90 upwards, at 180 to the left and at 270
// downwards. Reading only upward movement would suit the standing gauge, do nothing for the lying
// ones and run backwards for the one upside down.
INSTANTIATE_TEST_SUITE_P(Angles, DrawnGauge,
                         ::testing::Values(DrawnCase{"Lying", 0.0f, false}, DrawnCase{"Standing", 90.0f, false},
                                           DrawnCase{"SlantedRight", 45.0f, false},
                                           DrawnCase{"SlantedLeft", 135.0f, false},
                                           DrawnCase{"LyingReversed", 180.0f, false},
                                           DrawnCase{"StandingUpsideDown", 270.0f, false},
                                           DrawnCase{"FreeHandLying", 0.0f, true},
                                           DrawnCase{"FreeHandSlanted", 45.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A touch on the marker before any drag is no answer: the gauge's own set-up moved it, not the player.
TEST_F(ResizingTest, ATapBeforeAnyDragIsNotJudged) {
  ClotheResizer& r = AddFit("Waist");
  StartAndWaitForTheFirstFit();
  runner.Tap({200, 200});
  runner.Step();
  EXPECT_FALSE(r.isDone());
  EXPECT_EQ(gm->numOfWrongAdjustments, 0);
  // A real drag to 0.85 afterwards still counts, so the ignored tap has not blocked the fit.
  DragUp(170);
  EXPECT_TRUE(r.isDone());
}

TEST_F(ResizingTest, AFreeHandTapIsNotItsFinalAnswer) {
  ClotheResizer& r = AddFit("Waist");
  r.info.freeHandControl = true;
  StartAndWaitForTheFirstFit();
  runner.Tap({200, 200});
  runner.Step();
  EXPECT_FALSE(r.isDone());
  // This ends at 0.3, a red result, and the fit is done all the same: the first real drag, not the
  // tap before it, used up the single free-hand answer.
  DragUp(100);
  EXPECT_TRUE(r.isDone());
}

// The blend-shape drive of a Resizers entry.
struct DriveCase {
  const char* name;
  BlendShapeDirection direction;
  float start, end, scale, value, weight;
};

class ResizersDrive : public ::testing::TestWithParam<DriveCase> {};

// WeightAt is plain arithmetic on the entry's own numbers, so the mesh may be null here.
TEST_P(ResizersDrive, WeightFollowsTheProgressBetweenItsStartAndEnd) {
  const DriveCase& c = GetParam();
  Resizers r{nullptr, 0, c.direction, c.start, c.end, c.scale};
  EXPECT_NEAR(r.WeightAt(c.value), c.weight, 1e-3f);
}

// Progress is (value - start) / (end - start), held within 0 and 1. Positive gives progress * 100
// * scale: 0.4 in 0.2..0.6 is half way, so 50, and 0.9 is past the end, so 100 * 0.5 = 50.
// Negative runs from 100 down to 0. A start above the end works as well: 0.5 in 0.8..0.4 is -0.3 /
// -0.4 = 0.75, so 75.
INSTANTIATE_TEST_SUITE_P(
    Drivers, ResizersDrive,
    ::testing::Values(DriveCase{"PositiveBeforeItsStart", BlendShapeDirection::positive, 0.2f, 0.6f, 1, 0.1f, 0},
                      DriveCase{"PositiveHalfWay", BlendShapeDirection::positive, 0.2f, 0.6f, 1, 0.4f, 50},
                      DriveCase{"PositiveScaled", BlendShapeDirection::positive, 0.2f, 0.6f, 0.5f, 0.9f, 50},
                      DriveCase{"NegativeBeforeItsStart", BlendShapeDirection::negative, 0.3f, 0.7f, 1, 0.0f, 100},
                      DriveCase{"NegativeHalfWay", BlendShapeDirection::negative, 0.3f, 0.7f, 1, 0.5f, 50},
                      DriveCase{"NegativeIgnoresScale", BlendShapeDirection::negative, 0.3f, 0.7f, 0.5f, 1.0f, 0},
                      DriveCase{"FallingRange", BlendShapeDirection::positive, 0.8f, 0.4f, 1, 0.5f, 75}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

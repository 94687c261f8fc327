/*
 * Checks the steaming step: its progress, its end, the delayed switching of the tool and the heat
 * gauge. Tests press and hold for a number of frames, moving or still, at sixty frames a second.
 * Moving contact fills the progress, and holding still heats the gauge until it burns. The steamer
 * comes on after half a second of holding and the gauge half a second later, so many tests first
 * hold for a full second. Finishing the progress hands over to the next step.
 */
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "tests/engine/ui/ui_test_util.h"
#include "tests/game/tailoring/tool_fixture.h"

namespace tool_test {
namespace {

// --- contact and movement ---------------------------------------------------------------------

struct ContactCase {
  const char* name;
  bool contact;
  bool moving;
  bool fills;
};

class IroningProgress : public ToolFixture, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(IroningProgress, FillsOnlyWhileTheSteamerTouchesAndMoves) {
  const ContactCase& c = GetParam();
  // Sets the contact flag directly, so the case does not depend on where the tool happens to be.
  ironing->activated = c.contact;
  Press();
  // 30 of the roughly 120 frames a garment takes give a quarter. The expected value leaves out one
  // frame, hence 29 of 30.
  Hold(30, c.moving);  // half a second
  if (c.fills)
    // Default speed, one garment: about two seconds of moving contact in all.
    EXPECT_NEAR(ironing->progress(), 0.25f * 29.0f / 30.0f, 0.02f);
  else
    EXPECT_FLOAT_EQ(ironing->progress(), 0.0f);
  EXPECT_FLOAT_EQ(sm->currentStep->progressSlider->value, ironing->progress());
}

INSTANTIATE_TEST_SUITE_P(Cases, IroningProgress,
                         ::testing::Values(ContactCase{"TouchingAndMoving", true, true, true},
                                           ContactCase{"TouchingAndStill", true, false, false},
                                           ContactCase{"MovingInTheAir", false, true, false},
                                           ContactCase{"StillInTheAir", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolFixture, MovingWithoutTheFingerDownDoesNothing) {
  ironing->activated = true;
  Hold(30, true);
  EXPECT_FLOAT_EQ(ironing->progress(), 0.0f);
}

// --- the end of the step ----------------------------------------------------------------------

TEST_F(ToolFixture, AtNinetyNinePercentTheCreasesGoOnceAndTheLevelMovesOnTwoSecondsLater) {
  Material& material = *garments[0]->GetComponent<MeshRenderer>()->material();
  ironing->activated = true;
  Press();
  ASSERT_TRUE(runner.StepUntil([&] {
    // The sine of the frame number differs from one frame to the next, so the finger counts as
    // moving every time while staying within 30 pixels of the centre.
    runner.MoveTo(kCentre + Vec2{std::sin(float(Time::frameCount)) * 30.0f, 0.0f});
    return ironing->isDone;
  }, 400));
  // A frame can carry the progress past the threshold, so the exact value at the end is not fixed.
  EXPECT_GE(ironing->progress(), Ironing::kDoneAt);
  EXPECT_EQ(material.GetTexture("_BumpMap"), doneTexture);
  EXPECT_TRUE(stars->isPlaying());
  EXPECT_TRUE(head->WasTriggered("happy"));
  EXPECT_FLOAT_EQ(tool->speed, 1.5f);
  EXPECT_EQ(target->position(), outPos->position());

  // Further strokes neither advance nor end the step again.
  const float at = ironing->progress();
  // These 60 frames are the first of the two seconds before the handover. The second is run below.
  Hold(60, true);
  EXPECT_FLOAT_EQ(ironing->progress(), at);
  EXPECT_EQ(next->starts, 0);
  runner.RunFor(1.0f);
  EXPECT_EQ(next->starts, 1);
  EXPECT_EQ(sm->currentStep.get(), next);
  // Waits as long again, so a handover started twice would be noticed.
  runner.RunFor(2.0f);
  EXPECT_EQ(next->starts, 1);
}

TEST_F(ToolFixture, TheStepSwitchesOnlyTheSteamLayerOfItsGarmentsAndOffAtItsEnd) {
  // Reads the on/off state of a garment's three paint layers, in order. Layer 1 is the one this
  // step works on.
  auto layers = [](GameObject* g) {
    PaintSurface* s = g->GetComponent<PaintSurface>();
    return std::vector<bool>{s->layer(0)->enabled(), s->layer(1)->enabled(), s->layer(2)->enabled()};
  };
  EXPECT_EQ(layers(garments[0]), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(layers(garments[1]), (std::vector<bool>{false, false, false}));  // not ironed here
  // The brush must paint into the very layer that was switched on, or the strokes would not show.
  EXPECT_EQ(brush->targetTexture(), garments[0]->GetComponent<PaintSurface>()->sharedLayer(1));
  sm->NextStep();
  EXPECT_EQ(layers(garments[0]), (std::vector<bool>{false, false, false}));
}

TEST_F(ToolFixture, StartTakesTheFocusFramingLimitsAndToolStart) {
  // Started in SetUp with the `tops` framing.
  Transform& cam = sm->GetCurrentStepCamera()->transform();
  // The `tops` framing is index 1, and the same index picks the camera angle, both drag limits and
  // the tool's starting place.
  Transform& angle = ironing->cameraAnglesParent->GetChild(1);
  EXPECT_NEAR(glm::distance(cam.position(), angle.position()), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(cam.eulerAngles(), angle.eulerAngles()), 0.0f, 1e-3f);
  EXPECT_EQ(drag->yPosMinMax, drag->YpositionsMinMax[1]);
  EXPECT_EQ(drag->xPosMinMax, drag->XpositionsMinMax[1]);
  const Vec3 start = ironing->toolOriginParent->GetChild(1).position();
  EXPECT_EQ(girl->position(), start);
  // The centre takes x and y from the starting place but keeps a depth of its own.
  EXPECT_EQ(girlCentre->position(), Vec3(start.x, start.y, -0.626f));
}

// --- the tool switch --------------------------------------------------------------------------

TEST_F(ToolFixture, TheSteamerComesOnOnlyAfterHalfASecondOfHolding) {
  Press();
  // 27 frames are 0.45 s, just short of the switch.
  Hold(27, false);
  EXPECT_FALSE(painter->isOn());
  EXPECT_EQ(sound->steamer.get(), nullptr);
  Release();  // before the half second: nothing ever comes on
  // A full second after the release. A switch-on still pending from the first press would happen
  // in this time.
  Hold(60, false);
  EXPECT_FALSE(painter->isOn());
  EXPECT_FALSE(emitter->enabled());
  EXPECT_EQ(sound->steamer.get(), nullptr);
  EXPECT_FALSE(loader->isActivated);

  Press();
  Hold(31, false);
  EXPECT_TRUE(painter->isOn());
  EXPECT_TRUE(emitter->enabled());
  EXPECT_NE(sound->steamer.get(), nullptr);
  EXPECT_FALSE(loader->isActivated);  // the gauge waits half a second more
  // Brings the hold to 61 frames, just past the full second at which the gauge starts.
  Hold(30, false);
  EXPECT_TRUE(loader->isActivated);
  Release();
  EXPECT_FALSE(painter->isOn());
  EXPECT_FALSE(emitter->enabled());
  EXPECT_FALSE(loader->isActivated);
  // The painter and the emitter go off at the release itself. The sound is given one more frame.
  runner.Step();
  EXPECT_EQ(sound->steamer.get(), nullptr);
}

TEST_F(ToolFixture, APressOverTheUISwitchesNothingOn) {
  Canvas& canvas = ui_test::MakeCanvas();
  ui_test::Fill("Panel", canvas.transform()).AddComponent<UIImage>();
  runner.Step();
  Press();
  // A second and a half is longer than both delays, so nothing can still be waiting to come on.
  Hold(90, false);
  EXPECT_FALSE(painter->isOn());
  EXPECT_FALSE(emitter->enabled());
  EXPECT_EQ(sound->steamer.get(), nullptr);
  EXPECT_FALSE(loader->isActivated);
}

TEST_F(ToolFixture, TheLoopStopsWhenTheStepEndsWithTheFingerStillDown) {
  Press();
  Hold(40, false);
  ASSERT_TRUE(painter->isOn());
  // Ends the tool with no release, so switching off must not depend on the finger going up.
  tool->gameObject().SetActive(false);
  runner.Step();
  EXPECT_FALSE(painter->isOn());
  EXPECT_EQ(sound->steamer.get(), nullptr);
}

// --- the heat gauge ---------------------------------------------------------------------------

TEST_F(ToolFixture, HoldingStillHeatsTheGaugeAndAFullGaugeBurnsOnce) {
  ironing->activated = true;
  Press();
  Hold(60, false);  // switched on, gauge running from here
  ASSERT_TRUE(loader->isActivated);
  Hold(60, false);  // one second still
  // One second of standing still gives about half a gauge, so a full one takes about two seconds.
  EXPECT_NEAR(loader->value, 0.5f, 0.03f);
  EXPECT_FLOAT_EQ(gauge->fillAmount, loader->value);
  EXPECT_FLOAT_EQ(ironing->progress(), 0.0f);  // still: no progress

  // About one more second is needed. The limit of 120 frames leaves twice that.
  ASSERT_TRUE(runner.StepUntil([&] { return loader->burns() == 1; }, 120));
  EXPECT_FLOAT_EQ(loader->value, 0.0f);
  EXPECT_EQ(gm->numOfWrongAdjustments, 1);
  EXPECT_TRUE(head->WasTriggered("mad"));
  EXPECT_FALSE(painter->isOn());
  EXPECT_FALSE(loader->isActivated);
  GameObject* fire = GameObject::Find("Fire");
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->transform().position(), fireSpot->position());
  // Without a parent the fire stays where it was put, even if the tool moves on.
  EXPECT_EQ(fire->transform().parent(), nullptr);

  // Still holding: the steamer stays off, so no second burn.
  Hold(240, false);
  // Four seconds have passed, more than the one second of delay and two of heating that a second
  // burn would need.
  EXPECT_EQ(loader->burns(), 1);
  EXPECT_EQ(gm->numOfWrongAdjustments, 1);

  // A new press heats it again from empty.
  Release();
  Press();
  // The first second only brings the gauge on and the last half second heats it to about a
  // quarter. A value under 0.5 therefore shows that it began empty.
  Hold(90, false);
  EXPECT_TRUE(loader->isActivated);
  EXPECT_GT(loader->value, 0.0f);
  EXPECT_LT(loader->value, 0.5f);
}

TEST_F(ToolFixture, MovingCoolsTheGaugeAndTheHeatIsKeptWhileOff) {
  Press();
  Hold(60, false);
  // The first second is used up by the delays, and this one heats the gauge to about 0.5, enough
  // to see it cool.
  Hold(60, false);
  const float hot = loader->value;
  ASSERT_GT(hot, 0.4f);
  Hold(30, true);
  EXPECT_LT(loader->value, hot);
  const float cooled = loader->value;
  Release();
  // A full second with the steamer off: the gauge neither cools nor resets, so the next press
  // would go on from this heat.
  Hold(60, false);
  EXPECT_FLOAT_EQ(loader->value, cooled);
}

}  // namespace
}  // namespace tool_test

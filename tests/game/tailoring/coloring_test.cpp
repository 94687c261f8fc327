/*
 * Checks the colour-spraying step of a garment level from start to handover. The fixture wires a
 * Coloring component to a painter, a cup, a particle system, a four-button palette and a tip
 * image, then starts it. Tests drive it by choosing colours, holding the tool and confirming, and
 * read the results from the paint layer, the head's triggers, the mistake count and the next step.
 * Choosing a colour and spraying it are kept apart, because the judgement depends on what was
 * sprayed.
 */
#include "game/tailoring/coloring.h"

#include "engine/ui/canvas.h"
#include "engine/ui/sprite.h"
#include "tests/game/tailoring/paint_fixture.h"

namespace paint_test {
namespace {

class ColoringFixture : public PaintFixture {
 protected:
  void SetUp() override {
    PaintFixture::SetUp();
    coloring = &stepObject->AddComponent<Coloring>();
    WireToolStep(*coloring);
    // One order serves the colours, the palette buttons and the swatches, so index 2 below means
    // blue, Button2 and swatches[2] alike.
    coloring->paintColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 0, 1)};
    coloring->correctIndex = 2;
    coloring->painterScript = *brush;
    painter->painterType = PainterType::paint;
    cup = &GameObject::Create("Cup").AddComponent<MeshRenderer>();
    cup->SetSharedMaterial(Material::Create(shaders::kLit, "Cup"));
    coloring->toolRenderer = *cup;
    spray = &GameObject::Create("Spray").AddComponent<ParticleSystem>();
    spray->main.playOnAwake = false;
    spray->SetSharedMaterial(Material::Create(shaders::kParticlesAlpha, "Spray"));
    coloring->particleRenderer = *spray;
    // The palette row as the step reads it: row / panel / row / buttons, each with its swatch.
    Transform* at = &GameObject::CreateWith<RectTransform>("Palette").transform();
    coloring->groupSelectorParent = *at;
    // Each pass hangs the new object under the previous one and moves on to it, so the buttons end
    // up three levels below the selector parent.
    for (const char* level : {"Panel", "Row", "Buttons"}) at = &GameObject::CreateWith<RectTransform>(level, at).transform();
    for (size_t i = 0; i < coloring->paintColors.size(); ++i) {
      GameObject& button = GameObject::CreateWith<RectTransform>("Button" + std::to_string(i), at);
      auto& swatch = GameObject::CreateWith<RectTransform>("Swatch", &button.transform()).AddComponent<UIImage>();
      // Each swatch gets a sprite object of its own, so that a pointer comparison tells which one
      // the tip shows.
      swatches.push_back(std::make_shared<Sprite>());
      swatch.sprite = swatches.back();
    }
    tip = &GameObject::CreateWith<RectTransform>("Tip").AddComponent<UIImage>();
    coloring->tipImage = *tip;
    coloring->changeAnimation = true;
    // Comes last because starting already fills the tip from the palette and selects colour 0,
    // which needs the wiring above.
    Start();
  }
  // Pick colour k and spray with it (the gun comes on after half a second).
  void SprayWith(int k) {
    coloring->ChangePaintColor(k);
    runner.RunFor(0.6f);  // the burst is over
    // Enough frames to get past the gun's delay and leave paint, unlike the ten frames of the
    // short tap further down.
    HoldTool(45);
  }

  Coloring* coloring = nullptr;
  MeshRenderer* cup = nullptr;
  ParticleSystem* spray = nullptr;
  UIImage* tip = nullptr;
  std::vector<std::shared_ptr<Sprite>> swatches;
};

TEST_F(ColoringFixture, StartShowsTheWishTurnsOnTheColourLayerAndTakesTheFirstColour) {
  // The tip shows the swatch at correctIndex, 2, while the selection below begins at 0, so the
  // wanted colour is not chosen for the player.
  EXPECT_EQ(tip->sprite, swatches[2]);
  EXPECT_TRUE(Layer(Coloring::kLayer).enabled());
  EXPECT_FALSE(Layer(0).enabled());
  EXPECT_EQ(brush->targetTexture().get(), &Layer(Coloring::kLayer));
  EXPECT_EQ(coloring->currentIndex, 0);
  EXPECT_TRUE(body->WasTriggered("paint"));
}

TEST_F(ColoringFixture, AColourButtonSelectsTheColourAndBurstsOnceAtATime) {
  runner.RunFor(0.6f);  // the start's own burst
  ASSERT_FALSE(coloring->isBursting);
  coloring->ChangePaintColor(3);
  EXPECT_EQ(coloring->currentIndex, 3);
  EXPECT_EQ(brush->color, Color(1, 1, 0, 1));
  EXPECT_EQ(cup->material()->color(), Color(1, 1, 0, 1));
  EXPECT_EQ(spray->material()->color(), Color(1, 1, 0, 1));
  EXPECT_TRUE(coloring->isBursting);
  EXPECT_TRUE(spray->isPlaying());
  // Quick choices in a row: the colour follows, the burst does not start again.
  runner.RunFor(0.3f);
  // Comes 0.3 s into the running burst. Had it started a new one, that burst would be only 0.25 s
  // old at the last checks.
  coloring->ChangePaintColor(1);
  EXPECT_EQ(brush->color, Color(0, 1, 0, 1));
  runner.RunFor(0.25f);  // 0.55 s after the first press: that burst is over, and no other began
  EXPECT_FALSE(coloring->isBursting);
  EXPECT_FALSE(spray->isEmitting());
}

TEST_F(ColoringFixture, SprayingPaintsTheColourLayerWithTheChosenColour) {
  SprayWith(2);
  ASSERT_TRUE(Layer(Coloring::kLayer).hasPaint());
  // Blue is the third palette entry, so its channels are checked closely, while the alpha only has
  // to show clear coverage.
  const Color c = Layer(Coloring::kLayer).GetPixel(32, 32);
  EXPECT_GT(c.a, 0.5f);
  EXPECT_NEAR(c.b, 1.0f, 0.02f);
  EXPECT_NEAR(c.r, 0.0f, 0.02f);
}

// --- the judgement ----------------------------------------------------------------------------

struct SprayCase {
  const char* name;
  std::vector<int> sprayed;  // colours sprayed, in order
  int chosenAtEnd;           // chosen (not sprayed) before confirming
  bool happy;
};

class ColoringJudgement : public ColoringFixture, public ::testing::WithParamInterface<SprayCase> {};

TEST_P(ColoringJudgement, HappyWhenTheWantedColourWasEverSprayed) {
  const SprayCase& c = GetParam();
  for (int k : c.sprayed) SprayWith(k);
  coloring->ChangePaintColor(c.chosenAtEnd);
  coloring->Confirm();
  // If this press were judged too, a failed case would count 4 wrong adjustments instead of 2 and
  // leave two verdicts instead of one.
  coloring->Confirm();  // a second press changes nothing
  EXPECT_TRUE(coloring->isDone);
  EXPECT_EQ(head->WasTriggered("happy"), c.happy);
  EXPECT_EQ(head->WasTriggered("sad"), !c.happy);
  EXPECT_EQ(gm->numOfWrongAdjustments, c.happy ? 0 : 2);
  EXPECT_EQ(target->position(), outPos->position());
  // The handover falls between 0.9 s and 1.1 s after confirming, so the next step must still be
  // waiting here.
  runner.RunFor(0.9f);
  EXPECT_EQ(next->starts, 0);
  runner.RunFor(0.2f);
  EXPECT_EQ(next->starts, 1);
  EXPECT_EQ(Verdicts(), std::vector<std::string>{c.happy ? "green" : "red"});
}

// Spraying {2, 1} and ending on 3 still wins, because 2 was sprayed at some point. Ending on 2
// with nothing sprayed loses.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColoringJudgement,
    ::testing::Values(SprayCase{"WantedColourSprayed", {2}, 2, true},
                      SprayCase{"WantedSprayedThenAnotherSprayedAndChosen", {2, 1}, 3, true},
                      SprayCase{"WantedChosenButNeverSprayed", {}, 2, false},
                      SprayCase{"OnlyOtherColoursSprayed", {0, 1}, 2, false},
                      SprayCase{"NothingSprayedAtAll", {}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColoringFixture, AShortTapWithTheWantedColourDoesNotCount) {
  coloring->ChangePaintColor(2);
  HoldTool(10);  // released before the gun comes on
  // The win flag stays off although the wanted colour is selected, since no paint was laid.
  EXPECT_FALSE(coloring->isWin);
  EXPECT_FALSE(Layer(Coloring::kLayer).hasPaint());
}

TEST_F(ColoringFixture, WhatWasSprayedStaysOnTheGarmentAfterTheStep) {
  SprayWith(2);
  coloring->Confirm();
  // Long enough to pass the handover, so the layer is read after the step has ended.
  runner.RunFor(1.1f);
  ASSERT_EQ(next->starts, 1);
  EXPECT_TRUE(Layer(Coloring::kLayer).enabled());
  EXPECT_TRUE(Layer(Coloring::kLayer).hasPaint());
}

TEST_F(ColoringFixture, AnUnsprayedLayerGoesOffAtTheEnd) {
  coloring->Confirm();
  runner.RunFor(1.1f);
  ASSERT_EQ(next->starts, 1);
  EXPECT_FALSE(Layer(Coloring::kLayer).enabled());
}

TEST_F(ColoringFixture, APaletteIndexOutsideThePaletteIsRefused) {
  // The palette has indices 0 to 3. A refused 9 leaves the colour taken at the start selected and
  // writes a log line.
  coloring->ChangePaintColor(9);
  EXPECT_EQ(coloring->currentIndex, 0);
  EXPECT_TRUE(runner.logs().Contains("no colour 9"));
}

}  // namespace
}  // namespace paint_test

/*
 * Checks the paint-over step from choosing a pattern to the start of the next step. The fixture
 * adds the step to the shared level, points the brush at the print layer and starts the level; the
 * tests then choose a pattern and either hold the finger or confirm. Confirming fills the garment,
 * judges the pattern against the wanted index and moves on after a second. Results are read from
 * the layer's texels, the wrong count, the banner and the journal.
 */
#include "game/tailoring/paint_dress.h"

#include "engine/ui/sprite.h"
#include "tests/game/tailoring/paint_fixture.h"

namespace paint_test {
namespace {

// The paint-over step on the flat garment: the brush's line starts in front of it and looks at
// it, as the pointer ray would when the finger is on the garment.
class PaintDressFixture : public PaintFixture {
 protected:
  // The base level has to exist before the step is added to it, and Start comes last because it
  // runs the first frames and begins the step.
  void SetUp() override {
    PaintFixture::SetUp();
    paint = &stepObject->AddComponent<PaintDress>();
    paint->painter = *brush;
    paint->hitBetween = *emitter;
    brush->layerIndex = kPrintLayer;
    brush->SetTargetTexture(surface->sharedLayer(kPrintLayer));
    Layer(kPrintLayer).SetEnabled(true);
    for (int i = 0; i < 3; ++i) {
      auto t = std::make_shared<Texture2D>(2, 2);
      Image& px = t->mutableImage();
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
          std::uint8_t* p = px.At(x, y);
          // Red alone tells the patterns apart: 0, 80 and 160. Each texture has one flat colour,
          // so tiling cannot change what a painted texel should hold.
          p[0] = std::uint8_t(80 * i), p[1] = 200, p[2] = 40, p[3] = 255;
        }
      paint->textures.push_back(t);
    }
    paint->correctIndex = 1;
    selector = &GameObject::Create("Selector");
    paint->UISelector = *selector;
    Start();
  }

  PaintDress* paint = nullptr;
  GameObject* selector = nullptr;
};

TEST_F(PaintDressFixture, TheBrushPaintsOnlyWhileTheFingerIsDown) {
  paint->ChangePaint(1);
  EXPECT_EQ(brush->tileTexture, paint->textures[1]);
  runner.Step(5);
  EXPECT_FALSE(emitter->enabled());
  EXPECT_FALSE(Layer(kPrintLayer).hasPaint());
  runner.Press(kCentre);
  runner.Step(3);
  EXPECT_TRUE(emitter->enabled());
  EXPECT_TRUE(Layer(kPrintLayer).hasPaint());
  // The garment's corners are about 0.42 from its centre (0.3 * sqrt(2)), while the brush radius
  // is 0.08.
  EXPECT_FALSE(Layer(kPrintLayer).GetPixel(2, 2).a > 0.0f);  // a corner, out of the brush's reach
  runner.Release();
  runner.Step();
  EXPECT_FALSE(emitter->enabled());
}

// One confirmation: the pattern chosen, the wrong count it should leave, and whether it is judged
// red, which decides both the banner and the verdict expected.
struct FillCase {
  const char* name;
  int chosen;
  int wrong;
  bool redBanner;
};

class PaintDressConfirm : public PaintDressFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(PaintDressConfirm, FillsTheWholeGarmentAndMovesOnAfterASecond) {
  const FillCase& c = GetParam();
  paint->ChangePaint(c.chosen);
  paint->Confirm();
  EXPECT_FALSE(selector->activeSelf());
  EXPECT_FLOAT_EQ(brush->radius, PaintDress::kFillRadius);
  EXPECT_EQ(gm->numOfWrongAdjustments, c.wrong);
  runner.Step(2);
  // Every texel of the garment carries the chosen pattern's colour.
  const Image image = Layer(kPrintLayer).ReadBack();
  // Counting the misses gives one failure with a total instead of one for each texel.
  int unpainted = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.At(x, y)[3] != 255 || image.At(x, y)[0] != 80 * c.chosen) ++unpainted;
  EXPECT_EQ(unpainted, 0);
  EXPECT_EQ(banner->sprite == gm->negativeFeedback, c.redBanner);
  // With the two frames above this is about 0.93 s after confirming, still short of the second;
  // the next 0.2 s passes it.
  runner.RunFor(0.9f);
  EXPECT_EQ(next->starts, 0);
  runner.RunFor(0.2f);
  EXPECT_EQ(next->starts, 1);
  EXPECT_EQ(Verdicts(), std::vector<std::string>{c.redBanner ? "red" : "green"});
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintDressConfirm,
                         ::testing::Values(FillCase{"WantedPattern", 1, 0, false},
                                           FillCase{"OtherPatternCountsOnceWithTheRedBanner", 2, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pattern 0 is a wrong choice, so a second judgement would show up as a count of 2.
TEST_F(PaintDressFixture, ConfirmingTwiceCountsOnce) {
  paint->ChangePaint(0);
  paint->Confirm();
  paint->Confirm();
  EXPECT_EQ(gm->numOfWrongAdjustments, 1);
  runner.RunFor(1.1f);
  EXPECT_EQ(next->starts, 1);
}

}  // namespace
}  // namespace paint_test

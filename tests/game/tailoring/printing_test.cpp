/*
 * Exercises the printing step: choosing a pattern, rolling it on, undoing and confirming. The
 * fixture wires the step to the shared tool rig and adds a drum, a confirm button, a sliding panel
 * and a separate wipe brush for undo. Rolling goes through the painter switch, which shows confirm
 * and sends the panel away once the roller comes on. Undo reverses both, and confirming judges the
 * pattern selected at that moment.
 */
#include "game/tailoring/printing.h"

#include "engine/ui/sprite.h"
#include "tests/game/tailoring/paint_fixture.h"

namespace paint_test {
namespace {

class PrintingFixture : public PaintFixture {
 protected:
  void SetUp() override {
    PaintFixture::SetUp();
    printing = &stepObject->AddComponent<Printing>();
    WireToolStep(*printing);
    painter->painterType = PainterType::print;
    for (int i = 0; i < 3; ++i) {
      // Left blank on purpose: these tests tell patterns apart by pointer, never by colour.
      auto pattern = std::make_shared<Texture2D>(4, 4);
      printing->texture.push_back(pattern);
    }
    printing->correctIndex = 1;
    // Mind the names: the step's painterScript is the brush and its painter is the switch, while
    // the switch's own painterScript is the emitter.
    printing->painterScript = *brush;
    printing->painter = *painter;
    drum = &GameObject::Create("Drum").AddComponent<MeshRenderer>();
    drum->SetSharedMaterial(Material::Create(shaders::kLit, "Drum"));
    printing->toolRenderer = *drum;
    confirm = &GameObject::Create("Confirm");
    printing->confirmationButton = *confirm;
    panel = &GameObject::Create("Panel").AddComponent<Animator>();
    printing->UIAnimator = *panel;
    // The step and the switch share one panel. The switch lets go of it after sliding it out, and
    // undo hands it back, which is why both need it here.
    painter->UIAnimator = *panel;
    // The undo wipe: a brush wider than the garment on a line that meets it.
    GameObject& wipe = GameObject::Create("Wipe");
    wipe.transform().SetPosition({0, 1, -1});
    wipeBrush = &wipe.AddComponent<SpherePainter>();
    wipeBrush->radius = 5.0f;
    wipeBrush->blend = PaintBlend::Wipe;
    wipeBrush->layerIndex = Printing::kLayer;
    auto& wiper = wipe.AddComponent<PaintEmitter>();
    wiper.brush = *wipeBrush;
    // From z -1 the line reaches z 1 and so crosses the garment at z 0.
    wiper.length = 2.0f;
    wiper.SetEnabled(false);
    printing->undoPrinter = wiper;
    Start();
  }
  // Long enough for the roller to switch on; the 10 frames used for a tap are not.
  void Roll() { HoldTool(45); }

  Printing* printing = nullptr;
  MeshRenderer* drum = nullptr;
  GameObject* confirm = nullptr;
  Animator* panel = nullptr;
  SpherePainter* wipeBrush = nullptr;
};

TEST_F(PrintingFixture, StartLoadsTheFirstPatternOnThePrintLayerWithConfirmHidden) {
  EXPECT_TRUE(Layer(Printing::kLayer).enabled());
  EXPECT_EQ(brush->targetTexture().get(), &Layer(Printing::kLayer));
  EXPECT_EQ(brush->blendMode.texture, printing->texture[0]);
  EXPECT_EQ(drum->material()->GetTexture("_BaseMap"), printing->texture[0]);
  EXPECT_FALSE(confirm->activeSelf());
}

TEST_F(PrintingFixture, APatternButtonLoadsThatPatternAndKeepsTheBrushsOtherSettings) {
  // Changing one unrelated setting first shows that only the texture is swapped and the blend mode
  // is not replaced as a whole.
  brush->blendMode.size = 0.3f;
  printing->ChangeDecal(2);
  EXPECT_EQ(printing->currentIndex, 2);
  EXPECT_EQ(brush->blendMode.texture, printing->texture[2]);
  EXPECT_FLOAT_EQ(brush->blendMode.size, 0.3f);
  EXPECT_EQ(drum->material()->GetTexture("_BaseMap"), printing->texture[2]);
}

TEST_F(PrintingFixture, ConfirmShowsOnlyOnceTheRollerHasSwitchedOn) {
  HoldTool(10);  // a tap: the roller never comes on
  EXPECT_FALSE(confirm->activeSelf());
  EXPECT_FALSE(Layer(Printing::kLayer).hasPaint());
  Roll();
  EXPECT_TRUE(confirm->activeSelf());
  EXPECT_TRUE(Layer(Printing::kLayer).hasPaint());
  EXPECT_TRUE(panel->WasTriggered("out"));
  EXPECT_EQ(painter->UIAnimator.get(), nullptr);  // the panel slid away once
}

TEST_F(PrintingFixture, UndoWipesThePrintHidesConfirmAndBringsThePanelBack) {
  Roll();
  ASSERT_TRUE(Layer(Printing::kLayer).hasPaint());
  printing->UndoPrint();
  // No frame runs after the undo, so the layer must already be clear when the call returns.
  EXPECT_TRUE(AllClear(Layer(Printing::kLayer)));
  EXPECT_FALSE(confirm->activeSelf());
  EXPECT_TRUE(panel->WasTriggered("in"));
  EXPECT_EQ(painter->UIAnimator.get(), panel);
  // Printing again shows confirm again.
  Roll();
  EXPECT_TRUE(confirm->activeSelf());
}

TEST_F(PrintingFixture, UndoClearsThePrintEvenWhenTheWipeMissesTheGarment) {
  Roll();
  // The line now runs about 6 units from the garment's nearest corner, beyond the brush radius of
  // 5, so the wipe cannot touch it.
  wipeBrush->transform().SetPosition({5, 5, -1});  // its line passes beside the garment
  printing->UndoPrint();
  EXPECT_TRUE(AllClear(Layer(Printing::kLayer)));
}

// --- the judgement ----------------------------------------------------------------------------

struct PrintCase {
  const char* name;
  std::vector<int> choices;  // patterns chosen in order, a print rolled after the first
  bool happy;
};

class PrintingJudgement : public PrintingFixture, public ::testing::WithParamInterface<PrintCase> {};

// Only the first choice is rolled, so print and selection can differ. With {1, 0} the wanted
// pattern is on the cloth but 0 is selected, and the result is sad; {2, 1} is the reverse and
// comes out happy.
TEST_P(PrintingJudgement, ThePatternSelectedAtConfirmationCounts) {
  const PrintCase& c = GetParam();
  for (size_t i = 0; i < c.choices.size(); ++i) {
    printing->ChangeDecal(c.choices[i]);
    if (i == 0) Roll();
  }
  printing->Confirm();
  EXPECT_EQ(head->WasTriggered("happy"), c.happy);
  EXPECT_EQ(head->WasTriggered("sad"), !c.happy);
  // A wrong print adds 2 to the count, not 1.
  EXPECT_EQ(gm->numOfWrongAdjustments, c.happy ? 0 : 2);
  runner.RunFor(1.1f);
  EXPECT_EQ(next->starts, 1);
  EXPECT_EQ(Verdicts(), std::vector<std::string>{c.happy ? "green" : "red"});
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintingJudgement,
                         ::testing::Values(PrintCase{"WantedPattern", {1}, true},
                                           PrintCase{"OtherPattern", {2}, false},
                                           PrintCase{"WantedPrintedThenAnotherSelected", {1, 0}, false},
                                           PrintCase{"OtherPrintedThenWantedSelected", {2, 1}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintingFixture, ConfirmingAgainOnlyPlaysTheSoundAgain) {
  printing->ChangeDecal(2);
  Roll();
  printing->Confirm();
  // Taken after the first confirmation, so it includes the sounds played so far. No frame runs
  // before the next count, so no copy can end in between.
  const int plays = sound->transform().childCount();  // the one-shot copies live under it
  // Selecting the wanted pattern now must not repair the verdict: the count stays at 2.
  printing->ChangeDecal(1);
  printing->Confirm();
  EXPECT_EQ(sound->transform().childCount(), plays + 1);
  EXPECT_EQ(gm->numOfWrongAdjustments, 2);
  runner.RunFor(1.1f);
  EXPECT_EQ(next->starts, 1);
  EXPECT_TRUE(Layer(Printing::kLayer).enabled());  // the print stays on the garment
}

}  // namespace
}  // namespace paint_test

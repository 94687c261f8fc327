/*
 * Covers a step in which the parts of a garment are recoloured one after another, with an arrow
 * marking the active part. Build creates as many parts as a test asks for and starts the step; the
 * tests then colour or leave parts and follow the arrow, the materials, the verdicts and the start
 * of the next step. A part is finished by the exact colour or by being left, and the step ends
 * after the last one.
 */
#include "game/tailoring/clothes_color_changer.h"

#include "game/tailoring/color_changer.h"
#include "tests/game/tailoring/paint_fixture.h"

namespace paint_test {
namespace {

constexpr Color kWanted{0.2f, 0.4f, 0.6f, 1.0f};

class RecolourFixture : public PaintFixture {
 protected:
  // Start comes last because the step has to find its parts already in place under the holder.
  void Build(int parts) {
    step = &stepObject->AddComponent<ClothesColorChanger>();
    Transform& holder = GameObject::Create("Parts", &stepObject->transform()).transform();
    step->colorChangerParent = holder;
    for (int i = 0; i < parts; ++i) {
      GameObject& part = GameObject::Create("Part" + std::to_string(i), &holder);
      auto& renderer = part.AddComponent<MeshRenderer>();
      renderer.SetSharedMaterials({Material::Create(shaders::kLit, "A"), Material::Create(shaders::kLit, "B")});
      auto& changer = part.AddComponent<ColorChanger>();
      changer.rendererToChangeColor = renderer;
      // Only the second of the two materials is the target, so the first can show whether a colour
      // went to the wrong slot.
      changer.materialIndex = 1;
      changer.correctColor = kWanted;
      // Part 1 uses the other shader type, so a chain of three parts covers both colour
      // properties.
      changer.shaderType = i == 1 ? ShaderType::ColorShader : ShaderType::BaseColorShader;
      // No arrow is switched off here; that only one is left on is the work of the step.
      changer.arrow = GameObject::Create("Arrow", &part.transform());
      changers.push_back(&changer);
    }
    Start();
  }
  bool ArrowOn(int i) const { return changers[size_t(i)]->arrow->activeSelf(); }
  int Arrows() const {
    int n = 0;
    for (size_t i = 0; i < changers.size(); ++i) n += ArrowOn(int(i));
    return n;
  }

  ClothesColorChanger* step = nullptr;
  std::vector<ColorChanger*> changers;
};

TEST_F(RecolourFixture, TheArrowStartsOnTheFirstPartAndTheColourGoesOnItsMaterial) {
  Build(3);
  EXPECT_TRUE(ArrowOn(0));
  EXPECT_EQ(Arrows(), 1);
  changers[0]->ChangeColor(Color(1, 0, 0, 1));
  auto* renderer = changers[0]->GetComponent<MeshRenderer>();
  EXPECT_EQ(renderer->materials()[1]->GetColor("_BaseColor"), Color(1, 0, 0, 1));
  EXPECT_NE(renderer->materials()[0]->GetColor("_BaseColor"), Color(1, 0, 0, 1));
  EXPECT_TRUE(ArrowOn(0));  // a wrong colour is simply kept
}

struct MatchCase {
  const char* name;
  Color color;
  bool moves;
};

class RecolourMatch : public RecolourFixture, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(RecolourMatch, TheArrowMovesOnlyOnAnExactMatch) {
  Build(2);
  changers[0]->ChangeColor(GetParam().color);
  EXPECT_EQ(changers[0]->IsDone(), GetParam().moves);
  EXPECT_EQ(ArrowOn(0), !GetParam().moves);
  EXPECT_EQ(ArrowOn(1), GetParam().moves);
}

// Every channel has to match, alpha included. A blue of 0.601 instead of 0.6 is already a miss, so
// there is no tolerance.
INSTANTIATE_TEST_SUITE_P(Cases, RecolourMatch,
                         ::testing::Values(MatchCase{"Exact", kWanted, true},
                                           MatchCase{"OtherColour", Color(0.6f, 0.4f, 0.2f, 1.0f), false},
                                           MatchCase{"AlphaAlone", Color(0.2f, 0.4f, 0.6f, 0.5f), false},
                                           MatchCase{"NearlyTheSame", Color(0.2f, 0.4f, 0.601f, 1.0f), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecolourFixture, LeavingAPartMovesOnAndTheStepEndsAfterTheLast) {
  Build(3);
  changers[0]->ChangeColor(kWanted);
  EXPECT_TRUE(ArrowOn(1));
  EXPECT_EQ(changers[1]->shaderParameter, "_Color");
  // Part 1 is left without being coloured. The arrow still moves on, and its verdict becomes
  // yellow instead of green.
  changers[1]->ExitClotheChanger();
  EXPECT_TRUE(ArrowOn(2));
  EXPECT_EQ(next->starts, 0);
  // A colour for a part that is not the active one changes nothing.
  changers[0]->ChangeColor(Color(1, 0, 0, 1));
  EXPECT_EQ(changers[0]->GetComponent<MeshRenderer>()->materials()[1]->GetColor("_BaseColor"), kWanted);
  changers[2]->ChangeColor(kWanted);
  EXPECT_EQ(Arrows(), 0);
  EXPECT_TRUE(runner.logs().Contains("Color Done!"));
  // The next step starts only with a further frame after the last part is done.
  runner.Step();
  EXPECT_EQ(next->starts, 1);
  EXPECT_EQ(Verdicts(), (std::vector<std::string>{"green", "yellow", "green"}));
}

TEST_F(RecolourFixture, WithNoPartsTheStepEndsAtOnce) {
  // With an empty holder no part can trigger the end, so the step has to finish during its own
  // start.
  Build(0);
  EXPECT_TRUE(runner.logs().Contains("Color Done!"));
  runner.Step();
  EXPECT_EQ(next->starts, 1);
}

}  // namespace
}  // namespace paint_test

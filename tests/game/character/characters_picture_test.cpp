// Three models built by the character builder from different appearance values, rendered side
// by side through the real GL backend. HEMLOFT_CHARACTERS_PNG=<file> keeps the picture.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "content/templates/templates.h"
#include "engine/core/game_object.h"
#include "engine/core/headless_runner.h"
#include "engine/storage/png_codec.h"
#include "game/character/character_builder.h"
#include "tests/content/art/preview_stage.h"

namespace {

using namespace engine;
using game::CharacterBuild;

class CharactersPicture : public content::test::PreviewTest {};

struct Placed {
  CharacterBuild build;
  float x;
};

// Mean colour of a box of the picture.
Color Mean(const Image& image, int x0, int y0, int x1, int y1) {
  float r = 0, g = 0, b = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const std::uint8_t* p = image.At(x, y);
      r += p[0], g += p[1], b += p[2];
    }
  return Color(r / float(n) / 255.0f, g / float(n) / 255.0f, b / float(n) / 255.0f, 1.0f);
}

TEST_F(CharactersPicture, ThreeBuildsSideBySide) {
  // head, skin, hair, hair colour, necklace, boots, arm acc., leg acc., chest, arm, leg, belly
  const Placed models[] = {
      {{1, 1, 2, 0, 3, 3, 2, 1, 3, 4, 5, 1}, 0.85f},
      {{4, 4, 5, 0, 1, 5, 4, 3, 1, 2, 3, 2}, 0.0f},
      {{8, 8, 7, 0, 7, 2, 6, 2, 8, 7, 9, 4}, -0.85f},
  };
  for (const Placed& m : models) {
    GameObject& root = GameObject::Create("Model");
    root.transform().localPosition = {m.x, 0, 0};
    auto& builder = root.AddComponent<game::CharacterBuilder>();
    content::BuildModelCharacter(root.transform(), builder);
    builder.SetBuild(m.build);
    builder.BuildCharacter();
    EXPECT_EQ(builder.GetBuild().hairType, m.build.hairType);
  }
  const int w = 720, h = 600;
  const Image shot = Shoot({0, 0.95f, -4.6f}, {0, 0.88f, 0}, 30.0f, w, h);
  // Each third holds a model; the faces differ in tone, darkest on the left (the camera looks
  // along +z, so the model at +x stands on the right).
  const float pixelsPerMetre = 0.5f * float(h) / (4.6f * std::tan(glm::radians(15.0f)));
  float last = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const int x0 = i * w / 3, x1 = x0 + w / 3;
    EXPECT_GT(content::test::CountNonBackdrop(shot, x0, 0, x1, h), 20000) << "model " << i;
    const int cx = w / 2 + int(std::lround(models[2 - i].x * pixelsPerMetre));
    const int cy = h / 2 + int(std::lround((1.55f - 0.88f) * pixelsPerMetre));  // the cheeks
    const Color face = Mean(shot, cx - 3, cy - 3, cx + 3, cy + 3);
    const float lum = face.r + face.g + face.b;
    EXPECT_GT(lum, last) << "model " << i;
    last = lum;
  }
  if (const char* out = std::getenv("HEMLOFT_CHARACTERS_PNG")) {
    // The whole models above a closer look at their heads and shoulders.
    const Image close = Shoot({0, 1.42f, -3.0f}, {0, 1.38f, 0}, 20.0f, w, 300);
    Image sheet(w, h + close.height, 3);
    for (int y = 0; y < sheet.height; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = y < close.height ? close.At(x, y) : shot.At(x, y - close.height);
        for (int c = 0; c < 3; ++c) sheet.At(x, y)[c] = p[c];
      }
    std::string error;
    EXPECT_TRUE(WritePngFile(out, sheet, &error)) << error;
  }
}

// The level's model offers one texture or object per value of every appearance enumeration, and
// wears her own outfit tagged for the outfit switch.
TEST(ModelCharacter, HasOneOptionPerAppearanceValue) {
  HeadlessRunner runner;
  GameObject& root = GameObject::Create("Model");
  auto& b = root.AddComponent<game::CharacterBuilder>();
  content::BuildModelCharacter(root.transform(), b);
  using namespace game;
  EXPECT_EQ(int(b.headTextures.size()), kAppearanceCount<HeadType> - 1);
  EXPECT_EQ(int(b.skinTextures.size()), kAppearanceCount<SkinType> - 1);
  EXPECT_EQ(int(b.hairs.size()), kAppearanceCount<HairType> - 1);
  EXPECT_EQ(int(b.necklace.size()), kAppearanceCount<NecklaceType> - 1);
  EXPECT_EQ(int(b.boots.size()), kAppearanceCount<BootsType> - 1);
  EXPECT_EQ(int(b.arms.size()), kAppearanceCount<ArmAccessories> - 1);
  EXPECT_EQ(int(b.legAcc.size()), kAppearanceCount<LegAccessories> - 1);
  EXPECT_EQ(int(b.chestTattooTextures.size()), kAppearanceCount<ChestTattoo> - 1);
  EXPECT_EQ(int(b.armTattooTextures.size()), kAppearanceCount<ArmTattoo> - 1);
  EXPECT_EQ(int(b.legTattooTextures.size()), kAppearanceCount<LegTattoo> - 1);
  EXPECT_EQ(int(b.bellyTattooTextures.size()), kAppearanceCount<BellyTattoo> - 1);
  // "none" (value 1) is the empty choice; every other value has something to show.
  for (auto* list : {&b.chestTattooTextures, &b.armTattooTextures, &b.legTattooTextures, &b.bellyTattooTextures}) {
    EXPECT_EQ((*list)[0], nullptr);
    for (size_t i = 1; i < list->size(); ++i) EXPECT_NE((*list)[i], nullptr) << i;
  }
  for (auto* list : {&b.necklace, &b.boots, &b.arms, &b.legAcc}) {
    EXPECT_EQ((*list)[0]->components().size(), 1u);  // a bare object
    for (size_t i = 1; i < list->size(); ++i) EXPECT_GT((*list)[i]->components().size(), 1u) << i;
  }
  for (auto& t : b.skinTextures) EXPECT_NE(t, nullptr);
  for (auto& t : b.headTextures) EXPECT_NE(t, nullptr);
  ASSERT_TRUE(b.skinRenderer && b.headRenderer);
  int own = 0;
  for (int i = 0; i < root.transform().childCount(); ++i)
    if (root.transform().GetChild(i).gameObject().CompareTag("DefaultCloth")) ++own;
  EXPECT_EQ(own, 2);
  b.BuildCharacter();  // from all zeros, on the real content: nothing missing
  EXPECT_FALSE(runner.logs().Contains("CharacterBuilder"));
}

}  // namespace

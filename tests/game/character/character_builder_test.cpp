/*
 * Runs a character builder on a model made of named textures and numbered objects, then reads the
 * result back from materials and active flags. Tests set a build, call BuildCharacter, and compare
 * the model with the values the builder holds afterwards, because zeros have by then been replaced
 * by drawn values. A second fixture puts the same model into a level with styling steps and
 * follows a copy of its hair to the step that receives it. The runner's log is part of the result:
 * clean builds must leave it empty, odd values must show up in it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/character/character_builder.h"
#include "game/flow/game_manager.h"
#include "game/flow/steps_manager.h"
#include "game/styling/styling_step.h"

using namespace engine;
using namespace game;

namespace {

// The textures share the same white pixels, so the name is the one thing the checks can tell them
// apart by.
std::shared_ptr<Texture> Tex(const std::string& name) {
  auto t = Texture2D::Solid(2, 2, Color::white());
  t->name = name;
  return t;
}

// A model with one distinct texture per index value and one object per option, each list as
// long as its enumeration asks; tattoo "none" is a null texture as the art authors it.
class CharacterBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the draws repeat from run to run, so the range and coverage checks cannot
    // pass one time and fail the next.
    CharacterBuilder::Random().seed(1234);
    model = &GameObject::Create("Model");
    builder = &model->AddComponent<CharacterBuilder>();
    auto& body = GameObject::Create("Body", &model->transform()).AddComponent<SkinnedMeshRenderer>();
    body.SetSharedMaterial(Material::Create(shaders::kSkin, "Skin"));
    builder->skinRenderer = body;
    auto& head = GameObject::Create("Head", &model->transform()).AddComponent<MeshRenderer>();
    head.SetSharedMaterial(Material::Create(shaders::kLit, "Head"));
    builder->headRenderer = head;
    auto& feet = GameObject::Create("Feet", &model->transform()).AddComponent<SkinnedMeshRenderer>();
    feet.SetSharedMaterial(Material::Create(shaders::kSkin, "Feet"));
    builder->feetRenderer.emplace_back(feet);

    // Value 0 means "choose one" and has no entry of its own. Each list is therefore one shorter
    // than its enumeration count, and value v sits at index v - 1.
    Textures(builder->skinTextures, "skin", kAppearanceCount<SkinType> - 1, false);
    Textures(builder->headTextures, "head", kAppearanceCount<HeadType> - 1, false);
    Textures(builder->chestTattooTextures, "chest", kAppearanceCount<ChestTattoo> - 1, true);
    Textures(builder->armTattooTextures, "arm", kAppearanceCount<ArmTattoo> - 1, true);
    Textures(builder->legTattooTextures, "leg", kAppearanceCount<LegTattoo> - 1, true);
    Textures(builder->bellyTattooTextures, "belly", kAppearanceCount<BellyTattoo> - 1, true);
    Objects(builder->hairs, "Hair", kAppearanceCount<HairType> - 1);
    Objects(builder->necklace, "Necklace", kAppearanceCount<NecklaceType> - 1);
    Objects(builder->boots, "Boots", kAppearanceCount<BootsType> - 1);
    Objects(builder->arms, "Arm", kAppearanceCount<ArmAccessories> - 1);
    Objects(builder->legAcc, "Leg", kAppearanceCount<LegAccessories> - 1);
  }
  // With noneFirst the numbering still counts the null entry: prefix "belly" and count 4 give
  // null, belly2, belly3, belly4. The number in a name is thus the appearance value itself.
  void Textures(CharacterBuilder::TextureList& list, const std::string& prefix, int count, bool noneFirst) {
    for (int v = 1; v <= count; ++v) list.push_back(noneFirst && v == 1 ? nullptr : Tex(prefix + std::to_string(v)));
  }
  void Objects(CharacterBuilder::ObjectList& list, const std::string& prefix, int count) {
    for (int v = 1; v <= count; ++v) {
      GameObject& g = GameObject::Create(prefix + std::to_string(v), &model->transform());
      g.SetActive(v % 2 == 0);  // a mixed starting state, so "only v shows" is really checked
      list.emplace_back(g);
    }
  }
  Material& Body() { return *builder->skinRenderer->material(); }
  // An empty slot reads as an empty string, which lets "no tattoo" be compared like a name instead
  // of crashing on a null texture.
  std::string TexName(Material& m, const char* slot) {
    auto t = m.GetTexture(slot);
    return t ? t->name : "";
  }
  // Value v of each object list shows, alone.
  static int Shown(const CharacterBuilder::ObjectList& list) {
    int shown = 0, count = 0;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->activeSelf()) shown = int(i) + 1, ++count;
    // A single active object gives its one-based position, which is its value. None active gives 0
    // and two active give -2; neither equals a valid value, so the caller's comparison fails and
    // hints at the reason.
    return count == 1 ? shown : -count;
  }
  // Needs a build without zeros, such as GetBuild returns after BuildCharacter; a 0 would look for
  // a texture named "skin0". The feet are checked against the skin value because they must match
  // the body.
  void ExpectModelShows(const CharacterBuild& b) {
    EXPECT_EQ(TexName(Body(), "_texture2D"), "skin" + std::to_string(b.skinType));
    EXPECT_EQ(TexName(*builder->feetRenderer[0]->material(), "_texture2D"), "skin" + std::to_string(b.skinType));
    EXPECT_EQ(builder->headRenderer->material()->mainTexture()->name, "head" + std::to_string(b.headType));
    // Value 1 is the null texture and must leave its slot empty, while belly value 3 must put
    // "belly3" there. The slot name is printed on failure because all four layers share this line.
    auto layer = [&](const char* slot, const char* prefix, int v) {
      EXPECT_EQ(TexName(Body(), slot), v == 1 ? std::string() : prefix + std::to_string(v)) << slot;
    };
    // The arm layer comes before the chest layer here, so a builder that swapped the two would
    // show up as a wrong prefix.
    layer("_texture2D_1", "arm", b.armTattooType);
    layer("_texture2D_2", "chest", b.chestTattooType);
    layer("_texture2D_3", "leg", b.legTattooType);
    layer("_texture2D_4", "belly", b.bellyTattooType);
    EXPECT_EQ(Shown(builder->hairs), b.hairType);
    EXPECT_EQ(Shown(builder->necklace), b.necklaceType);
    EXPECT_EQ(Shown(builder->boots), b.bootsType);
    EXPECT_EQ(Shown(builder->arms), b.armAccessories);
    EXPECT_EQ(Shown(builder->legAcc), b.legAccessories);
  }

  // Constructed before SetUp runs, so the scene objects are created with the runner already in
  // place. The pointers below refer to those objects and do not own them.
  HeadlessRunner runner;
  GameObject* model = nullptr;
  CharacterBuilder* builder = nullptr;
};

TEST_F(CharacterBuilderTest, AllZerosGiveACompleteModelWithEveryValueInRange) {
  // Indexed in step with kAppearanceFields: seen[f] collects the values that field f took.
  std::vector<std::set<int>> seen(kAppearanceFields.size());
  for (int build = 0; build < 600; ++build) {
    // BuildCharacter writes its draws back into the builder. Without a fresh all-zero build, the
    // second pass would find every field set and draw nothing.
    builder->SetBuild(CharacterBuild{});
    builder->BuildCharacter();
    const CharacterBuild b = builder->GetBuild();
    for (size_t f = 0; f < kAppearanceFields.size(); ++f) {
      const AppearanceField& field = kAppearanceFields[f];
      const int v = b.*field.member;
      ASSERT_GE(v, 1) << field.fieldName;
      // The values table counts the 0 entry too, so its size is one past the highest valid value.
      ASSERT_LT(v, int(field.values.size())) << field.fieldName;
      seen[f].insert(v);
    }
    ExpectModelShows(b);
    // Stops at the first wrong model, as otherwise the same mismatch could be printed up to 600
    // times.
    if (HasFailure()) return;
  }
  // Every variant comes up (the ranges reach both ends), except hair, which keeps to 3..5.
  for (size_t f = 0; f < kAppearanceFields.size(); ++f) {
    const AppearanceField& field = kAppearanceFields[f];
    if (field.member == &CharacterBuild::hairType) {
      EXPECT_EQ(seen[f], (std::set<int>{3, 4, 5}));
    } else {
      // The 0 entry is subtracted because it is never a result. If draws are even, 600 of them
      // miss one of 21 variants with a chance far below one in a billion.
      EXPECT_EQ(int(seen[f].size()), int(field.values.size()) - 1) << field.fieldName;
    }
  }
  EXPECT_TRUE(runner.logs().lines().empty());
}

TEST_F(CharacterBuilderTest, ExplicitValuesAreKeptAndShown) {
  // Each row sets every field: the first and last variants, the empty choices, and hair outside
  // the random range.
  const CharacterBuild rows[] = {
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {8, 8, 7, 21, 7, 5, 6, 3, 8, 7, 9, 4},
      {3, 6, 2, 5, 2, 1, 4, 2, 1, 3, 1, 2},
  };
  for (const CharacterBuild& row : rows) {
    builder->SetBuild(row);
    builder->BuildCharacter();
    // The whole struct is compared because ExpectModelShows covers eleven of the twelve fields and
    // leaves out the hair colour, the fourth value in a row.
    EXPECT_EQ(builder->GetBuild(), row);
    ExpectModelShows(row);
  }
  EXPECT_TRUE(runner.logs().lines().empty());
}

TEST_F(CharacterBuilderTest, OnlyZeroFieldsAreChosen) {
  CharacterBuild b;
  b.skinType = 2;
  b.necklaceType = 1;
  b.bellyTattooType = 3;
  for (int i = 0; i < 50; ++i) {
    // Set again on each pass so that the nine zero fields are drawn anew while the three fixed
    // ones have to survive fifty different draws.
    builder->SetBuild(b);
    builder->BuildCharacter();
    const CharacterBuild out = builder->GetBuild();
    EXPECT_EQ(out.skinType, 2);
    EXPECT_EQ(out.necklaceType, 1);
    EXPECT_EQ(out.bellyTattooType, 3);
    // The empty necklace is element 0: it shows, and no other.
    EXPECT_TRUE(builder->necklace[0]->activeSelf());
    EXPECT_EQ(Shown(builder->necklace), 1);
  }
}

TEST_F(CharacterBuilderTest, NewIntroModelKeepsItsBoots) {
  builder->isNewIntro = true;
  std::vector<bool> before;
  for (auto& b : builder->boots) before.push_back(b->activeSelf());
  // Boots2 and Boots4 start active, so a build that did apply value 3 would switch both off and
  // Boots3 on, and the comparison below would catch it.
  builder->bootsType = 3;
  builder->BuildCharacter();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(builder->boots[i]->activeSelf(), before[i]) << i;
}

TEST_F(CharacterBuilderTest, ValuesOutsideTheirEnumerationAreLoggedAndWrapped) {
  CharacterBuild b{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  b.hairType = 9;   // two past hair7: the chosen character's hair beyond the styles
  b.headType = -1;  // a damaged record
  b.bootsType = 6;  // one past boots4
  builder->SetBuild(b);
  builder->BuildCharacter();
  // The results follow (v - 1) mod n + 1 with a remainder that is not negative. Hair 9 of 7 gives
  // 8 mod 7 + 1 = 2, head -1 of 8 gives 6 + 1 = 7, and boots 6 of 5 gives 0 + 1 = 1.
  EXPECT_EQ(builder->hairType, 2);
  EXPECT_EQ(builder->headType, 7);
  EXPECT_EQ(builder->bootsType, 1);
  EXPECT_EQ(Shown(builder->hairs), 2);
  EXPECT_TRUE(runner.logs().Contains("hairType 9 is not a HairType (1..7), using 2"));
  EXPECT_TRUE(runner.logs().Contains("headType -1"));
  EXPECT_TRUE(runner.logs().Contains("bootsType 6"));
}

TEST_F(CharacterBuilderTest, ShortListsKeepTheCurrentLookAndSayWhatIsMissing) {
  CharacterBuild b{1, 4, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  builder->SetBuild(b);
  // Built once with full lists, so that skin4 is on the body and the second build has a look to
  // keep.
  builder->BuildCharacter();
  builder->skinTextures.resize(2);  // skins 3.. not authored
  builder->hairs.resize(2);
  // Skin 5 and hair 3 both lie past the two entries left, though both are valid enumeration
  // values. The message is therefore about content that is missing and no wrapping takes place.
  builder->SetBuild({1, 5, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  builder->BuildCharacter();
  EXPECT_EQ(TexName(Body(), "_texture2D"), "skin4");  // not blanked
  EXPECT_TRUE(runner.logs().Contains("no skin texture 5 (2 authored)"));
  EXPECT_TRUE(runner.logs().Contains("no hair 3 (2 authored)"));
}

TEST_F(CharacterBuilderTest, HeadTextureGoesToTheMainTextureOfAnyHeadShader) {
  // SetUp gives the head a lit material. With the skin shader the main texture is the "_texture2D"
  // slot, so a builder that wrote to a fixed slot name of the lit shader would miss it.
  builder->headRenderer->SetSharedMaterial(Material::Create(shaders::kSkin, "SkinHead"));
  builder->headType = 6;
  builder->BuildCharacter();
  EXPECT_EQ(TexName(*builder->headRenderer->material(), "_texture2D"), "head6");
}

// ---- the intro model's own hair becomes the styling step's default hair ----------------------

class FakeStyling : public StylingStep {
 public:
  // Empty because no state change matters here. The class serves as a styling step that is not an
  // OutfitStylingStep, which the handoff has to pass over.
  void ChangeState(CustomStateTag&) override {}
};

class FakeFullStyling : public OutfitStylingStep {
 public:
  void ChangeState(CustomStateTag&) override {}
  // Keeps the hair for inspection and switches it off. If the builder handed over the model's own
  // hair instead of a copy, that hair would vanish and the test would see it.
  void AddDefaultHair(GameObject& hair) override {
    received.emplace_back(hair);
    hair.SetActive(false);
  }
  std::vector<Ref<GameObject>> received;
};

// The game manager's current content (a level) holds the sequencer (child 0) whose first child
// holds the steps, and the model (child 1); the builder's hairs hang under a turned, scaled rig.
class IntroHairTest : public CharacterBuilderTest {
 protected:
  void SetUp() override {
    CharacterBuilderTest::SetUp();
    GameObject& gmObject = GameObject::Create("GameManager");
    gmObject.AddComponent<GameManager>();
    level = &GameObject::Create("Level", &gmObject.transform());
    GameObject& sequencer = GameObject::Create("Sequencer", &level->transform());
    sequencer.AddComponent<StepsManager>();
    GameObject& stepRoot = GameObject::Create("Steps", &sequencer.transform());
    GameObject& s1 = GameObject::Create("TopCustomize", &stepRoot.transform());
    s1.AddComponent<FakeStyling>();
    s1.SetActive(false);
    GameObject& s2 = GameObject::Create("Customize", &stepRoot.transform());
    full = &s2.AddComponent<FakeFullStyling>();
    s2.SetActive(false);  // steps wait inactive until their turn
    // Left active on purpose: a search that skipped inactive steps would pick this one instead of
    // "Customize".
    GameObject& later = GameObject::Create("Customize2", &stepRoot.transform());
    second = &later.AddComponent<FakeFullStyling>();

    model->transform().SetParent(&level->transform(), false);
    level->transform().localPosition = {1, 0, 2};
    level->transform().localScale = Vec3(2.0f);
    model->transform().localPosition = {0, 0.5f, 0};
    GameObject& rig = GameObject::Create("HairRig", &model->transform());
    rig.transform().localPosition = {0.1f, 1.5f, 0};
    rig.transform().SetLocalEulerAngles({0, 30, 0});
    // Level scale 2 times rig scale 0.5 leaves the hairs at world scale 1. A copy placed directly
    // under the model, where the scale is 2, must take over the rig's offset, 30 degree turn and
    // 0.5 scale to look the same.
    rig.transform().localScale = Vec3(0.5f);
    for (auto& h : builder->hairs) {
      h->transform().SetParent(&rig.transform(), false);
      h->AddComponent<MeshFilter>();
      h->AddComponent<MeshRenderer>();
    }
    builder->isIntro = true;
    // A fixed value, so the shown hair is known: value 4 is hairs[3], named "Hair4".
    builder->hairType = 4;
  }
  GameObject* level = nullptr;
  FakeFullStyling* full = nullptr;
  FakeFullStyling* second = nullptr;
};

TEST_F(IntroHairTest, ACopyOfTheShownHairGoesToTheFirstFullStylingStep) {
  const int modelChildren = model->transform().childCount();
  builder->BuildCharacter();
  ASSERT_EQ(full->received.size(), 1u);
  EXPECT_TRUE(second->received.empty());
  GameObject& copy = *full->received[0];
  GameObject& shown = *builder->hairs[3];
  EXPECT_NE(&copy, &shown);
  EXPECT_EQ(copy.name, "Hair4");
  EXPECT_EQ(copy.transform().parent(), &model->transform());
  EXPECT_EQ(model->transform().childCount(), modelChildren + 1);
  EXPECT_NEAR(glm::distance(copy.transform().position(), shown.transform().position()), 0.0f, 1e-5f);
  // A quaternion and its negative describe the same turn, so the dot product may be 1 or -1 for
  // equal rotations; hence the absolute value.
  EXPECT_NEAR(std::fabs(glm::dot(copy.transform().rotation(), shown.transform().rotation())), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(copy.transform().lossyScale(), shown.transform().lossyScale()), 0.0f, 1e-5f);
  EXPECT_NE(copy.GetComponent<MeshRenderer>(), nullptr);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_TRUE(shown.activeSelf());  // the model keeps wearing her own
}

TEST_F(IntroHairTest, NoHandoffUnlessIntroOrWithoutAStepToTakeIt) {
  const int modelChildren = model->transform().childCount();
  builder->isIntro = false;
  builder->BuildCharacter();
  EXPECT_TRUE(full->received.empty());

  builder->isIntro = true;
  // Removed at once, so the next build already finds them gone. The plain FakeStyling step remains
  // and must not be taken as a receiver.
  DestroyImmediate(full->gameObject());
  DestroyImmediate(second->gameObject());
  builder->BuildCharacter();
  EXPECT_EQ(model->transform().childCount(), modelChildren);  // no stray second hair
}

}  // namespace

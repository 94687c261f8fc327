#include "game/character/character_builder.h"

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace game {

using namespace engine;

namespace {
int RandomIn(int lo, int hi) {
  std::uniform_int_distribution<int> d(lo, hi);
  return d(CharacterBuilder::Random());
}

// Values of each enumeration including its `random` entry.
constexpr int kHeadValues = kAppearanceCount<HeadType>, kSkinValues = kAppearanceCount<SkinType>,
              kHairValues = kAppearanceCount<HairType>, kHairColorValues = kAppearanceCount<HairColor>,
              kNecklaceValues = kAppearanceCount<NecklaceType>,
              kBootsValues = kAppearanceCount<BootsType>,
              kArmAccValues = kAppearanceCount<ArmAccessories>,
              kLegAccValues = kAppearanceCount<LegAccessories>,
              kChestTattooValues = kAppearanceCount<ChestTattoo>,
              kArmTattooValues = kAppearanceCount<ArmTattoo>,
              kLegTattooValues = kAppearanceCount<LegTattoo>,
              kBellyTattooValues = kAppearanceCount<BellyTattoo>;

void Fill(int& v, int values) {
  if (v == 0) v = RandomIn(1, values - 1);
}

std::shared_ptr<Texture> Pick(const CharacterBuilder::TextureList& list, int v) {
  if (v < 1 || v > int(list.size())) return nullptr;
  return list[size_t(v - 1)];
}

// Shows element v - 1 alone.
void ShowOnly(const CharacterBuilder::ObjectList& list, int v) {
  for (size_t i = 0; i < list.size(); ++i)
    if (auto* g = list[i].get()) g->SetActive(int(i) == v - 1);
}
}  // namespace

std::mt19937& CharacterBuilder::Random() {
  static std::mt19937 rng(std::random_device{}());
  return rng;
}

void CharacterBuilder::SetBuild(const CharacterBuild& b) {
  headType = b.headType;
  skinType = b.skinType;
  hairType = b.hairType;
  hairColor = b.hairColor;
  necklaceType = b.necklaceType;
  bootsType = b.bootsType;
  armAccessories = b.armAccessories;
  legAccessories = b.legAccessories;
  chestTattooType = b.chestTattooType;
  armTattooType = b.armTattooType;
  legTattooType = b.legTattooType;
  bellyTattooType = b.bellyTattooType;
}

CharacterBuild CharacterBuilder::GetBuild() const {
  CharacterBuild b;
  b.headType = headType;
  b.skinType = skinType;
  b.hairType = hairType;
  b.hairColor = hairColor;
  b.necklaceType = necklaceType;
  b.bootsType = bootsType;
  b.armAccessories = armAccessories;
  b.legAccessories = legAccessories;
  b.chestTattooType = chestTattooType;
  b.armTattooType = armTattooType;
  b.legTattooType = legTattooType;
  b.bellyTattooType = bellyTattooType;
  return b;
}

void CharacterBuilder::SetupValues() {
  Fill(headType, kHeadValues);
  Fill(skinType, kSkinValues);
  if (hairType == 0) hairType = RandomIn(3, kHairValues - 3);
  Fill(necklaceType, kNecklaceValues);
  Fill(bootsType, kBootsValues);
  Fill(armAccessories, kArmAccValues);
  Fill(legAccessories, kLegAccValues);
  Fill(legTattooType, kLegTattooValues);
  Fill(armTattooType, kArmTattooValues);
  Fill(chestTattooType, kChestTattooValues);
  Fill(bellyTattooType, kBellyTattooValues);
  Fill(hairColor, kHairColorValues);
}

void CharacterBuilder::ApplyTextures() {
  if (Renderer* body = skinRenderer.get()) {
    auto m = body->material();
    m->SetTexture("_texture2D", Pick(skinTextures, skinType));
    m->SetTexture("_texture2D_1", Pick(armTattooTextures, armTattooType));
    m->SetTexture("_texture2D_2", Pick(chestTattooTextures, chestTattooType));
    m->SetTexture("_texture2D_3", Pick(legTattooTextures, legTattooType));
    m->SetTexture("_texture2D_4", Pick(bellyTattooTextures, bellyTattooType));
  }
  for (auto& feet : feetRenderer)
    if (Renderer* r = feet.get()) r->material()->SetTexture("_texture2D", Pick(skinTextures, skinType));
  if (Renderer* head = headRenderer.get())
    if (auto tex = Pick(headTextures, headType)) head->material()->SetMainTexture(tex);
}

void CharacterBuilder::BuildCharacter() {
  SetupValues();
  ApplyTextures();
  ShowOnly(hairs, hairType);
  ShowOnly(necklace, necklaceType);
  if (!isNewIntro) ShowOnly(boots, bootsType);
  ShowOnly(arms, armAccessories);
  ShowOnly(legAcc, legAccessories);
}

}  // namespace game

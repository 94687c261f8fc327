#include "game/character/character_builder.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/flow/game_manager.h"
#include "game/flow/steps_manager.h"
#include "game/styling/styling_step.h"

namespace game {

using namespace engine;

namespace {
int RandomIn(int lo, int hi) {
  std::uniform_int_distribution<int> d(lo, hi);
  return d(CharacterBuilder::Random());
}

// Keeps a value inside its enumeration: 0 stays (it asks for a random pick), anything else
// outside 1..values-1 is logged and wrapped into that range.
template <class E>
void Validate(int& v, const char* field) {
  constexpr int values = kAppearanceCount<E>;
  if (v >= 0 && v < values) return;
  const int wrapped = ((v - 1) % (values - 1) + (values - 1)) % (values - 1) + 1;
  Log(std::string("CharacterBuilder: ") + field + " " + std::to_string(v) + " is not a " +
      std::string(AppearanceEnum<E>::kName) + " (1.." + std::to_string(values - 1) + "), using " +
      std::to_string(wrapped));
  v = wrapped;
}

template <class E>
void Fill(int& v, const char* field) {
  Validate<E>(v, field);
  if (v == 0) v = RandomIn(1, kAppearanceCount<E> - 1);
}

// Element v - 1 of a texture list. A list too short for the value is an authoring fault: logged,
// and the slot keeps what it had rather than going blank. An empty list is not authored at all.
bool Pick(const CharacterBuilder::TextureList& list, int v, const char* what, std::shared_ptr<Texture>& out) {
  if (list.empty()) return false;
  if (v < 1 || v > int(list.size())) {
    Log(std::string("CharacterBuilder: no ") + what + " texture " + std::to_string(v) + " (" +
        std::to_string(list.size()) + " authored)");
    return false;
  }
  out = list[size_t(v - 1)];
  return true;
}

void SetFrom(Material& m, std::string_view slot, const CharacterBuilder::TextureList& list, int v,
             const char* what) {
  std::shared_ptr<Texture> t;
  if (Pick(list, v, what, t)) m.SetTexture(slot, std::move(t));
}

// Shows element v - 1 alone.
void ShowOnly(const CharacterBuilder::ObjectList& list, int v, const char* what) {
  if (!list.empty() && (v < 1 || v > int(list.size())))
    Log(std::string("CharacterBuilder: no ") + what + " " + std::to_string(v) + " (" +
        std::to_string(list.size()) + " authored)");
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
  Fill<HeadType>(headType, "headType");
  Fill<SkinType>(skinType, "skinType");
  // A random hair is one of the middle styles, which suit every garment.
  Validate<HairType>(hairType, "hairType");
  if (hairType == 0) hairType = RandomIn(3, kAppearanceCount<HairType> - 3);
  Fill<NecklaceType>(necklaceType, "necklaceType");
  Fill<BootsType>(bootsType, "bootsType");
  Fill<ArmAccessories>(armAccessories, "armAccessories");
  Fill<LegAccessories>(legAccessories, "legAccessories");
  Fill<LegTattoo>(legTattooType, "legTattooType");
  Fill<ArmTattoo>(armTattooType, "armTattooType");
  Fill<ChestTattoo>(chestTattooType, "chestTattooType");
  Fill<BellyTattoo>(bellyTattooType, "bellyTattooType");
  Fill<HairColor>(hairColor, "hairColor");
}

void CharacterBuilder::ApplyTextures() {
  if (Renderer* body = skinRenderer.get()) {
    Material& m = *body->material();
    SetFrom(m, "_texture2D", skinTextures, skinType, "skin");
    SetFrom(m, "_texture2D_1", armTattooTextures, armTattooType, "arm tattoo");
    SetFrom(m, "_texture2D_2", chestTattooTextures, chestTattooType, "chest tattoo");
    SetFrom(m, "_texture2D_3", legTattooTextures, legTattooType, "leg tattoo");
    SetFrom(m, "_texture2D_4", bellyTattooTextures, bellyTattooType, "belly tattoo");
  }
  for (auto& feet : feetRenderer)
    if (Renderer* r = feet.get()) SetFrom(*r->material(), "_texture2D", skinTextures, skinType, "skin");
  if (Renderer* head = headRenderer.get()) {
    std::shared_ptr<Texture> t;
    if (Pick(headTextures, headType, "head", t)) head->material()->SetMainTexture(std::move(t));
  }
}

void CharacterBuilder::BuildCharacter() {
  SetupValues();
  ApplyTextures();
  ShowOnly(hairs, hairType, "hair");
  if (isIntro) HandHairToStyling();
  ShowOnly(necklace, necklaceType, "necklace");
  if (!isNewIntro) ShowOnly(boots, bootsType, "boots");
  ShowOnly(arms, armAccessories, "arm accessory");
  ShowOnly(legAcc, legAccessories, "leg accessory");
}

// The styling step's hair option 0 is a copy of the hair she came in with, kept on the model
// (the current content's second child) where the other hair options live.
void CharacterBuilder::HandHairToStyling() {
  GameObject* shown = hairType >= 1 && hairType <= int(hairs.size()) ? hairs[size_t(hairType - 1)].get() : nullptr;
  if (!shown) return;
  GameManager* gm = GameManager::instance.get();
  Transform* content = gm && gm->transform().childCount() > 0 ? &gm->transform().GetChild(0) : nullptr;
  Transform* model = content && content->childCount() > 1 ? &content->GetChild(1) : nullptr;
  StepsManager* steps = StepsManager::instance.get();
  Transform* stepRoot = steps && steps->transform().childCount() > 0 ? &steps->transform().GetChild(0) : nullptr;
  OutfitStylingStep* styling = stepRoot ? stepRoot->gameObject().GetComponentInChildren<OutfitStylingStep>(true) : nullptr;
  // Without a model to hold it or a step to take it, a copy would only double the hair.
  if (!model || !styling) return;
  // Made beside the shown hair, then moved under the model where it stands in the world.
  GameObject& copy = Instantiate(*shown, shown->transform().parent());
  copy.transform().SetParent(model, true);
  styling->AddDefaultHair(copy);
}

}  // namespace game

/*
 * Derives the player's model from the saved character choice and hair, so the same saves give the
 * same look on every build. Look computes all twelve indices, and Dress overlays a catalogue
 * record on them and copies the result into a CharacterBuilder. That only sets the indices, so
 * BuildCharacter has to run afterwards for them to show. SaveWornOutfit goes the other way,
 * turning a model's indices into saved option numbers.
 */
#include "game/character/player_character.h"

#include <cstdint>

#include "engine/storage/prefs.h"
#include "game/character/character_builder.h"
#include "game/flow/saved_keys.h"
#include "game/flow/saved_values.h"

namespace game {

using namespace engine;

namespace {

constexpr int kStyles = kAppearanceCount<HairType> - 1;

// A part of character `character` that the catalogue leaves to chance: one of the values
// 1..values-1, the same on every build of her.
int FixedPart(int character, int field, int values) {
  // The + 1 terms keep character 0 and field 0 from zeroing their factor, and the unsigned
  // arithmetic wraps by definition. Changing a constant here changes the looks players already
  // have.
  std::uint32_t h = std::uint32_t(character + 1) * 2654435761u ^ std::uint32_t(field + 1) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // Never 0, which SetupValues would replace at random; values must be at least 2, or the modulo
  // divides by zero.
  return 1 + int(h % std::uint32_t(values - 1));
}

void KeepOrFill(std::int32_t& value, std::int32_t authored, std::int32_t own) { value = authored != 0 ? authored : own; }

}  // namespace

int PlayerCharacter::Character() { return SavedValues::Index(keys::Icon, 0, keys::kCharacterChoices); }

// The second modulo keeps a negative index in range. With 7 styles, character 0 gets style 2 and
// character 6 wraps to style 1.
int PlayerCharacter::OwnHair(int character) { return ((character + 1) % kStyles + kStyles) % kStyles + 1; }

int PlayerCharacter::Hair() {
  const int chosen = SavedValues::Int(keys::CharHair, 0, 0, kStyles);
  return chosen != 0 ? chosen : OwnHair(Character());
}

CharacterBuild PlayerCharacter::Look() {
  const int c = Character();
  CharacterBuild b;
  b.headType = c + 1;
  b.skinType = c + 1;
  b.hairType = Hair();
  b.hairColor = FixedPart(c, 0, kAppearanceCount<HairColor>);
  b.necklaceType = FixedPart(c, 1, kAppearanceCount<NecklaceType>);
  b.bootsType = FixedPart(c, 2, kAppearanceCount<BootsType>);
  b.armAccessories = FixedPart(c, 3, kAppearanceCount<ArmAccessories>);
  b.legAccessories = FixedPart(c, 4, kAppearanceCount<LegAccessories>);
  b.chestTattooType = FixedPart(c, 5, kAppearanceCount<ChestTattoo>);
  b.armTattooType = FixedPart(c, 6, kAppearanceCount<ArmTattoo>);
  b.legTattooType = FixedPart(c, 7, kAppearanceCount<LegTattoo>);
  b.bellyTattooType = FixedPart(c, 8, kAppearanceCount<BellyTattoo>);
  return b;
}

void PlayerCharacter::Dress(CharacterBuilder& builder, const CharacterBuild& authored) {
  // Head, skin and hair stay the player's own, whatever the record says.
  const CharacterBuild own = Look();
  CharacterBuild b = own;
  KeepOrFill(b.hairColor, authored.hairColor, own.hairColor);
  KeepOrFill(b.necklaceType, authored.necklaceType, own.necklaceType);
  KeepOrFill(b.bootsType, authored.bootsType, own.bootsType);
  KeepOrFill(b.armAccessories, authored.armAccessories, own.armAccessories);
  KeepOrFill(b.legAccessories, authored.legAccessories, own.legAccessories);
  KeepOrFill(b.chestTattooType, authored.chestTattooType, own.chestTattooType);
  KeepOrFill(b.armTattooType, authored.armTattooType, own.armTattooType);
  KeepOrFill(b.legTattooType, authored.legTattooType, own.legTattooType);
  KeepOrFill(b.bellyTattooType, authored.bellyTattooType, own.bellyTattooType);
  builder.SetBuild(b);
}

void PlayerCharacter::SaveWornOutfit(const CharacterBuilder& model) {
  // Option i of the shoe and necklace sheets is element i of the builder's list, which value
  // i + 1 shows; option 0 is the empty "none".
  Prefs::SetInt(keys::ShoeNum, model.bootsType >= 1 ? model.bootsType - 1 : 0);
  Prefs::SetInt(keys::AcceNum, model.necklaceType >= 1 ? model.necklaceType - 1 : 0);
  Prefs::SetInt(keys::HairNum, model.hairType == OwnHair(Character()) ? 0 : 1);
}

void PlayerCharacter::KeepHair(int style) {
  // Her own style is stored as 0, so Hair() works it out afresh and it follows a change of
  // character; another style stays across characters.
  Prefs::SetInt(keys::CharHair, style >= 1 && style <= kStyles && style != OwnHair(Character()) ? style : 0);
}

void PlayerCharacter::ForgetHair() { Prefs::SetInt(keys::CharHair, 0); }

}  // namespace game

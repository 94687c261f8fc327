#pragma once

#include <memory>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/flow/level.h"

namespace engine {
class Renderer;
class Texture;
}  // namespace engine

namespace game {

// Assembles the model from its twelve appearance indices: skin and tattoo textures on the body
// material, the head texture, and which hair, necklace, boots and accessories show. An index of
// 0 is replaced by a random variant at build time.
class CharacterBuilder : public engine::Component {
 public:
  using TextureList = std::vector<std::shared_ptr<engine::Texture>>;
  using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

  // The model whose own hair becomes the full styling step's default hair.
  bool isIntro = false;
  int headType = 0, skinType = 0, hairType = 0, hairColor = 0, necklaceType = 0, bootsType = 0,
      armAccessories = 0, legAccessories = 0, chestTattooType = 0, armTattooType = 0,
      legTattooType = 0, bellyTattooType = 0;
  // Boots are left as they are.
  bool isNewIntro = false;

  // Element v - 1 belongs to index value v; for the enumerations with a `none` value (1),
  // element 0 is that empty choice (a null texture clears its layer).
  TextureList skinTextures, headTextures, chestTattooTextures, armTattooTextures,
      legTattooTextures, bellyTattooTextures;
  // Carried for the content; no look depends on the hair colour.
  TextureList hairColorTextures;
  ObjectList hairs, necklace, boots, arms, legAcc;
  engine::Ref<engine::Renderer> headRenderer, skinRenderer;
  // Feet drawn apart from the body share its skin texture.
  std::vector<engine::Ref<engine::Renderer>> feetRenderer;

  // Copies the twelve values of a catalogue record.
  void SetBuild(const CharacterBuild& build);
  CharacterBuild GetBuild() const;

  // Fills zeros at random, then applies textures and shows the chosen parts.
  void BuildCharacter();
  // Replaces each 0 index by a random variant: 1..(values - 1), hair 3..5. A value outside its
  // enumeration (bad catalogue data) is logged and wrapped into 1..(values - 1), so a character
  // keeps one stable look instead of losing a part.
  void SetupValues();

  // The random source of every build (seeded by the app for repeatable runs).
  static std::mt19937& Random();

 private:
  void ApplyTextures();
  void HandHairToStyling();
};

}  // namespace game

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

  bool isIntro = false;
  int headType = 0, skinType = 0, hairType = 0, hairColor = 0, necklaceType = 0, bootsType = 0,
      armAccessories = 0, legAccessories = 0, chestTattooType = 0, armTattooType = 0,
      legTattooType = 0, bellyTattooType = 0;
  bool isNewIntro = false;

  // Element v - 1 belongs to index value v.
  TextureList skinTextures, headTextures, chestTattooTextures, armTattooTextures,
      legTattooTextures, bellyTattooTextures, hairColorTextures;
  ObjectList hairs, necklace, boots, arms, legAcc;
  engine::Ref<engine::Renderer> headRenderer, skinRenderer;
  std::vector<engine::Ref<engine::Renderer>> feetRenderer;

  // Copies the twelve values of a catalogue record.
  void SetBuild(const CharacterBuild& build);
  CharacterBuild GetBuild() const;

  // Fills zeros at random, then applies textures and shows the chosen parts.
  void BuildCharacter();
  // Replaces each 0 index by a random variant: 1..(values - 1), hair 3..5.
  void SetupValues();

  // The random source of every build (seeded by the app for repeatable runs).
  static std::mt19937& Random();

 private:
  void ApplyTextures();
};

}  // namespace game

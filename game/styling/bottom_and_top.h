#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/styling/garment_records.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace game {

class CharacterClothe;
class CustomizeStep;

// The shop's editor of the shop character's two-piece outfit: a texture or colour option goes
// onto both garments through the shop's styling step, each garment keeping its own colour.
class BottomAndTop : public engine::Component {
 public:
  // Wired by the shop: its styling step (run with isShop set), the character's clothes, one
  // colour record per character and the garments' default looks.
  engine::Ref<CustomizeStep> customizeStep;
  engine::Ref<CharacterClothe> characterClothe;
  std::vector<ClotheColorList> clotheColorList;
  std::shared_ptr<engine::Texture> defaultTopTexture, defaultBottomTexture;
  engine::Color defaultTopColor = engine::Color::white(), defaultBottomColor = engine::Color::white();

  // --- run time ---
  std::vector<std::shared_ptr<engine::Material>> TopMaterial, BottomMaterial;
  int clotheNumber = 0;
  int num = 0;
  std::shared_ptr<engine::Texture> TopTexture, BottomTexture;
  std::vector<std::shared_ptr<engine::Material>> topTempMaterial, bottomTempMaterial;

  void ChangeTexture(int index);
  void ChangeColor(int index);
  void GoBackDefault();

 protected:
  void Awake() override;

 private:
  engine::GameObject* Garment(int slot) const;
};

}  // namespace game

#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/character/clothe_type.h"

namespace game {

// On an outfit option panel: whenever the panel shows, its toggles (and, for the garments, the
// colour toggles of `colorObject`) come up on the saved choice of the level being played. In the
// shop there is no saved outfit, so the first option comes up.
class AutoToggle : public engine::Component {
 public:
  ClotheType clothing = ClotheType::top;
  // Parent of the colour toggles of the same garment (top, bottom and dress only).
  engine::Ref<engine::GameObject> colorObject;
  // The option and colour being restored.
  int num = 0, num2 = 0;

  // Reads the saved choice and switches the toggles to it.
  void Restore();

 protected:
  void OnEnable() override { Restore(); }
};

}  // namespace game

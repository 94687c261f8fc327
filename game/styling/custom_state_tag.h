#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"

namespace engine {
class UIImage;
}

namespace game {

// The styling categories; the unlockable-items registry and the shop use the same numbers.
enum class CustomizeStates {
  selectionState = 0,
  topState = 1,
  bottomState = 2,
  dressState = 3,
  hipBeltState = 4,
  shoeState = 5,
  accState = 6,
  hairState = 7,
  waistBeltState = 8,
};

// Marks a styling button with its category and the garment that category recolours.
class CustomStateTag : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> activeSprite, inactiveSprite;
  engine::Ref<engine::GameObject> optionsSelector;
  int thisState = 0;  // CustomizeStates
  engine::Ref<engine::Transform> modelTarget;
  engine::Ref<engine::UIImage> imageRef;

  // Shows or hides this state's option panel.
  void SetState(bool on) {
    if (auto* o = optionsSelector.get()) o->SetActive(on);
  }
};

}  // namespace game

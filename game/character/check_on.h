#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Toggle;
}

namespace game {

// Brings the character-choice toggles in line with the saved character.
class CheckOn : public engine::Component {
 public:
  static inline engine::Ref<CheckOn> instance;

  // Holds the toggles; child i is character i.
  engine::Ref<engine::GameObject> parent;
  std::vector<engine::Ref<engine::Toggle>> toggles;
  // Also brings them in line whenever this object is shown (a panel that opens on the choice).
  bool iconChangeOnEnable = false;

  // Switches every toggle but the saved character's off, then that one on.
  void IconChange();
  // Gathers the toggles under `parent` (done at creation; again when it found none then).
  void CollectToggles();

 protected:
  void Awake() override;
  void OnEnable() override {
    if (iconChangeOnEnable) IconChange();
  }
};

}  // namespace game

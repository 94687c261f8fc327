#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// The tick on the chosen item of a selection panel. The item buttons sit under the first child
// of the first child of this component's first child; an item's tick is the first child of its
// first child.
class Checkmark : public engine::Component {
 public:
  engine::Ref<engine::GameObject> toggleGroupParent;
  engine::Ref<engine::GameObject> checkmarkObj;
  bool isLocked = false;

  void WhenClicked(int index);
  void DisableCheckmark(int index);

 protected:
  void Start() override;

 private:
  engine::GameObject* TickOf(int index);
  engine::GameObject* Item(int index);
};

}  // namespace game

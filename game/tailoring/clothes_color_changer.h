#pragma once

#include "engine/core/transform.h"
#include "game/flow/step.h"

namespace game {

// The direct recolouring step: the parts under colorChangerParent (one ColorChanger each) are
// recoloured one at a time in child order, an arrow on the active one; the step ends after the
// last part.
class ClothesColorChanger : public Step {
 public:
  engine::Ref<engine::Transform> colorChangerParent;

  void OnStepStart() override;
  // Hands the turn to the first part not yet done, or ends the step when none is left.
  void CheckIfDone();
  void Done();
};

}  // namespace game

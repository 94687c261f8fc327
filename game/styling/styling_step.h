#pragma once

#include "engine/core/game_object.h"
#include "game/flow/step.h"
#include "game/styling/custom_state_tag.h"

namespace game {

// What the rest of the game asks of a styling step. The starters on a step's object open one
// of its states a moment after the step comes up; the single-garment customizers and the full
// styling step both answer that. Their own state tags derive from CustomStateTag.
class StylingStep : public Step {
 public:
  // Enters the state the tag stands for (its category panel, camera and target garment).
  virtual void ChangeState(CustomStateTag& tag) = 0;
};

// The full styling step: besides its states it holds the wearable options, and hair option 0 is
// the intro model's own hair, which the character builder hands over when it builds her.
class OutfitStylingStep : public StylingStep {
 public:
  // Takes the object as hair option 0 and switches it off until that option is chosen.
  virtual void AddDefaultHair(engine::GameObject& hair) = 0;
};

}  // namespace game

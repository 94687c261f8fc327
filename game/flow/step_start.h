#pragma once

#include "engine/core/component.h"

namespace game {

class StepsManager;

// Starts a sequencer that no level runtime starts (the thrift shop's).
class StepStart : public engine::Component {
 public:
  engine::Ref<StepsManager> steps;

 protected:
  void Start() override;
};

// A strip of toggles showing how many steps there are and how far play has come.
class StepManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> toggles;
  int step = 0;

  // Shows the first `total` toggles and hides the rest.
  void SetTotalSteps(int total);
  // Turns on exactly the toggles before `current`.
  void SetStep(int current);
  void NextStep() { SetStep(step + 1); }
};

// Shows the children of its child number `Level`, or advances the viewpoint camera when that
// child has none.
class LevelStep : public engine::Component {
 public:
  static inline int Level = 0;

 protected:
  void Start() override;
};

}  // namespace game

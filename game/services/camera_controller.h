#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace game {

// Moves its object (a camera) along authored viewpoints, gliding or jumping, shows the scene
// groups of the current viewpoint, and leans a little toward the player's drag.
class CameraController : public engine::Component {
 public:
  static inline engine::Ref<CameraController> Instance;

  int step = 0;
  bool isSmooth = true;
  engine::Ref<engine::GameObject> steps;                   // children: the viewpoints
  std::vector<engine::Ref<engine::GameObject>> stepsParents;  // one child per viewpoint each
  std::vector<engine::Ref<engine::GameObject>> stepsGroup;    // one group per viewpoint, or empty
  float followSpeed = 5.0f;
  float rotationSpeed = 2.0f;
  engine::Vec3 offset{0.0f};
  float offsetSpeed = 5.0f;
  float offsetValue = 0.2f;
  engine::Ref<engine::Transform> target;

  // Clamps the step to the viewpoints, shows its group and parents' children, and aims at it (or
  // its sub-viewpoint, shown, when substep >= 0); without animation the camera jumps there.
  void SetStep(int newStep, bool animated, int substep = -1);
  void NextStep() { SetStep(step + 1, true); }
  void NextStepDirect() { SetStep(step + 1, false); }
  void PrevStep() { SetStep(step - 1, true); }
  void ToStep(int s) { SetStep(s, true); }
  void ToStepDirect(int s) { SetStep(s, false); }
  void SetSubStep(int substep) { SetStep(step, true, substep); }
  void SetSubStepDirect(int substep) { SetStep(step, false, substep); }
  void SetFinalStep();
  void SetSmooth(bool smooth) { isSmooth = smooth; }
  // Leans the offset toward the drag direction (a zero direction pulls it back to zero).
  void SetDirection(const engine::Vec3& mouseDirection);

 protected:
  void Awake() override;
  // After every Update, so the camera sees this frame's viewpoint.
  void LateUpdate() override;

 private:
  int ViewpointCount() const;
};

}  // namespace game

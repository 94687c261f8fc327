#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class Step;

// Runs a level (or the thrift shop) as an ordered list of steps. Child i of stepParent, of
// cameraParent, of stepUI and (when set) of macroStepsParent all belong to step i.
class StepsManager : public engine::Component {
 public:
  // The sequencer most recently created.
  static inline engine::Ref<StepsManager> instance;

  int currentStepIndex = -1;
  engine::Ref<Step> currentStep;
  int numberOfSteps = 0;
  engine::Ref<engine::GameObject> cameraParent;
  engine::Ref<engine::GameObject> stepParent;
  engine::Ref<engine::GameObject> stepUI;
  engine::Ref<engine::GameObject> macroStepsParent;

  engine::GameObject* CameraParent() const { return cameraParent.get(); }

  // Hands the step UI to the game manager, removes skipped steps and starts step 0. Removal
  // takes effect at the end of the frame, so this first advance still sees every step.
  void StartLevel();
  // Ends the active step and starts the next one.
  void NextStep();
  // Destroys every skipped step with its camera, UI entry and macro toggle.
  void DestroySkippedSteps();
  // Gives the active step's camera the lead.
  void StepCameraSolo();
  engine::GameObject* GetCurrentStepCamera() const;
  int GetCurrentStepIndex() const { return currentStepIndex; }
  Step* GetCurrentStep() const { return currentStep.get(); }
  Step* GetStep(int index) const;
  // The step after the active one, or null.
  engine::GameObject* NextStepParent() const;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game

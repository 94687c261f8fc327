/*
 * Runs a level by one index into parallel child lists: StartLevel resets the index and calls
 * NextStep, which ends the active step, advances, shows the matching children, switches the camera
 * and starts the new step. Child position alone ties the lists together, so their order must
 * match. ChildOf turns an absent parent or an index out of range into null, so lookups past the
 * last step come back empty.
 */
#include "game/flow/steps_manager.h"

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/input/input.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/step.h"
#include "game/flow/utility.h"

namespace game {

using namespace engine;

namespace {
GameObject* ChildOf(const Ref<GameObject>& parent, int index) {
  if (!parent || index < 0 || index >= parent->transform().childCount()) return nullptr;
  return &parent->transform().GetChild(index).gameObject();
}
}  // namespace

void StepsManager::Awake() { instance = this; }

void StepsManager::Update() {
  if (Input::GetKeyDown(KeyCode::Space)) NextStep();
  // Recounted each frame, since the count drops once skipped steps are gone.
  numberOfSteps = stepParent ? stepParent->transform().childCount() : 0;
}

void StepsManager::StartLevel() {
  if (auto* gm = GameManager::instance.get()) gm->stepUI = stepUI;
  // NextStep increments first, so -1 makes it land on step 0.
  currentStepIndex = -1;
  DestroySkippedSteps();
  NextStep();
}

void StepsManager::DestroySkippedSteps() {
  if (!stepParent) return;
  // Counting upward works because destroyed children keep their places until the frame ends: with
  // steps 1 and 2 skipped, both are still found at 1 and 2.
  for (int i = 0; i < stepParent->transform().childCount(); ++i) {
    Step* step = stepParent->transform().GetChild(i).GetComponent<Step>();
    if (!step || !step->skipStep) continue;
    for (const Ref<GameObject>* list : {&stepParent, &cameraParent, &stepUI, &macroStepsParent})
      if (GameObject* child = ChildOf(*list, i)) Destroy(*child);
  }
}

void StepsManager::NextStep() {
  if (Step* active = currentStep.get()) active->OnStepEnd();
  ++currentStepIndex;
  if (macroStepsParent) {
    Transform& t = macroStepsParent->transform();
    // At index 3, toggles 0 to 2 become interactable and the rest do not; at index 0 none is.
    for (int j = 0; j < t.childCount(); ++j)
      if (auto* toggle = t.GetChild(j).GetComponent<Toggle>())
        toggle->interactable = j <= currentStepIndex - 1;
  }
  // Past the end the last step's objects stay as they are; without this check every child would be
  // hidden.
  if (stepParent && currentStepIndex < stepParent->transform().childCount())
    Utility::DeactivateChildrenExceptIndex(stepParent->transform(), currentStepIndex);
  if (stepUI && currentStepIndex < stepUI->transform().childCount())
    Utility::DeactivateChildrenExceptIndex(stepUI->transform(), currentStepIndex);
  StepCameraSolo();

  GameObject* stepObject = ChildOf(stepParent, currentStepIndex);
  // Overwritten even with null, so a further NextStep cannot end the same step twice.
  currentStep = stepObject ? stepObject->GetComponent<Step>() : nullptr;
  Step* step = currentStep.get();
  if (!step) {
    // Past the last step, or a child without a step: nothing can be active.
    Log("No step at index " + std::to_string(currentStepIndex));
    return;
  }
  GameObject* ui = ChildOf(stepUI, currentStepIndex);
  // Set before OnStepStart, so the start hook already finds its slider.
  step->progressSlider = ui ? ui->GetComponentInChildren<Slider>(true) : nullptr;
  const LevelManager* level = LevelManager::instance.get();
  PlayJournal::StepStarted(stepObject->name, level ? level->HandsOnKindOf(step) : std::string());
  // Comes last: a step that calls NextStep from its start hook finds the index and currentStep
  // already settled.
  step->OnStepStart();
}

void StepsManager::StepCameraSolo() {
  GameObject* cam = GetCurrentStepCamera();
  if (!cam) return;
  if (auto* vc = cam->GetComponent<VirtualCamera>()) Utility::SetVirtualCameraSolo(*vc);
}

GameObject* StepsManager::GetCurrentStepCamera() const { return ChildOf(cameraParent, currentStepIndex); }

Step* StepsManager::GetStep(int index) const {
  GameObject* g = ChildOf(stepParent, index);
  return g ? g->GetComponent<Step>() : nullptr;
}

GameObject* StepsManager::NextStepParent() const { return ChildOf(stepParent, currentStepIndex + 1); }

}  // namespace game

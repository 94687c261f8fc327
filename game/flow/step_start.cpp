/*
 * Small helpers around step flow: one starts the sequencer it is given, one draws a count on a
 * strip of toggles, and one reveals a child chosen by a shared static number or moves the camera
 * on.
 */
#include "game/flow/step_start.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/toggle.h"
#include "game/flow/steps_manager.h"
#include "game/services/camera_controller.h"
#include "game/services/utils.h"

namespace game {

using namespace engine;

void StepStart::Start() {
  Log("Start Step");
  if (auto* s = steps.get()) s->StartLevel();
}

void StepManager::SetTotalSteps(int total) {
  if (!toggles) return;
  Transform& t = toggles->transform();
  for (int i = 0; i < t.childCount(); ++i) t.GetChild(i).gameObject().SetActive(i < total);
}

void StepManager::SetStep(int current) {
  // Stored before the strip is checked, so NextStep keeps counting without one.
  step = current;
  if (!toggles) return;
  Transform& t = toggles->transform();
  // With current 2, children 0 and 1 are on and the rest off.
  for (int i = 0; i < t.childCount(); ++i)
    if (auto* toggle = t.GetChild(i).GetComponent<Toggle>()) toggle->isOn = i < current;
}

void LevelStep::Start() {
  if (Level < 0 || Level >= transform().childCount()) return;
  Transform& child = transform().GetChild(Level);
  if (child.childCount() > 0) {
    Utils::SetChildVisible(child, true);
  } else if (auto* cc = CameraController::Instance.get()) {
    cc->NextStep();
  }
}

}  // namespace game

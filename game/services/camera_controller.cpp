/*
 * SetStep picks a viewpoint as the target, and LateUpdate moves the camera to it each frame,
 * adding the offset that SetDirection builds up. The step methods therefore only change state,
 * except for an unanimated step, which also places the camera at once.
 */
#include "game/services/camera_controller.h"

#include "engine/core/time.h"
#include "game/services/utils.h"

namespace game {

using namespace engine;

void CameraController::Awake() {
  // Clamps the authored step and sets the target without moving the camera here.
  SetStep(step, true, -1);
  Instance = this;
}

int CameraController::ViewpointCount() const { return steps ? steps->transform().childCount() : 0; }

void CameraController::SetStep(int newStep, bool animated, int substep) {
  const int count = ViewpointCount();
  // With four viewpoints, 7 becomes 3 and -1 becomes 0; with none, the inner max keeps the upper
  // bound at 0.
  step = Mathf::Clamp(newStep, 0, std::max(count - 1, 0));
  if (!stepsGroup.empty()) {
    for (auto& g : stepsGroup)
      if (g) g->SetActive(false);
    if (step < int(stepsGroup.size()) && stepsGroup[size_t(step)]) stepsGroup[size_t(step)]->SetActive(true);
  }
  for (auto& p : stepsParents)
    if (p && step < p->transform().childCount()) Utils::SetChildVisible(p->transform().GetChild(step), true);
  // A null target makes LateUpdate leave the camera where it is.
  if (count == 0) {
    target = nullptr;
    return;
  }
  Transform* t = &steps->transform().GetChild(step);
  if (substep >= 0 && substep < t->childCount()) {
    t = &t->GetChild(substep);
    t->gameObject().SetActive(true);
  }
  target = t;
  if (!animated) transform().SetPositionAndRotation(t->position(), t->rotation());
}

void CameraController::SetFinalStep() { SetStep(ViewpointCount() - 1, true); }

void CameraController::SetDirection(const Vec3& mouseDirection) {
  const float len = glm::length(mouseDirection);
  const Vec3 d = len <= 0.00001f ? Vec3(0.0f) : mouseDirection / len;
  // Closes a share of the remaining gap: at speed 5 and a 0.02 s frame, a tenth. The clamp
  // prevents overshoot on frames longer than 0.2 s.
  offset += (d * offsetValue - offset) * Mathf::Clamp01(offsetSpeed * Time::deltaTime);
}

void CameraController::LateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  const float dt = Time::deltaTime;
  Transform& self = transform();
  const Vec3 goal = t->position() + offset;
  if (isSmooth) {
    self.SetPosition(self.position() + (goal - self.position()) * Mathf::Clamp01(followSpeed * dt));
    self.SetRotation(Slerp(self.rotation(), t->rotation(), rotationSpeed * dt));
  } else {
    self.SetPosition(goal);
    self.SetRotation(t->rotation());
  }
}

}  // namespace game

/*
 * Hides a hint on a press, and turns a camera by sway or drag. Setup resets the angle and rotation
 * and starts a one-second wait before motion is enabled. Update then moves currentAngle and blends
 * rotation toward the matching goal, and LateUpdate eases the transform toward rotation, so the
 * motion is smoothed twice.
 */
#include "game/social/photo_click.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"

namespace game {

using namespace engine;

void PhotoClick::Update() {
  if (Input::GetMouseButtonDown(0))
    if (GameObject* p = parent.get()) p->SetActive(false);
}

void CameraRotate::Resetval() {
  currentAngle = 0.0f;
  isRotating = false;
  enable = false;
  const Quat reference = target ? target->rotation() : Quat(1, 0, 0, 0);
  rotation = reference;
  transform().SetRotation(reference);
}

void CameraRotate::Setup() {
  // Stops a wait left from an earlier Setup, which would otherwise enable motion before the new
  // second is over.
  StopAllCoroutines();
  Resetval();
  StartCoroutine(EnableRoutine());
}

Routine CameraRotate::EnableRoutine() {
  co_await WaitForSeconds{1.0f};
  // A press made during the wait is dropped, so dragging needs a new press.
  isRotating = false;
  enable = true;
}

void CameraRotate::SetRotating(bool value) {
  isRotating = value;
  if (!value) rotation = Quat(1, 0, 0, 0);
}

void CameraRotate::Update() {
  bool pressFrame = false;
  // Presses are tracked even while disabled. The press frame stores the start position and skips
  // the drag step, as there is no earlier position to compare with.
  if (Input::GetMouseButtonDown(0)) {
    isRotating = true;
    pressFrame = true;
    mousePosition = Input::mousePosition();
  }
  if (Input::GetMouseButtonUp(0)) isRotating = false;
  if (!enable) return;
  const float dt = Time::deltaTime;
  if (isRotating) {
    if (!pressFrame) {
      const Vec3 now = Input::mousePosition();
      const Vec3 delta = now - mousePosition;
      const float length = glm::length(delta);
      // The horizontal share of the direction counts, not the distance: a move of (3, 4) gives
      // 0.6, which at angle 30 and speed 1 turns 18 degrees per second. The length test avoids
      // dividing by zero when the pointer rests.
      const float x = length < 0.00001f ? 0.0f : delta.x / length;
      currentAngle += x * angle * speed * dt;
      mousePosition = now;
    }
  } else {
    currentAngle += direction * angle * speed * dt;
    // The sway turns round at either limit; with the defaults it runs at 0.03 * 30 * 1 = 0.9
    // degrees per second.
    if (currentAngle >= limit_y || currentAngle <= limit_x) direction = -direction;
  }
  currentAngle = std::clamp(currentAngle, limit_x, limit_y);
  const Quat reference = target ? target->rotation() : Quat(1, 0, 0, 0);
  const Quat goal = reference * glm::angleAxis(glm::radians(currentAngle), Vec3(0, 1, 0));
  rotation = glm::normalize(glm::lerp(rotation, goal, std::clamp(speed * dt, 0.0f, 1.0f)));
}

void CameraRotate::LateUpdate() {
  if (!enable) return;
  const float k = std::clamp(Time::deltaTime * 5.0f, 0.0f, 1.0f);
  transform().SetRotation(glm::normalize(glm::lerp(transform().rotation(), rotation, k)));
}

}  // namespace game

/*
 * Turns pointer travel into movement of a tool, keeps the tool inside a rectangle and tilts a
 * second object to the surface ahead. Each Update runs in that order, so the ray starts from the
 * clamped position. SetMinMax swaps the rectangle, and the next Update that gets past the UI check
 * pulls the tool into it even without a drag.
 */
#include "game/styling/free_movement_drag.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/event_system.h"

namespace game {

using namespace engine;

void SetUpAxis(Transform& t, const Vec3& up) {
  const float len = glm::length(up);
  // Written as a negated comparison so that NaN is refused too; isfinite then catches infinity.
  if (!(len > 1e-6f) || !std::isfinite(len)) return;
  const Quat turn = glm::rotation(glm::normalize(t.up()), up / len);
  // The turn is multiplied on the left, so it acts in world space on top of the present rotation.
  // Normalising stops rounding errors from building up over many calls.
  t.SetRotation(glm::normalize(turn * t.rotation()));
}

namespace {
// The first finger when one is down, else the mouse.
bool PointerOverUI() {
  if (Input::touchCount() > 0) return EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId);
  return EventSystem::IsPointerOverGameObject();
}
}  // namespace

void FreeMovementDrag::SetMinMax(int index) {
  // Both lists are read with the same index, so it must fit the shorter one.
  if (index < 0 || index >= int(YpositionsMinMax.size()) || index >= int(XpositionsMinMax.size())) {
    Log(gameObject().name + ": no drag limits for framing " + std::to_string(index));
    return;
  }
  yPosMinMax = YpositionsMinMax[size_t(index)];
  xPosMinMax = XpositionsMinMax[size_t(index)];
}

void FreeMovementDrag::Update() {
  if (PointerOverUI()) {
    mouseDelta = Vec3(0.0f);
    return;
  }
  const Vec3 pointer = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    // Makes the first delta of a drag zero, whatever the pointer did before the press.
    lastMousePos = pointer;
    isDragging = true;
  }
  if (Input::GetMouseButtonUp(0)) {
    isDragging = false;
    mouseDelta = Vec3(0.0f);
  }
  if (isDragging) mouseDelta = pointer - lastMousePos;
  lastMousePos = pointer;

  Transform* model = modelToReposition.get();
  if (!model) return;
  // The fixed step, not the frame time: the tool moves by the finger's travel, whatever the rate.
  const Vec3 move = Time::fixedDeltaTime *
                    (Vec3(1, 0, 0) * mouseDelta.x * XMovementSpeed + Vec3(0, 1, 0) * mouseDelta.y * YMovementSpeed) *
                    0.07f;
  model->SetPosition(model->position() + move);
  Vec3 local = model->localPosition;
  // The ends are sorted first, so a range entered as (0.4, -0.4) works like (-0.4, 0.4).
  local.x = Mathf::Clamp(local.x, std::min(xPosMinMax.x, xPosMinMax.y), std::max(xPosMinMax.x, xPosMinMax.y));
  local.y = Mathf::Clamp(local.y, std::min(yPosMinMax.x, yPosMinMax.y), std::max(yPosMinMax.x, yPosMinMax.y));
  model->localPosition = local;

  if (lookAtRaycast) {
    RaycastHit hit;
    // A miss leaves the last tilt in place. On a hit the up axis is set against the normal, so it
    // points into the surface.
    if (Physics::Raycast(Ray{model->position(), model->forward()}, hit, 100.0f, layerToHit))
      if (Transform* rotate = modelToRotate.get()) SetUpAxis(*rotate, -hit.normal);
  }
}

}  // namespace game

#include "game/styling/free_movement_drag.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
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

void FreeMovementDrag::PlaceUnderPointer(Transform& model, const Vec3& pointer) {
  Camera* camera = Camera::main();
  if (!camera) return;
  const Ray ray = camera->ScreenPointToRay(pointer);
  // In the parent's space, where the depth plane and the clamp ranges live.
  const Transform* parent = model.parent();
  const Vec3 from = parent ? parent->InverseTransformPoint(ray.origin) : ray.origin;
  const Vec3 along = parent ? parent->InverseTransformPoint(ray.origin + ray.direction) - from : ray.direction;
  if (std::fabs(along.z) < 1e-6f) return;  // a ray along the plane never crosses it
  const float t = (model.localPosition.z - from.z) / along.z;
  if (!(t > 0.0f)) return;  // the plane is behind the camera
  const Vec3 at = from + along * t;
  model.localPosition = {at.x, at.y, model.localPosition.z};
}

void FreeMovementDrag::FaceFromCamera(Transform& model) {
  Camera* camera = Camera::main();
  if (!camera) return;
  const Vec3 forward = model.position() - camera->transform().position();
  if (!(glm::length(forward) > 1e-6f)) return;
  model.SetRotation(QuatLookRotation(glm::normalize(forward), Vec3(0, 1, 0)));
}

void FreeMovementDrag::Update() {
  if (PointerOverUI()) {
    mouseDelta = Vec3(0.0f);
    return;
  }
  const Vec3 pointer = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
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
  if (!followPointer) {
    // The fixed step, not the frame time: the tool moves by the finger's travel, whatever the rate.
    const Vec3 move = Time::fixedDeltaTime *
                      (Vec3(1, 0, 0) * mouseDelta.x * XMovementSpeed + Vec3(0, 1, 0) * mouseDelta.y * YMovementSpeed) *
                      0.07f;
    model->SetPosition(model->position() + move);
  } else if (isDragging) {
    PlaceUnderPointer(*model, pointer);
  }
  Vec3 local = model->localPosition;
  local.x = Mathf::Clamp(local.x, std::min(xPosMinMax.x, xPosMinMax.y), std::max(xPosMinMax.x, xPosMinMax.y));
  local.y = Mathf::Clamp(local.y, std::min(yPosMinMax.x, yPosMinMax.y), std::max(yPosMinMax.x, yPosMinMax.y));
  model->localPosition = local;
  // Facing from the camera after the clamp: at the edge of its area the tool stays on what is
  // drawn there rather than on a point beside the finger's line.
  if (followPointer && isDragging) FaceFromCamera(*model);

  if (lookAtRaycast) {
    RaycastHit hit;
    if (Physics::Raycast(Ray{model->position(), model->forward()}, hit, 100.0f, layerToHit))
      if (Transform* rotate = modelToRotate.get()) SetUpAxis(*rotate, -hit.normal);
  }
}

}  // namespace game

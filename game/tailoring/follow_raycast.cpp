/*
 * Moves this object towards a stored target while the finger is down and not over the UI. A ray
 * hit refreshes the target point and up direction; on a miss the previous ones stay in use,
 * including those given by SetTarget.
 */
#include "game/tailoring/follow_raycast.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "game/tailoring/clothe_resizer_info.h"

namespace game {

using namespace engine;

void FollowRaycast::SetTarget(Transform& target, bool alsoUp) {
  targetPos = target.position();
  if (alsoUp) targetRotationUp = target.up();
}

void FollowRaycast::ResetTarget() { targetPos = transform().position(); }

void FollowRaycast::Update() {
  if (tailoring::PointerOverUI() || !isActivated || !Input::GetMouseButton(0)) return;
  if (Transform* origin = raycastOrigin.get()) {
    RaycastHit hit;
    if (Physics::Raycast(Ray{origin->position(), origin->forward()}, hit)) {
      targetPos = hit.point;
      // The reversed normal points into the surface, so the up axis ends up aimed at the garment.
      targetRotationUp = -hit.normal;
    }
  }
  // The share of the remaining way covered this frame: speed 5 at 0.02 s gives 0.1. The clamp
  // prevents overshooting on a long frame.
  const float k = Mathf::Clamp01(speed * Time::deltaTime);
  transform().SetPosition(Lerp(transform().position(), targetPos + offset, k));
  if (faceTowardsHitReflection && glm::length(targetRotationUp) > 0.0f) {
    const Vec3 up = glm::normalize(Lerp(transform().up(), targetRotationUp, k));
    // Turn the current up onto the wanted one, keeping the rest of the facing.
    const Vec3 from = transform().up();
    const float d = glm::dot(from, up);
    // Nearly parallel or opposite directions, within about 0.8 degrees, have a cross product close
    // to zero, which gives no usable axis to normalize.
    if (d < 0.9999f && d > -0.9999f) {
      const Vec3 axis = glm::normalize(glm::cross(from, up));
      const float angle = std::acos(Mathf::Clamp(d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
      transform().SetRotation(QuatAngleAxis(angle, axis) * transform().rotation());
    }
  }
}

}  // namespace game

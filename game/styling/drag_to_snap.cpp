/*
 * Carries an object with the pointer until its snap chain takes over. A press fixes a drag plane
 * and a grab offset, later frames move the object along that plane, and coming near the chain's
 * next point hands it to the snapper. From then on `caught_` blocks new grabs and moves until
 * PlaceLoose clears it.
 */
#include "game/styling/drag_to_snap.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace game {

using namespace engine;

bool DragToSnap::snapped() const {
  const ObjectSnapper* s = snapper.get();
  // A missing snapper counts as not snapped, while an empty `snapParents` counts as snapped from
  // index 0.
  return s && s->index_ >= int(s->snapParents.size());
}

void DragToSnap::PlaceLoose(const Vec3& position, const Quat& rotation) {
  if (snapped()) return;
  transform().SetPosition(position);
  transform().SetRotation(rotation);
  dragging_ = caught_ = false;
  if (ObjectSnapper* s = snapper.get()) {
    s->index_ = 0;
    s->SetEnabled(false);
  }
}

void DragToSnap::SewOn() {
  ObjectSnapper* s = snapper.get();
  if (!s || snapped()) return;
  dragging_ = false;
  caught_ = true;
  s->SnapAll();
}

// Uses the plane stored at the press, so that must be set first; on false `out` is left untouched.
bool DragToSnap::PlanePoint(Vec3& out) const {
  const Camera* camera = Camera::main();
  if (!camera) return false;
  const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
  const float along = glm::dot(ray.direction, planeNormal_);
  if (along <= 1e-4f) return false;  // parallel to the plane, or turned away from it
  const float distance = glm::dot(planePoint_ - ray.origin, planeNormal_) / along;
  if (distance <= 0.0f) return false;  // the plane is behind the camera
  out = ray.GetPoint(distance);
  return true;
}

void DragToSnap::Update() {
  ObjectSnapper* s = snapper.get();
  if (!s || snapped()) return;
  const Camera* camera = Camera::main();
  if (!camera) return;

  if (Input::GetMouseButtonDown(0) && !caught_) {
    const Vec3 onScreen = camera->WorldToScreenPoint(transform().position());
    const Vec3 pointer = Input::mousePosition();
    // In pixels: 0.09 on a screen 1000 high gives a reach of 90.
    const float reach = grabRadius * float(Screen::height);
    if (onScreen.z > 0.0f && std::hypot(onScreen.x - pointer.x, onScreen.y - pointer.y) <= reach) {
      planePoint_ = transform().position();
      planeNormal_ = camera->transform().forward();
      Vec3 at;
      if (PlanePoint(at)) {
        // Keeping this offset stops the object from jumping to the pointer when picked up
        // off-centre.
        grabOffset_ = transform().position() - at;
        dragging_ = true;
      }
    }
  }
  if (!Input::GetMouseButton(0)) {
    dragging_ = false;
    return;
  }
  if (!dragging_ || caught_) return;
  Vec3 at;
  if (!PlanePoint(at)) return;
  transform().SetPosition(at + grabOffset_);
  // Read every frame, since distance is measured to the chain's current point, not always the
  // first.
  const int next = s->index_;
  if (next < int(s->snapParents.size()))
    if (Transform* point = s->snapParents[size_t(next)].get();
        point && glm::distance(transform().position(), point->position()) < catchDistance) {
      caught_ = true;
      s->SetEnabled(true);  // the chain pulls it in from here while the finger stays down
    }
}

}  // namespace game

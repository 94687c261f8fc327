/*
 * Steps an object along snapParents, with index_ as the only progress marker. Update eases towards
 * the current target while button 0 is held, Snapped reports and advances, and Finish runs on the
 * update after the last snap, finger down or not. An empty list finishes on the first update.
 */
#include "game/styling/object_snapper.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "game/services/utils.h"
#include "game/styling/snapping_manager.h"

namespace game {

using namespace engine;

void ObjectSnapper::Finish() {
  SetEnabled(false);
  if (auto* manager = GetComponentInParent<SnappingManager>()) manager->OnSnap();
}

void ObjectSnapper::SnapAll() {
  if (!enabled() && index_ >= int(snapParents.size())) return;  // finished already
  while (index_ < int(snapParents.size())) {
    if (Transform* target = snapParents[size_t(index_)].get()) {
      transform().SetPosition(target->position());
      transform().SetRotation(target->rotation());
    }
    Snapped();
  }
  Finish();
}

// Listeners of onSnap still see the index of the point just reached, because index_ goes up last;
// the child lookup needs that old value too.
void ObjectSnapper::Snapped() {
  onSnap.Invoke();
  Transform& self = transform();
  if (index_ < self.childCount()) {
    Transform& child = self.GetChild(index_);
    if (child.childCount() > 0) Utils::SetChildVisible(child.GetChild(0), false);
  }
  ++index_;
}

void ObjectSnapper::Update() {
  if (index_ >= int(snapParents.size())) {
    Finish();
    return;
  }
  if (!Input::GetMouseButton(0)) return;
  Transform* target = snapParents[size_t(index_)].get();
  if (!target) {
    ++index_;  // a point that is gone is passed, so the chain still ends
    return;
  }
  // At speed 6 and 60 frames a second this covers a tenth of the remaining way per frame, so the
  // object only nears the target and snapDistance decides the arrival. The clamp stops a long
  // frame from overshooting.
  const float t = Mathf::Clamp01(snapSpeed * Time::deltaTime);
  Transform& self = transform();
  self.SetPosition(engine::Lerp(self.position(), target->position(), t));
  // Normalised linear interpolation, the short way round.
  Quat to = target->rotation();
  const Quat from = self.rotation();
  if (glm::dot(from, to) < 0.0f) to = -to;
  self.SetRotation(glm::normalize(from * (1.0f - t) + to * t));
  if (glm::distance(self.position(), target->position()) < snapDistance) Snapped();
}

}  // namespace game

/*
 * Keeps a process-wide list of the living virtual cameras and picks the one that should be live.
 * Constructor and destructor maintain the list, enabling a camera gives it a fresh stamp, and
 * HighestPriority compares priority first and stamp second. Poses are computed on request from the
 * targets, so nothing has to be updated per frame here.
 */
#include "engine/render/virtual_camera.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {
namespace {
// Holds plain pointers without owning them; the destructor must take each one out, or active()
// would call through a dangling pointer.
std::vector<VirtualCamera*>& Registry() {
  static std::vector<VirtualCamera*> all;
  return all;
}
std::uint64_t NextStamp() {
  static std::uint64_t next = 1;
  return next++;
}
}  // namespace

VirtualCamera::VirtualCamera() { Registry().push_back(this); }

VirtualCamera::~VirtualCamera() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void VirtualCamera::OnEnable() { stamp_ = NextStamp(); }

void VirtualCamera::MoveToTopOfPrioritySubqueue() { stamp_ = NextStamp(); }

Vec3 VirtualCamera::position() const {
  if (Transform* f = follow.get()) return f->position() + followOffset;
  return transform().position();
}

Quat VirtualCamera::rotation() const {
  if (Transform* target = lookAt.get()) {
    const Vec3 d = target->position() - position();
    // Compares squared length, so a target within about 1e-6 units falls through to the
    // transform's rotation; normalizing a zero vector would give NaNs.
    if (glm::dot(d, d) > 1e-12f) return QuatLookRotation(glm::normalize(d), Vec3(0, 1, 0));
  }
  return transform().rotation();
}

std::vector<VirtualCamera*> VirtualCamera::active() {
  std::vector<VirtualCamera*> out;
  for (VirtualCamera* v : Registry())
    if (v->isActiveAndEnabled()) out.push_back(v);
  return out;
}

VirtualCamera* VirtualCamera::HighestPriority() {
  VirtualCamera* best = nullptr;
  // With priority/stamp pairs 10/3, 10/5 and 5/9, the second wins: it ties with the first on
  // priority but has the later stamp.
  for (VirtualCamera* v : active())
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->stamp_ > best->stamp_))
      best = v;
  return best;
}

// The stamp is not copied; the clone gets its own in OnEnable.
std::unique_ptr<Component> VirtualCamera::Clone() const {
  auto c = std::make_unique<VirtualCamera>();
  c->priority = priority;
  c->follow = follow;
  c->lookAt = lookAt;
  c->followOffset = followOffset;
  c->fieldOfView = fieldOfView;
  return c;
}

}  // namespace engine

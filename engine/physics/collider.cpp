/*
 * Registers colliders with the physics world as they wake, and wraps each shape's own ray cast
 * with shared input checks and the filling in of the owner fields.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/geometry.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Collider::Awake() {
  if (Engine* e = Engine::Current()) Physics::EnsureInstalled(*e).Register(*this);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  Vec3 dir;
  if (!geom::NormalizeRay(ray.origin, ray.direction, dir)) return false;
  if (std::isnan(maxDistance) || maxDistance < 0.0f) return false;
  // A local result keeps the caller's hit untouched on a miss.
  RaycastHit h;
  if (!CastRay(ray.origin, dir, maxDistance, h)) return false;
  h.collider = const_cast<Collider*>(this);
  h.transform = &transform();
  hit = h;
  return true;
}

}  // namespace engine

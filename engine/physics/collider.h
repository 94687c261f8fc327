#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/collision_shape.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

// Base of every collider. A collider takes part in ray casts and trigger overlaps while it is
// enabled and its object is active; its object's layer and tag describe it to queries and
// handlers. Colliders register with the engine's PhysicsWorld when they wake.
class Collider : public Component {
 public:
  // A trigger is skipped by ray casts (unless asked for) and reports overlaps to both objects
  // through OnTriggerEnter/OnTriggerExit.
  bool isTrigger = false;

  // The world-space box around the collider, as of now.
  virtual Bounds bounds() const = 0;

  // Casts against this collider alone (its enabled state, layer and trigger flag are not
  // looked at). The direction need not be unit length; distances are in world units. A ray that
  // starts inside a box or sphere does not hit it. False for a zero or non-finite ray.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  // The world solid used by trigger overlap tests.
  virtual CollisionShape shape() const = 0;

  // Enabled, on an active object: what queries and triggers consider.
  bool isLive() const { return isActiveAndEnabled(); }

 protected:
  Collider() = default;
  // Registers with the current engine's PhysicsWorld (installing it on first use). Subclasses
  // that override Awake must call this.
  void Awake() override;
  // `dir` is unit length and finite; fill point, normal, distance and the mesh fields.
  virtual bool CastRay(const Vec3& origin, const Vec3& dir, float maxDistance,
                       RaycastHit& hit) const = 0;
};

}  // namespace engine

#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box in the object's local space (centre and full size), following its transform, scale
// included. Negative sizes are taken as their magnitude.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const Vec3& boxSize, const Vec3& boxCenter = Vec3(0.0f))
      : center(boxCenter), size(boxSize) {}

  Vec3 center{0.0f};
  Vec3 size{1.0f};

  Bounds bounds() const override;
  CollisionShape shape() const override;
  std::unique_ptr<Component> Clone() const override;

 protected:
  bool CastRay(const Vec3& origin, const Vec3& dir, float maxDistance,
               RaycastHit& hit) const override;
};

}  // namespace engine

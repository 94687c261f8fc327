#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A sphere in the object's local space. Its world radius is the radius times the largest
// magnitude of the object's scale, so it stays a sphere under non-uniform scale.
class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float sphereRadius, const Vec3& sphereCenter = Vec3(0.0f))
      : center(sphereCenter), radius(sphereRadius) {}

  Vec3 center{0.0f};
  float radius = 0.5f;

  Vec3 worldCenter() const;
  float worldRadius() const;

  Bounds bounds() const override;
  CollisionShape shape() const override;
  std::unique_ptr<Component> Clone() const override;

 protected:
  bool CastRay(const Vec3& origin, const Vec3& dir, float maxDistance,
               RaycastHit& hit) const override;
};

}  // namespace engine

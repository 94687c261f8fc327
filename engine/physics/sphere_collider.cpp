/*
 * Places a sphere in world space from the object's transform and intersects rays with it. The
 * bounds, the collision shape and the ray test all take worldCenter and worldRadius, worked out
 * afresh on each call, so they agree as the object moves.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/geometry.h"

namespace engine {

Vec3 SphereCollider::worldCenter() const {
  return transform().TransformPoint(center);
}

float SphereCollider::worldRadius() const {
  const Vec3 s = glm::abs(transform().lossyScale());
  const float r = std::fabs(radius) * std::max({s.x, s.y, s.z});
  // An infinite or NaN radius becomes 0, which CastRay treats as a miss.
  return std::isfinite(r) ? r : 0.0f;
}

Bounds SphereCollider::bounds() const {
  Bounds b;
  b.center = worldCenter();
  b.extents = Vec3(worldRadius());
  return b;
}

CollisionShape SphereCollider::shape() const {
  return CollisionShape::Sphere(worldCenter(), worldRadius());
}

std::unique_ptr<Component> SphereCollider::Clone() const {
  auto copy = std::make_unique<SphereCollider>(radius, center);
  copy->isTrigger = isTrigger;
  return copy;
}

bool SphereCollider::CastRay(const Vec3& origin, const Vec3& dir, float maxDistance,
                             RaycastHit& hit) const {
  const Vec3 c = worldCenter();
  const float r = worldRadius();
  if (!(r > 0.0f) || !geom::IsFinite(c)) return false;
  const Vec3 oc = origin - c;
  const float cc = glm::dot(oc, oc) - r * r;
  if (cc < 0.0f) return false;  // starts inside
  const float b = glm::dot(oc, dir);
  if (b > 0.0f) return false;  // moving away from a sphere it is outside of
  // The quadratic's leading term is taken as 1, so dir must be unit length. Aimed at the centre of
  // a unit sphere from 5 away: b = -5, cc = 24, disc = 1, t = 4.
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  const float t = std::max(0.0f, -b - std::sqrt(disc));
  if (t > maxDistance) return false;
  hit.distance = t;
  hit.point = origin + dir * t;
  const Vec3 n = hit.point - c;
  const float len = glm::length(n);
  hit.normal = len > 0.0f ? n / len : -dir;
  return true;
}

}  // namespace engine

#include "engine/physics/box_collider.h"

#include "engine/core/transform.h"
#include "engine/physics/geometry.h"

namespace engine {

Bounds BoxCollider::bounds() const {
  const Vec3 half = glm::abs(size) * 0.5f;
  Vec3 lo, hi;
  geom::TransformBox(transform().localToWorldMatrix(), center - half, center + half, lo, hi);
  Bounds b;
  b.center = (lo + hi) * 0.5f;
  b.extents = (hi - lo) * 0.5f;
  return b;
}

CollisionShape BoxCollider::shape() const {
  const Vec3 half = glm::abs(size) * 0.5f;
  return CollisionShape::TransformedBox(transform().localToWorldMatrix(), center - half,
                                        center + half);
}

std::unique_ptr<Component> BoxCollider::Clone() const {
  auto copy = std::make_unique<BoxCollider>(size, center);
  copy->isTrigger = isTrigger;
  return copy;
}

bool BoxCollider::CastRay(const Vec3& origin, const Vec3& dir, float maxDistance,
                          RaycastHit& hit) const {
  // In local space the box is axis aligned; the local direction keeps its world length, so the
  // slab parameter is the world distance.
  const Mat4 toWorld = transform().localToWorldMatrix();
  Mat4 toLocal;
  if (!geom::InvertAffine(toWorld, toLocal)) return false;
  const Vec3 o = Vec3(toLocal * Vec4(origin, 1.0f));
  const Vec3 d = Vec3(toLocal * Vec4(dir, 0.0f));
  const Vec3 half = glm::abs(size) * 0.5f;
  geom::SlabResult s;
  if (!geom::RaySlabs(o, d, center - half, center + half, s)) return false;
  // Starting inside (or the box lies behind): no hit.
  if (s.axis < 0 || s.tEnter < 0.0f || s.tEnter > maxDistance) return false;
  Vec3 localNormal(0.0f);
  localNormal[s.axis] = s.sign;
  // Normals go through the inverse transpose so non-uniform scale keeps them perpendicular.
  const Vec3 n = glm::transpose(glm::mat3(toLocal)) * localNormal;
  hit.distance = s.tEnter;
  hit.point = origin + dir * s.tEnter;
  hit.normal = glm::normalize(n);
  return true;
}

}  // namespace engine

/*
 * Builds world-space spheres and oriented boxes and tests pairs of them for overlap. Overlaps
 * picks the routine that suits the two kinds, and shapes that just touch count as overlapping. The
 * factories return a default-constructed shape for non-finite input. The box tests measure along
 * each box's axes, so those must be unit length, with scale held in the half extents.
 */
#include "engine/physics/collision_shape.h"

#include <cmath>

#include "engine/physics/geometry.h"

namespace engine {
namespace {

bool SphereSphere(const CollisionShape& a, const CollisionShape& b) {
  const float r = a.radius + b.radius;
  const Vec3 d = a.center - b.center;
  return glm::dot(d, d) <= r * r;
}

bool SphereBox(const CollisionShape& s, const CollisionShape& box) {
  // Closest point of the box to the sphere centre, then a distance check.
  const Vec3 d = s.center - box.center;
  Vec3 closest = box.center;
  // A centre inside the box clamps to itself, leaving distance 0 and so an overlap. With half
  // extents of 1 and a centre 3 away along one axis, the closest point lies at 1, so a radius of 2
  // just touches.
  for (int i = 0; i < 3; ++i) {
    const float along =
        Mathf::Clamp(glm::dot(d, box.axes[i]), -box.halfExtents[i], box.halfExtents[i]);
    closest += box.axes[i] * along;
  }
  const Vec3 off = s.center - closest;
  return glm::dot(off, off) <= s.radius * s.radius;
}

// Separating-axis test over the 15 candidate axes of two oriented boxes.
bool BoxBox(const CollisionShape& a, const CollisionShape& b) {
  float r[3][3];
  float absR[3][3];
  // A small bias keeps near-parallel edge pairs (cross product ~0) from inventing a separation.
  constexpr float kParallelBias = 1e-5f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The axes of b expressed in a's frame; the later projections need only these entries, t and
      // the extents.
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::fabs(r[i][j]) + kParallelBias;
    }
  const Vec3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
  const Vec3& ea = a.halfExtents;
  const Vec3& eb = b.halfExtents;

  for (int i = 0; i < 3; ++i) {
    const float ra = ea[i];
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float rb = eb[j];
    const float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(proj) > ra + rb) return false;
  }
  // Axes perpendicular to one edge of each box, which catch boxes that pass edge to edge while
  // their face axes all overlap. In a's frame the cross product of a.axes[i] and b.axes[j] has no
  // i component, hence only i1 and i2 terms.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(proj) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

CollisionShape CollisionShape::Sphere(const Vec3& center, float radius) {
  CollisionShape s;
  if (!geom::IsFinite(center) || !std::isfinite(radius) || radius < 0.0f) return s;
  s.kind = Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

CollisionShape CollisionShape::AxisAlignedBox(const Vec3& min, const Vec3& max) {
  CollisionShape s;
  if (!geom::IsFinite(min) || !geom::IsFinite(max)) return s;
  s.kind = Kind::Box;
  s.center = (min + max) * 0.5f;
  // The abs lets the two corners arrive swapped.
  s.halfExtents = glm::abs(max - min) * 0.5f;
  return s;
}

CollisionShape CollisionShape::TransformedBox(const Mat4& m, const Vec3& localMin,
                                              const Vec3& localMax) {
  CollisionShape s;
  if (!geom::IsFinite(m) || !geom::IsFinite(localMin) || !geom::IsFinite(localMax)) return s;
  s.kind = Kind::Box;
  const Vec3 c = (localMin + localMax) * 0.5f;
  const Vec3 e = glm::abs(localMax - localMin) * 0.5f;
  s.center = Vec3(m * Vec4(c, 1.0f));
  const Vec3 fallback[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    const Vec3 col(m[i]);
    const float len = glm::length(col);
    // Scale moves from the matrix column into the extent: column (0, 3, 0) with a local half size
    // of 0.5 gives axis (0, 1, 0) and half extent 1.5.
    if (len > 0.0f && std::isfinite(len)) {
      s.axes[i] = col / len;
      s.halfExtents[i] = e[i] * len;
    } else {
      // A flattened axis: the box has no thickness there.
      s.axes[i] = fallback[i];
      s.halfExtents[i] = 0.0f;
    }
  }
  return s;
}

bool Overlaps(const CollisionShape& a, const CollisionShape& b) {
  using K = CollisionShape::Kind;
  if (a.kind == K::None || b.kind == K::None) return false;
  if (a.kind == K::Sphere && b.kind == K::Sphere) return SphereSphere(a, b);
  if (a.kind == K::Sphere) return SphereBox(a, b);
  // Swapped because SphereBox takes the sphere first.
  if (b.kind == K::Sphere) return SphereBox(b, a);
  return BoxBox(a, b);
}

}  // namespace engine

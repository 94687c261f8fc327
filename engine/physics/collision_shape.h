#pragma once

#include "engine/math/math.h"

namespace engine {

// A collider reduced to a world-space solid for overlap tests: a sphere or an oriented box.
// Mesh colliders are represented by their world bounds (an axis-aligned box), which is exact for
// box-like meshes and generous for everything else.
struct CollisionShape {
  enum class Kind { None, Sphere, Box };
  Kind kind = Kind::None;
  Vec3 center{0.0f};
  float radius = 0.0f;                               // sphere
  Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes
  Vec3 halfExtents{0.0f};                            // box: along each axis

  static CollisionShape Sphere(const Vec3& center, float radius);
  static CollisionShape AxisAlignedBox(const Vec3& min, const Vec3& max);
  // The box `localMin..localMax` under an affine matrix; a skewed matrix is approximated by its
  // normalised columns.
  static CollisionShape TransformedBox(const Mat4& m, const Vec3& localMin, const Vec3& localMax);
};

// True when the two solids share a point (touching counts). A None shape overlaps nothing.
bool Overlaps(const CollisionShape& a, const CollisionShape& b);

}  // namespace engine

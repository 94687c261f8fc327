#pragma once

// Small geometric routines shared by the colliders, the triangle tree and the overlap tests.

#include <cmath>
#include <limits>

#include "engine/math/math.h"

namespace engine::geom {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const Mat4& m);

// A ray whose direction is unit length, or false when the direction is zero or not finite.
bool NormalizeRay(const Vec3& origin, const Vec3& direction, Vec3& outDirection);

// The inverse of an affine matrix, or false when it collapses a dimension (zero scale) or holds
// non-finite values; colliders on such objects are skipped rather than hit at garbage points.
bool InvertAffine(const Mat4& m, Mat4& out);

// The world box around a local box under an affine matrix.
void TransformBox(const Mat4& m, const Vec3& localMin, const Vec3& localMax, Vec3& outMin,
                  Vec3& outMax);

// Slab test of a ray (any non-zero direction; t is in units of that direction) against a box.
// On a hit, tEnter/tExit bound the part of the line inside the box and axis/sign tell which face
// was entered (axis -1 when the origin is inside on every axis).
struct SlabResult {
  float tEnter = 0.0f;
  float tExit = 0.0f;
  int axis = -1;
  float sign = 0.0f;
};
bool RaySlabs(const Vec3& origin, const Vec3& dir, const Vec3& boxMin, const Vec3& boxMax,
              SlabResult& out);

// Cheap rejection of a box along [0, maxT] of a ray.
bool RayHitsBox(const Vec3& origin, const Vec3& dir, const Vec3& boxMin, const Vec3& boxMax,
                float maxT);

// Two-sided ray/triangle test. t is in units of dir; u, v weight corners 1 and 2. `frontFacing`
// is true when the ray meets the side from which the corners run clockwise (the front face).
struct TriangleHit {
  float t = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
  bool frontFacing = true;
};
bool RayTriangle(const Vec3& origin, const Vec3& dir, const Vec3& p0, const Vec3& p1,
                 const Vec3& p2, float maxT, TriangleHit& out);

}  // namespace engine::geom

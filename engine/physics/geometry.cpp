/*
 * Turns raw rays, matrices and boxes into answers the colliders can act on, keeping no state
 * between calls. Rays are normalised or matrices inverted first, and the slab and triangle tests
 * then work with distances counted in lengths of the direction they are given. Several range
 * checks are written as a negated comparison, so a NaN fails them instead of slipping through.
 */
#include "engine/physics/geometry.h"

#include <algorithm>

namespace engine::geom {

bool IsFinite(const Mat4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  return true;
}

bool NormalizeRay(const Vec3& origin, const Vec3& direction, Vec3& outDirection) {
  if (!IsFinite(origin) || !IsFinite(direction)) return false;
  const float len = glm::length(direction);
  // Finite components can still give an unusable length: squaring 1e30 overflows to infinity, and
  // squaring 1e-30 underflows to zero.
  if (!(len > 0.0f) || !std::isfinite(len)) return false;
  outDirection = direction / len;
  return true;
}

bool InvertAffine(const Mat4& m, Mat4& out) {
  if (!IsFinite(m)) return false;
  const glm::mat3 linear(m);
  const float det = glm::determinant(linear);
  // Relative to the column lengths, so a tiny but healthy object is still invertible.
  const float scale = glm::length(linear[0]) * glm::length(linear[1]) * glm::length(linear[2]);
  // A uniform scale of 0.01 gives det and scale both about 1e-6, far above the limit of 1e-12.
  // Parallel columns give det 0 and fail.
  if (!(scale > 0.0f) || !(std::fabs(det) > 1e-6f * scale)) return false;
  out = glm::inverse(m);
  return IsFinite(out);
}

void TransformBox(const Mat4& m, const Vec3& localMin, const Vec3& localMax, Vec3& outMin,
                  Vec3& outMax) {
  // Centre and extents: the world extents are |M| * local extents (exact for the enclosing box).
  const Vec3 c = (localMin + localMax) * 0.5f;
  const Vec3 e = (localMax - localMin) * 0.5f;
  const Vec3 wc = Vec3(m * Vec4(c, 1.0f));
  Vec3 we(0.0f);
  // Without the absolute values, opposite signs would cancel. Extents (2, 1, 1) turned 90 degrees
  // about z become (1, 2, 1).
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) we[row] += std::fabs(m[col][row]) * e[col];
  outMin = wc - we;
  outMax = wc + we;
}

bool RaySlabs(const Vec3& origin, const Vec3& dir, const Vec3& boxMin, const Vec3& boxMax,
              SlabResult& out) {
  float tEnter = -kInfinity;
  float tExit = kInfinity;
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // Dividing by zero here could yield 0 * infinity, a NaN, for an origin lying on a face.
    if (dir[i] == 0.0f) {
      // Parallel to this pair of faces: inside the slab or never.
      if (origin[i] < boxMin[i] || origin[i] > boxMax[i]) return false;
      continue;
    }
    const float inv = 1.0f / dir[i];
    float t0 = (boxMin[i] - origin[i]) * inv;
    float t1 = (boxMax[i] - origin[i]) * inv;
    float faceSign = -1.0f;  // entering through the min face
    if (t0 > t1) {
      std::swap(t0, t1);
      faceSign = 1.0f;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      axis = i;
      sign = faceSign;
    }
    tExit = std::min(tExit, t1);
    // The slab intervals no longer share a point. For a box from -1 to 1, origin (-3, 0, 0) and
    // direction (1, 0, 0), x gives 2..4 and the result is {2, 4, 0, -1}.
    if (tEnter > tExit) return false;
  }
  out = {tEnter, tExit, axis, sign};
  return true;
}

bool RayHitsBox(const Vec3& origin, const Vec3& dir, const Vec3& boxMin, const Vec3& boxMax,
                float maxT) {
  SlabResult s;
  if (!RaySlabs(origin, dir, boxMin, boxMax, s)) return false;
  // Rejects a box wholly behind the origin, yet keeps one that contains it, where tEnter is
  // negative.
  return s.tExit >= 0.0f && s.tEnter <= maxT;
}

bool RayTriangle(const Vec3& origin, const Vec3& dir, const Vec3& p0, const Vec3& p1,
                 const Vec3& p2, float maxT, TriangleHit& out) {
  const Vec3 e1 = p1 - p0;
  const Vec3 e2 = p2 - p0;
  const Vec3 pvec = glm::cross(dir, e2);
  const float det = glm::dot(e1, pvec);
  // det == -dot(dir, cross(e1, e2)): positive when the ray meets the clockwise (front) side.
  if (det == 0.0f) return false;
  const float invDet = 1.0f / det;
  // A tiny nonzero det can overflow its reciprocal.
  if (!std::isfinite(invDet)) return false;
  const Vec3 tvec = origin - p0;
  const float u = glm::dot(tvec, pvec) * invDet;
  if (!(u >= 0.0f && u <= 1.0f)) return false;
  const Vec3 qvec = glm::cross(tvec, e1);
  const float v = glm::dot(dir, qvec) * invDet;
  if (!(v >= 0.0f && u + v <= 1.0f)) return false;
  const float t = glm::dot(e2, qvec) * invDet;
  if (!(t >= 0.0f && t <= maxT)) return false;
  out = {t, u, v, det > 0.0f};
  return true;
}

}  // namespace engine::geom

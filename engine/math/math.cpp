/*
 * Holds the longer smoothing, rotation and box routines behind the math header. Rotations are
 * built from QuatAngleAxis or from a basis matrix, and EulerFromQuat undoes the order used by
 * QuatFromEuler. Near-zero lengths and angles are caught before dividing, and cosines and sines
 * are limited before the inverse functions, so rounding does not produce NaN.
 */
#include "engine/math/math.h"

#include <glm/gtx/quaternion.hpp>

namespace engine {

// Pass the same velocity variable on every call, since it carries the motion between frames.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Rational approximation of e^-x.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  // Caps the distance that pulls: with maxSpeed 10 and smoothTime 0.5, at most 5 units count.
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    // The difference is zero after the snap, so velocity becomes 0; the test avoids 0/0.
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

// Each axis is damped alone, so maxSpeed limits each component and not the length of the movement.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
  Vec3 out;
  for (int i = 0; i < 3; ++i)
    out[i] = Mathf::SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
  return out;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
  Vec3 d = target - current;
  float dist = glm::length(d);
  if (dist <= maxDistanceDelta || dist < Mathf::Epsilon) return target;
  return current + d / dist * maxDistanceDelta;
}

Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

Quat QuatAngleAxis(float degrees, const Vec3& axis) {
  float len = glm::length(axis);
  if (len < Mathf::Epsilon) return Quat(1, 0, 0, 0);
  return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / len);
}

Quat QuatFromEuler(const Vec3& d) {
  // The rightmost factor acts first.
  return QuatAngleAxis(d.y, {0, 1, 0}) * QuatAngleAxis(d.x, {1, 0, 0}) *
         QuatAngleAxis(d.z, {0, 0, 1});
}

Vec3 EulerFromQuat(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]
  float sx = -m[2][1];
  sx = Mathf::Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // False when x is within about 0.8 degrees of straight up or down.
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything in y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  // Maps -90 to 270, and reports a tiny negative angle as 0 instead of almost 360.
  auto wrap = [](float deg) {
    deg = Mathf::Repeat(deg, 360.0f);
    return deg >= 360.0f - 1e-4f ? 0.0f : deg;
  };
  return {wrap(x * Mathf::Rad2Deg), wrap(y * Mathf::Rad2Deg), wrap(z * Mathf::Rad2Deg)};
}

Quat QuatLookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < Mathf::Epsilon) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // When up is parallel to forward, world Z stands in; if forward lies along Z too, X becomes the
  // right axis.
  if (glm::length(r) < Mathf::Epsilon) r = glm::cross(Vec3(0, 0, 1), f);
  if (glm::length(r) < Mathf::Epsilon) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  // Recomputed square to both, so the up passed in need only be approximate.
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

float QuatAngle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to 180.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.0f);
  return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta) {
  float angle = QuatAngle(from, to);
  if (angle < 1e-4f) return to;
  // With 90 degrees to go and 30 allowed, t is 1/3; the cap prevents overshoot.
  return glm::slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

// Points on the faces count as inside.
bool Bounds::Contains(const Vec3& p) const {
  Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// A default box already contains the origin: adding (2,0,0) gives centre (1,0,0), not (2,0,0).
void Bounds::Encapsulate(const Vec3& p) {
  Vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

Vec3 Bounds::ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }

}  // namespace engine

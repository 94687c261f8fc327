#include "content/art/body_proportions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {
namespace {

constexpr float kPi = engine::Mathf::PI;

// Cubic Hermite through (x, y) keys with finite-difference slopes; slopes are limited so the
// curve never overshoots between two keys (no bumps in a silhouette).
template <class GetX, class GetY>
float Hermite(int count, float x, GetX kx, GetY ky) {
  if (count <= 0) return 0.0f;
  if (x <= kx(0)) return ky(0);
  if (x >= kx(count - 1)) return ky(count - 1);
  int i = 0;
  while (i + 1 < count && kx(i + 1) < x) ++i;
  const float x0 = kx(i), x1 = kx(i + 1), y0 = ky(i), y1 = ky(i + 1);
  const float h = x1 - x0;
  if (h <= 1e-9f) return y1;
  const float d = (y1 - y0) / h;
  auto slope = [&](int k) {
    if (k <= 0 || k >= count - 1) return d;
    const float dl = (ky(k) - ky(k - 1)) / std::max(kx(k) - kx(k - 1), 1e-9f);
    const float dr = (ky(k + 1) - ky(k)) / std::max(kx(k + 1) - kx(k), 1e-9f);
    if (dl * dr <= 0.0f) return 0.0f;       // a local extreme stays flat
    return 2.0f / (1.0f / dl + 1.0f / dr);  // harmonic mean: monotone
  };
  const float m0 = slope(i), m1 = slope(i + 1);
  const float t = (x - x0) / h, t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * h * m0 + (-2 * t3 + 3 * t2) * y1 +
         (t3 - t2) * h * m1;
}

// Distance along a horizontal ray from the origin to an ellipse with separate front and back
// depths (front is -Z).
float EllipseRay(float rx, float rzFront, float rzBack, float dx, float dz) {
  const float rz = dz < 0.0f ? rzFront : rzBack;
  const float k = (dx * dx) / (rx * rx) + (dz * dz) / (rz * rz);
  return k > 0.0f ? 1.0f / std::sqrt(k) : 0.0f;
}

// Ray from c along d (both in x-z) to the D shape: the half torso ellipse on one side closed by
// the centre plane x = 0.
float HalfTorsoRay(const TorsoSection& t, float cx, Vec2 d) {
  float best = std::numeric_limits<float>::max();
  if (d.x * cx < 0.0f) best = -cx / d.x;  // reaches the centre plane
  const float rz = d.y < 0.0f ? t.rzFront : t.rzBack;
  // Solve ((cx + s dx)/rx)^2 + (s dz/rz)^2 = 1 for the positive root.
  const float A = d.x * d.x / (t.rx * t.rx) + d.y * d.y / (rz * rz);
  const float B = 2.0f * cx * d.x / (t.rx * t.rx);
  const float C = cx * cx / (t.rx * t.rx) - 1.0f;
  const float disc = B * B - 4.0f * A * C;
  if (disc >= 0.0f && A > 0.0f) {
    const float s = (-B + std::sqrt(disc)) / (2.0f * A);
    if (s > 0.0f) best = std::min(best, s);
  }
  return best == std::numeric_limits<float>::max() ? 0.0f : best;
}

}  // namespace

const BodyProportions& DefaultBody() {
  static const BodyProportions body;
  return body;
}

float InterpolateKeys(const RadiusKey* keys, int count, float at) {
  return Hermite(
      count, at, [&](int i) { return keys[i].at; }, [&](int i) { return keys[i].r; });
}

TorsoSection TorsoAt(const BodyProportions& b, float y) {
  const auto& k = b.torso;
  const int n = int(k.size());
  auto ky = [&](int i) { return k[size_t(i)].y; };
  return {Hermite(n, y, ky, [&](int i) { return k[size_t(i)].rx; }),
          Hermite(n, y, ky, [&](int i) { return k[size_t(i)].rzFront; }),
          Hermite(n, y, ky, [&](int i) { return k[size_t(i)].rzBack; })};
}

float TorsoRadius(const BodyProportions& b, float y, float a, float offset) {
  const TorsoSection t = TorsoAt(b, y);
  const Vec3 d = AroundDir(a);
  return EllipseRay(t.rx + offset, t.rzFront + offset, t.rzBack + offset, d.x, d.z);
}

Vec3 TorsoPoint(const BodyProportions& b, float y, float a, float offset) {
  const Vec3 d = AroundDir(a);
  return Vec3(0.0f, y, 0.0f) + d * TorsoRadius(b, y, a, offset);
}

bool InsideTorso(const BodyProportions& b, const Vec3& p, float offset) {
  if (p.y < b.torso.front().y || p.y > b.torso.back().y) return false;
  const TorsoSection t = TorsoAt(b, p.y);
  const float rz = (p.z < 0.0f ? t.rzFront : t.rzBack) + offset;
  const float rx = t.rx + offset;
  return (p.x * p.x) / (rx * rx) + (p.z * p.z) / (rz * rz) < 1.0f;
}

Vec2 LegCenter(const BodyProportions& b, Side side, float y) {
  const float drop = std::max(b.crotchY - y, 0.0f);
  return {Sign(side) * (b.legGap + b.legSpread * drop), 0.0f};
}

float LegRadius(const BodyProportions& b, float y) {
  return InterpolateKeys(b.leg.data(), int(b.leg.size()), y);
}

float LegSplit(const BodyProportions& b, float y) {
  const float t = engine::Mathf::InverseLerp(b.hipY, b.crotchY, y);
  return t * t * (3.0f - 2.0f * t);
}

std::vector<float> LegRingDirections(const BodyProportions& b, Side side, int arcSegments,
                                     int chordSegments) {
  const float y = b.hipY;
  const TorsoSection t = TorsoAt(b, y);
  const Vec2 c = LegCenter(b, side, y);
  const bool left = side == Side::Left;
  std::vector<Vec2> ring;
  const int half = chordSegments / 2;
  // The chord along the centre plane, from its middle to one corner ...
  const float zFirst = left ? -t.rzFront : t.rzBack;
  const float zLast = left ? t.rzBack : -t.rzFront;
  const float zMid = 0.5f * (zFirst + zLast);
  for (int i = 0; i < half; ++i)
    ring.push_back({0.0f, zMid + (zFirst - zMid) * float(i) / float(half)});
  // ... the outer half of the torso ring ...
  const float a0 = left ? kPi : 0.0f;
  for (int k = 0; k <= arcSegments; ++k) {
    const Vec3 p = TorsoPoint(b, y, a0 + kPi * float(k) / float(arcSegments));
    ring.push_back({p.x, p.z});
  }
  // ... and back along the chord to its middle.
  const int rest = chordSegments - half;
  for (int i = 1; i <= rest; ++i)
    ring.push_back({0.0f, zLast + (zMid - zLast) * float(i) / float(rest)});
  std::vector<float> dirs;
  float prev = 0.0f;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vec2 d = ring[i] - c;
    float a = std::atan2(-d.x, d.y);
    if (i > 0)
      while (a < prev) a += 2.0f * kPi;
    dirs.push_back(a);
    prev = a;
  }
  return dirs;
}

Vec3 LegPoint(const BodyProportions& b, Side side, float y, float direction, float offset,
              float widen) {
  const Vec3 d3 = AroundDir(direction);
  const Vec2 d(d3.x, d3.z);
  const Vec2 c = LegCenter(b, side, y);
  const float split = LegSplit(b, y);
  float r = LegRadius(b, y) + offset + widen;
  if (split < 1.0f) {
    // Grow the torso before the ray, so the two legs still meet on the centre plane.
    TorsoSection t = TorsoAt(b, y);
    t.rx += offset, t.rzFront += offset, t.rzBack += offset;
    const float half = HalfTorsoRay(t, c.x, d);
    r = engine::Mathf::LerpUnclamped(half, r, split);
  }
  return {c.x + d.x * r, y, c.y + d.y * r};
}

float BodyRadius(const BodyProportions& b, float y, float a) {
  if (y >= b.hipY) return y <= b.torso.back().y ? TorsoRadius(b, y, a) : 0.0f;
  // Below the hip: the farthest crossing of the ray with either leg's ring.
  const Vec3 d3 = AroundDir(a);
  const Vec2 d(d3.x, d3.z);
  constexpr int kSamples = 48;
  float best = 0.0f;
  for (Side side : {Side::Left, Side::Right}) {
    Vec3 prev = LegPoint(b, side, y, 0.0f);
    for (int i = 1; i <= kSamples; ++i) {
      const Vec3 cur = LegPoint(b, side, y, 2.0f * kPi * float(i) / kSamples);
      // Ray (0,0) + s d against the segment prev..cur.
      const Vec2 p(prev.x, prev.z), e(cur.x - prev.x, cur.z - prev.z);
      const float den = d.x * e.y - d.y * e.x;
      if (std::fabs(den) > 1e-12f) {
        const float s = (p.x * e.y - p.y * e.x) / den;
        const float w = (p.x * d.y - p.y * d.x) / den;
        if (s > 0.0f && w >= -1e-4f && w <= 1.0f + 1e-4f) best = std::max(best, s);
      }
      prev = cur;
    }
  }
  return best;
}

ArmFrame ArmAt(const BodyProportions& b, Side side, float s) {
  const float drop = b.armDropDegrees * engine::Mathf::Deg2Rad;
  const float sx = Sign(side);
  ArmFrame f;
  f.axis = {sx * std::cos(drop), -std::sin(drop), 0.0f};
  f.outward = {sx * std::sin(drop), std::cos(drop), 0.0f};
  f.forward = {0.0f, 0.0f, -1.0f};
  const Vec3 joint(sx * b.shoulderJoint.x, b.shoulderJoint.y, b.shoulderJoint.z);
  f.center = joint + f.axis * s;
  return f;
}

float ArmRadius(const BodyProportions& b, float s) {
  return InterpolateKeys(b.arm.data(), int(b.arm.size()), s);
}

}  // namespace content

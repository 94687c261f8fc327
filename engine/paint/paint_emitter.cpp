#include "engine/paint/paint_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/paint/paint_brush.h"
#include "engine/physics/physics.h"

namespace engine {
namespace {
// A very fast stroke is filled in with at most this many stamps per frame.
constexpr int kMaxStampsPerFrame = 64;
}  // namespace

void PaintEmitter::Line(Vec3& a, Vec3& b) const {
  const Transform& s = start ? *start : transform();
  a = s.position();
  b = end ? end->position() : a + s.forward() * length;
}

bool PaintEmitter::CastAndPaint(const Vec3& a, const Vec3& b, Vec3* hitPoint) {
  const Vec3 d = b - a;
  const float len = glm::length(d);
  if (!(len > 1e-6f)) return false;
  RaycastHit hit;
  if (!Physics::Raycast(Ray{a, d / len}, hit, len, layerMask)) return false;
  if (hitPoint) *hitPoint = hit.point;
  PaintBrush* b2 = brush.get();
  if (!b2) return true;
  ++stamps_;
  b2->Paint(hit, d / len);
  return true;
}

bool PaintEmitter::PaintOnce() {
  Vec3 a, b;
  Line(a, b);
  const int before = stamps_;
  return CastAndPaint(a, b, nullptr) && stamps_ > before;
}

void PaintEmitter::OnEnable() {
  hasLast_ = false;
}

void PaintEmitter::LateUpdate() {
  Vec3 a, b;
  Line(a, b);
  if (mode == Mode::EveryFrame || !hasLast_) {
    Vec3 p;
    const bool hit = CastAndPaint(a, b, &p);
    hasLast_ = hit && mode == Mode::Distance;
    lastA_ = a;
    lastB_ = b;
    lastPoint_ = p;
    return;
  }
  // Where the line meets the surface now; nothing is painted until it has moved far enough.
  const Vec3 d = b - a;
  const float len = glm::length(d);
  RaycastHit now;
  if (!(len > 1e-6f) || !Physics::Raycast(Ray{a, d / len}, now, len, layerMask)) {
    hasLast_ = false;  // off the surface: the stroke breaks here
    return;
  }
  const float step = spacing > 0.0f ? spacing : 0.5f * (brush ? brush->reach() : 0.05f);
  const float moved = glm::length(now.point - lastPoint_);
  if (moved < step) return;
  // Sweep the line from where it last painted to here, so the stamps follow the surface.
  const int n = std::min(int(std::ceil(moved / std::max(step, 1e-6f))), kMaxStampsPerFrame);
  for (int k = 1; k <= n; ++k) {
    const float t = float(k) / float(n);
    CastAndPaint(glm::mix(lastA_, a, t), glm::mix(lastB_, b, t), nullptr);
  }
  lastA_ = a;
  lastB_ = b;
  lastPoint_ = now.point;
}

}  // namespace engine

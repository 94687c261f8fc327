#include "engine/paint/decal_painter.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

float DecalPainter::reach() const {
  return 0.5f * std::max(size.x, size.y);
}

PaintStamp DecalPainter::MakeStamp(const Vec3& point, const Vec3& direction) const {
  PaintStamp s;
  s.shape = PaintStamp::Shape::Box;
  s.center = point;
  s.forward = direction;
  Vec3 up = transform().up();
  up -= s.forward * glm::dot(up, s.forward);
  if (glm::length(up) < 1e-4f) {
    // Looking straight along our up: take our forward as the picture's up instead.
    up = transform().forward() - s.forward * glm::dot(transform().forward(), s.forward);
    if (glm::length(up) < 1e-4f)
      up = std::fabs(s.forward.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    up -= s.forward * glm::dot(up, s.forward);
  }
  s.up = glm::normalize(up);
  // Left-handed: right = up x forward.
  s.right = glm::cross(s.up, s.forward);
  s.halfSize = glm::max(size * 0.5f, Vec2(1e-6f));
  s.halfDepth = std::max(depth, 1e-6f);
  s.decal = texture;
  s.frontOnly = frontOnly;
  FillCommon(s);
  return s;
}

}  // namespace engine

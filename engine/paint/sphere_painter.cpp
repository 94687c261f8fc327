/*
 * Turns a point into a sphere-shaped stamp of the brush's radius, ignoring the direction.
 */
#include "engine/paint/sphere_painter.h"

namespace engine {

PaintStamp SpherePainter::MakeStamp(const Vec3& point, const Vec3& /*direction*/) const {
  PaintStamp s;
  s.shape = PaintStamp::Shape::Sphere;
  s.center = point;
  s.radius = radius;
  FillCommon(s);
  return s;
}

}  // namespace engine

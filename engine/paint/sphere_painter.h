#pragma once

#include "engine/paint/paint_brush.h"

namespace engine {

// Paints every surface point within `radius` (world units) of the stamp's centre: the spray
// gun, the print roller (with a pattern), a whole-garment fill (a radius larger than it).
class SpherePainter : public PaintBrush {
 public:
  float radius = 0.05f;

  float reach() const override { return radius; }
  PaintStamp MakeStamp(const Vec3& point, const Vec3& direction) const override;
};

}  // namespace engine

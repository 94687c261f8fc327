#pragma once

#include <memory>

#include "engine/paint/paint_brush.h"

namespace engine {

// Projects a picture along the stamp's direction onto the surface: `size` world units across
// (the picture's width and height), reaching `depth` in front of and behind the point. The
// picture's up is this object's up, turned square to the direction. The picture's alpha shapes
// the patch (the steamer's soft smooth patch, a print roller's pattern).
class DecalPainter : public PaintBrush {
 public:
  std::shared_ptr<Texture2D> texture;
  Vec2 size{0.1f, 0.1f};
  float depth = 0.05f;
  // Leave out surface facing away from the projection (the garment's far side).
  bool frontOnly = true;

  float reach() const override;
  PaintStamp MakeStamp(const Vec3& point, const Vec3& direction) const override;
};

}  // namespace engine

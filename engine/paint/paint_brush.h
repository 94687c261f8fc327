#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/paint/paint_stamp.h"

namespace engine {

class PaintLayer;
class PaintSurface;
struct RaycastHit;

// A pattern projected flat through the painted object (see PaintStamp::blendTexture): the
// texture, how many units one repeat spans, and the axis (in the object's own space) it is
// projected along. Changing the texture keeps the rest.
struct PaintBlendTexture {
  std::shared_ptr<Texture2D> texture;
  float size = 0.1f;
  Vec3 axis{0, 0, 1};
};

// Base of the brushes (SpherePainter, DecalPainter): what is painted, how strongly, and where
// to. A disabled brush paints nothing. Paint goes to the target texture when one is set;
// otherwise to layer `layerIndex` of whatever PaintSurface the ray hit (several garments, one
// brush).
class PaintBrush : public Component {
 public:
  Color color = Color::white();
  float opacity = 1.0f;   // 0..1
  float hardness = 1.0f;  // 0..1: 1 is a hard edge, lower fades the outer part out
  PaintBlend blend = PaintBlend::Paint;
  int layerIndex = 2;  // the colour layer of a garment

  std::shared_ptr<Texture2D> tileTexture;
  Vec2 tileScale{1.0f};
  Vec2 tileOffset{0.0f};
  PaintBlendTexture blendMode;

  // The layer painted from now on (null: the layer of the hit surface, by layerIndex).
  void SetTargetTexture(std::shared_ptr<PaintLayer> layer) { target_ = std::move(layer); }
  // The same from a surface's layer (null clears the target).
  void SetTargetTexture(PaintLayer* layer);
  const std::shared_ptr<PaintLayer>& targetTexture() const { return target_; }
  void SetColor(const Color& c) { color = c; }
  // Null removes the pattern.
  void SetTileTexture(std::shared_ptr<Texture2D> texture) { tileTexture = std::move(texture); }
  void SetBlendTexture(std::shared_ptr<Texture2D> texture) {
    blendMode.texture = std::move(texture);
  }

  // Paints at a world point along `direction` (where the brush looks; decals project along
  // it) onto the target texture. False when disabled, without a target, or nothing changed.
  bool PaintAt(const Vec3& point, const Vec3& direction);
  // Paints where a ray hit a collider: on the target texture, or else on the hit object's
  // surface (or a parent's). The stamp is centred on the hit's triangle on the surface as drawn
  // now, so it lands on the morphed garment. False when nothing changed.
  bool Paint(const RaycastHit& hit, const Vec3& direction);

  // How far from its centre a stamp can reach (emitters space their stamps by it).
  virtual float reach() const = 0;
  // The stamp this brush makes at a world point, looking along a unit direction.
  virtual PaintStamp MakeStamp(const Vec3& point, const Vec3& direction) const = 0;

 protected:
  PaintBrush() = default;
  // Colour, strength and patterns shared by every brush.
  void FillCommon(PaintStamp& s) const;

 private:
  bool StampOn(PaintSurface& surface, PaintLayer& layer, const Vec3& point, const Vec3& direction);

  std::shared_ptr<PaintLayer> target_;
};

}  // namespace engine

/*
 * Turns a brush's settings into a stamp and decides which surface and layer receive it. PaintAt
 * and Paint settle the target and the point, then both go through StampOn, which normalises the
 * direction, asks the concrete brush for its stamp and applies it to the surface.
 */
#include "engine/paint/paint_brush.h"

#include "engine/core/game_object.h"
#include "engine/paint/paint_layer.h"
#include "engine/paint/paint_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

void PaintBrush::FillCommon(PaintStamp& s) const {
  s.color = color;
  s.opacity = opacity;
  s.hardness = hardness;
  s.blend = blend;
  s.tileTexture = tileTexture;
  s.tileScale = tileScale;
  s.tileOffset = tileOffset;
  s.blendTexture = blendMode.texture;
  s.blendSize = blendMode.size;
  s.blendAxis = blendMode.axis;
}

void PaintBrush::SetTargetTexture(PaintLayer* layer) {
  PaintSurface* surface = layer ? layer->surface() : nullptr;
  // Goes back through the owning surface, because a raw layer pointer cannot give the shared
  // ownership target_ needs.
  target_ = surface ? surface->sharedLayer(layer->index()) : nullptr;
}

bool PaintBrush::StampOn(PaintSurface& surface, PaintLayer& layer, const Vec3& point,
                         const Vec3& direction) {
  const float len = glm::length(direction);
  // A direction too short to normalise is replaced by the brush's own forward.
  const Vec3 dir = len > 1e-6f ? direction / len : transform().forward();
  return surface.Stamp(layer, MakeStamp(point, dir)) > 0;
}

bool PaintBrush::PaintAt(const Vec3& point, const Vec3& direction) {
  if (!isActiveAndEnabled() || !target_) return false;
  PaintSurface* surface = target_->surface();
  return surface && StampOn(*surface, *target_, point, direction);
}

bool PaintBrush::Paint(const RaycastHit& hit, const Vec3& direction) {
  if (!isActiveAndEnabled()) return false;
  PaintSurface* hitSurface =
      hit.collider ? hit.collider->GetComponentInParent<PaintSurface>() : nullptr;
  if (target_) {
    PaintSurface* surface = target_->surface();
    if (!surface) return false;
    // The triangle in the hit says nothing about another surface, so the raw hit point is used
    // there.
    const Vec3 p = surface == hitSurface ? surface->SurfacePoint(hit) : hit.point;
    return StampOn(*surface, *target_, p, direction);
  }
  // Checking the range first keeps a bad layerIndex from logging on every stamp.
  if (!hitSurface || layerIndex < 0 || layerIndex >= hitSurface->layerCount()) return false;
  return StampOn(*hitSurface, *hitSurface->layer(layerIndex), hitSurface->SurfacePoint(hit),
                 direction);
}

}  // namespace engine

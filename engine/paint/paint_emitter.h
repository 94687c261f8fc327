#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/physics/layer_mask.h"

namespace engine {

class PaintBrush;
class Transform;

// While enabled, paints with `brush` where the line from `start` to `end` meets a collider
// (the closest hit, found by a physics ray cast each LateUpdate, after the tools have moved).
// EveryFrame stamps once per frame; Distance stamps each time the hit has moved `spacing`
// further, filling the gap with stamps along the swept line, so a fast stroke stays unbroken.
// Enabling starts a new stroke.
class PaintEmitter : public Component {
 public:
  enum class Mode { EveryFrame, Distance };

  Ref<PaintBrush> brush;
  // The line's ends; a missing start is this object, a missing end is `length` along the
  // start's forward.
  Ref<Transform> start;
  Ref<Transform> end;
  float length = 1.0f;
  Mode mode = Mode::Distance;
  // World distance between stamps in Distance mode; 0 takes half the brush's reach.
  float spacing = 0.0f;
  int layerMask = LayerMask::Everything;

  // Paints once along the line as it is now, enabled or not (an undo wipe, a whole fill).
  // True when the line hit and the brush changed something.
  bool PaintOnce();
  // Stamps made since creation (tests and tools watch it).
  int stampCount() const { return stamps_; }

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Line(Vec3& a, Vec3& b) const;
  bool CastAndPaint(const Vec3& a, const Vec3& b, Vec3* hitPoint);

  bool hasLast_ = false;
  Vec3 lastA_{0.0f}, lastB_{0.0f}, lastPoint_{0.0f};
  int stamps_ = 0;
};

}  // namespace engine

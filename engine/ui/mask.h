#pragma once

#include "engine/math/math.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

// Clips everything below its object to its rect (a screen scissor: a rotated clipper clips to
// the screen box around its rect). Scroll views put one on their viewport; children outside the
// clip are neither drawn nor hit.
class Clipper : public UIBehaviour {
 public:
  unsigned uiRoles() const override { return kClipper; }
  // The clip in the object's rect space.
  virtual Rect ClipRect(const Rect& rect) const { return rect; }
  // True when the object's own graphic is not drawn (still hit by pointers).
  virtual bool hidesOwnGraphic() const { return false; }
};

// Clips children to the rect shrunk by padding (left, bottom, right, top).
class RectMask2D : public Clipper {
 public:
  Vec4 padding{0.0f};
  Rect ClipRect(const Rect& r) const override {
    return {r.x + padding.x, r.y + padding.y, std::max(0.0f, r.width - padding.x - padding.z),
            std::max(0.0f, r.height - padding.y - padding.w)};
  }
};

// Clips children to the object's graphic rect; the graphic itself shows unless told not to.
class Mask : public Clipper {
 public:
  bool showMaskGraphic = true;
  bool hidesOwnGraphic() const override { return !showMaskGraphic; }
};

}  // namespace engine

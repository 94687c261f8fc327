#pragma once

#include <memory>
#include <tuple>

#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/sprite.h"

namespace engine {

// A sprite (or a plain colour without one) drawn in its rect. Called UIImage because Image is the
// engine's pixel buffer.
//   Simple  - the sprite stretched over the rect (or fitted, with preserveAspect);
//   Sliced  - nine pieces: the sprite's borders keep their size, the middle stretches;
//   Filled  - only fillAmount (0..1) of the sprite, cut horizontally, vertically or by angle.
class UIImage : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin for Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom,
  // 1 right, 2 top, 3 left.
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool fillCenter = true;
  bool preserveAspect = false;
  // Larger values make sliced borders thinner.
  float pixelsPerUnitMultiplier = 1.0f;

  ILayoutElement* layoutElement() override { return this; }

  // Sizes the rect to the sprite's size in canvas units.
  void SetNativeSize();

  float preferredSize(int axis) override;

 protected:
  void OnPopulateMesh(UIMesh& mesh, const Rect& rect, const MeshContext& context) override;
  bool StateChanged() override;

 private:
  Rect DrawingRect(const Rect& rect) const;
  void PopulateSliced(UIMesh& mesh, const Rect& rect, const MeshContext& context) const;
  void PopulateFilled(UIMesh& mesh, const Rect& rect) const;

  using State = std::tuple<const Sprite*, const Texture*, Rect, Vec4, Type, FillMethod, int, float,
                           bool, bool, bool, float, Color, Vec2>;
  State last_{};
};

}  // namespace engine

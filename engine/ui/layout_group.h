#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Places the active children of its object (those a LayoutElement does not exclude), every
// frame before the canvas draws. It drives their anchors, positions and, when told, their sizes;
// its own preferred size is what its children need, so a ContentSizeFitter can wrap it.
class LayoutGroup : public UIBehaviour, public ILayoutElement {
 public:
  unsigned uiRoles() const override { return kLayoutGroup; }
  ILayoutElement* layoutElement() override { return this; }

  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Sets the children's rects inside `rect` (this object's rect).
  virtual void ArrangeChildren(RectTransform& self, const Rect& rect) = 0;

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  // Places a child `pos` from the parent's left (axis 0) or top (axis 1) edge, `size` long.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  // Where content `required` long starts along the axis, after padding and alignment.
  float StartOffset(int axis, float required, const Rect& rect) const;
};

// Stacks children in a row (horizontal) or a column (vertical). By default children keep their
// own sizes and are only positioned; childControl* makes the group size them from their
// preferred sizes, and childForceExpand* hands them any spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

  void ArrangeChildren(RectTransform& self, const Rect& rect) override;
  float minSize(int axis) override { return Totals(axis).min; }
  float preferredSize(int axis) override { return Totals(axis).preferred; }
  float flexibleSize(int axis) override { return Totals(axis).flexible; }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  struct Sizes {
    float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
  };
  Sizes ChildSizes(RectTransform& child, int axis) const;
  Sizes Totals(int axis) const;
  bool controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine

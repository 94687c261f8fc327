#pragma once

#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectTransform;

// Something with an opinion about its size in a layout group. Axis 0 is horizontal, 1 vertical;
// a negative value means "no opinion". Where several components answer, the highest priority
// wins and within it the largest value.
struct ILayoutElement {
  virtual ~ILayoutElement() = default;
  virtual float minSize(int /*axis*/) { return -1.0f; }
  virtual float preferredSize(int /*axis*/) { return -1.0f; }
  virtual float flexibleSize(int /*axis*/) { return -1.0f; }
  virtual int layoutPriority() const { return 0; }
  virtual bool ignoresLayout() const { return false; }
};

// Overrides the sizes layout groups see for its object, or takes the object out of them.
class LayoutElement : public UIBehaviour, public ILayoutElement {
 public:
  ILayoutElement* layoutElement() override { return this; }
  bool ignoresLayout() const override { return ignoreLayout; }
  bool ignoreLayout = false;
  float minWidth = -1.0f, minHeight = -1.0f;
  float preferredWidth = -1.0f, preferredHeight = -1.0f;
  float flexibleWidth = -1.0f, flexibleHeight = -1.0f;
  int priority = 1;

  float minSize(int axis) override { return axis == 0 ? minWidth : minHeight; }
  float preferredSize(int axis) override { return axis == 0 ? preferredWidth : preferredHeight; }
  float flexibleSize(int axis) override { return axis == 0 ? flexibleWidth : flexibleHeight; }
  int layoutPriority() const override { return priority; }
};

namespace LayoutUtility {
// Sizes of a rect as its layout components see them (0 when none has an opinion); preferred is
// never below min.
float GetMinSize(RectTransform& rect, int axis);
float GetPreferredSize(RectTransform& rect, int axis);
float GetFlexibleSize(RectTransform& rect, int axis);
// True when a LayoutElement takes the object out of its parent's layout group.
bool IgnoresLayout(RectTransform& rect);
}  // namespace LayoutUtility

}  // namespace engine

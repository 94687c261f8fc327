/*
 * Sets sizeDelta on each constrained axis so that the rect comes out at the measured size.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ContentSizeFitter::Fit(RectTransform& self, const Rect& parentRect) {
  for (int axis = 0; axis < 2; ++axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) continue;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(self, axis)
                                                : LayoutUtility::GetPreferredSize(self, axis);
    const float parentSize = axis == 0 ? parentRect.width : parentRect.height;
    // Stretched anchors already contribute part of the size, so it is taken off: 300 wanted,
    // anchors 0 to 1 in a 400 parent, gives -100.
    self.sizeDelta[axis] = size - parentSize * (self.anchorMax[axis] - self.anchorMin[axis]);
  }
}

}  // namespace engine

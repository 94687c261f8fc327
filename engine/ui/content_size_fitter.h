#pragma once

#include "engine/math/math.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectTransform;

// Sizes its own rect to what its content asks for (a layout group's or a text's preferred or
// minimum size), per axis. Scroll views put one on their content.
class ContentSizeFitter : public UIBehaviour {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  unsigned uiRoles() const override { return kSelfLayout; }

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Resizes `self` (whose parent's rect is `parentRect`).
  void Fit(RectTransform& self, const Rect& parentRect);
};

}  // namespace engine

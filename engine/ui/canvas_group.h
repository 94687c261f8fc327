#pragma once

#include "engine/ui/ui_behaviour.h"

namespace engine {

class GameObject;

// Settings for a whole subtree: alpha multiplies every graphic below, interactable=false makes
// every selectable below ignore input (they still block it), blocksRaycasts=false lets pointers
// through. Nested groups combine (alphas multiply, flags AND) unless ignoreParentGroups.
class CanvasGroup : public UIBehaviour {
 public:
  unsigned uiRoles() const override { return kCanvasGroup; }

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  struct Combined {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // What the enabled groups on `object` and above it amount to.
  static Combined Effective(const GameObject& object);
  // Folds this group into what the groups above gave.
  Combined Apply(const Combined& above) const;
};

}  // namespace engine

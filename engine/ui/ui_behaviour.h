#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

struct ILayoutElement;

// Base of the UI components. The canvas pass visits every object of every canvas each frame;
// one cast per component and a role mask (instead of a lookup per type) keep that cheap.
class UIBehaviour : public Component {
 public:
  enum Role : unsigned {
    kGraphic = 1u << 0,
    kCanvasGroup = 1u << 1,
    kClipper = 1u << 2,      // Mask, RectMask2D
    kLayoutGroup = 1u << 3,  // arranges its children
    kSelfLayout = 1u << 4,   // sizes its own rect (ContentSizeFitter)
  };
  virtual unsigned uiRoles() const { return 0; }
  // Non-null for components with an opinion about their size in a layout group.
  virtual ILayoutElement* layoutElement() { return nullptr; }
};

// Calls fn for each UI behaviour of the object, in order (the transform is never one).
template <class Fn>
void ForEachUIBehaviour(const GameObject& go, Fn&& fn) {
  const Component* t = &go.transform();
  for (const auto& c : go.components()) {
    if (c.get() == t) continue;
    if (auto* ub = dynamic_cast<UIBehaviour*>(c.get())) fn(*ub);
  }
}

}  // namespace engine

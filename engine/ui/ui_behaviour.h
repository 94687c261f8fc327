#pragma once

#include "engine/core/component.h"

namespace engine {

class Canvas;
class RectTransform;
struct Rect;

// Base of the UI components the canvas pass looks for. One cast per component and a role mask
// replace a lookup per type on every object of every canvas, every frame.
class UIBehaviour : public Component {
 public:
  enum Role : unsigned {
    kGraphic = 1u << 0,
    kCanvasGroup = 1u << 1,
    kClipper = 1u << 2,      // Mask, RectMask2D
    kLayoutGroup = 1u << 3,  // arranges its children
    kSelfLayout = 1u << 4,   // sizes its own rect (ContentSizeFitter)
  };
  virtual unsigned uiRoles() const = 0;
};

}  // namespace engine

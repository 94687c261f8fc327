#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

// Raises onClick when pressed and released on it (no drag in between) while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  // Clicks it from code (same conditions as a pointer click).
  void Press();
};

}  // namespace engine

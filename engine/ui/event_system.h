#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/event_handlers.h"

namespace engine {

// The scene's face of the UI event dispatch. Putting one in a scene is optional: without it the
// UI still dispatches with default settings (the dispatch belongs to the engine's UISystem,
// created on demand). With one, its settings apply. The static queries work either way.
class EventSystem : public Component {
 public:
  // Pixels a pointer must travel from its press before a drag begins.
  int pixelDragThreshold = defaultDragThreshold;
  static inline int defaultDragThreshold = 10;

  // The first enabled EventSystem component of the current scene, or null.
  static EventSystem* current();

  // True when the primary pointer (the mouse, or the first finger, which also drives it) was
  // over a UI graphic that takes raycasts when this frame's UI events were dispatched (live
  // before the first dispatch).
  static bool IsPointerOverGameObject();
  // The same for one pointer: -1 the mouse, 0.. a finger id. A finger not down is over nothing.
  static bool IsPointerOverGameObject(int pointerId);

  static GameObject* currentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* object);

  // UI graphics under a screen point (pixels, origin bottom-left), topmost first.
  static std::vector<RaycastResult> RaycastAll(Vec2 screenPosition);
  // The state of a pointer as of its last dispatch, or null.
  static const PointerEventData* GetPointer(int pointerId);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

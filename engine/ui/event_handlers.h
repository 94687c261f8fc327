#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {

class Graphic;

// The topmost UI graphic under a pointer.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Vec2 screenPosition{0.0f};
  int sortingOrder = 0;
  bool isValid() const { return bool(gameObject); }
};

// The state of one pointer (the mouse, or one finger) handed to every UI event handler. Positions
// are screen pixels, origin bottom-left. The event system keeps it across frames; handlers must
// not keep a reference to it.
struct PointerEventData {
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  // -1 for the mouse; finger ids (0, 1, ...) for touches.
  int pointerId = -1;
  InputButton button = InputButton::Left;
  Vec2 position{0.0f};
  // Movement since the previous event of this pointer.
  Vec2 delta{0.0f};
  Vec2 pressPosition{0.0f};
  Vec2 scrollDelta{0.0f};
  bool dragging = false;
  // Cleared when a drag begins, so a drag never ends in a click.
  bool eligibleForClick = false;
  // Handlers of InitializePotentialDrag may clear it to start dragging at the first movement.
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0.0f;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // object the pointer is over (nearest enter handler's tree)
  Ref<GameObject> pointerPress;     // object that took the press
  Ref<GameObject> rawPointerPress;  // object hit by the press, handler or not
  Ref<GameObject> pointerClick;     // click handler found at the press
  Ref<GameObject> pointerDrag;      // object receiving drag events
  std::vector<Ref<GameObject>> hovered;

  bool used = false;
  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

// Handlers are components that also derive from these; the event system finds them on the object
// under the pointer or, failing that, on its nearest parent that has one.
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Press and release on the same object, without a drag in between.
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// At the press, on the object that would receive the drag.
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
// On the object under the pointer when a drag ends there.
struct IDropHandler {
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
// Selection follows presses: the pressed selectable is selected, the previous one deselected.
struct ISelectHandler {
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
struct IDeselectHandler {
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

// Sends events to handler components. Handlers may destroy objects or change the hierarchy.
namespace ExecuteEvents {

// Every enabled handler of that kind on the object; false when there was none.
template <class Handler, class Fn>
bool Execute(GameObject* target, Fn&& fn) {
  if (!target || !target->activeInHierarchy()) return false;
  std::vector<Ref<Component>> handlers;
  for (auto& c : target->components())
    if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
  bool any = false;
  for (auto& ref : handlers) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    fn(*dynamic_cast<Handler*>(c));
    any = true;
  }
  return any;
}

// The object itself or its nearest parent with an enabled handler of that kind.
template <class Handler>
GameObject* GetEventHandler(GameObject* start) {
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
    GameObject& go = t->gameObject();
    for (auto& c : go.components())
      if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return &go;
  }
  return nullptr;
}

// Sends to the nearest handler up the hierarchy; returns the object that handled it.
template <class Handler, class Fn>
GameObject* ExecuteHierarchy(GameObject* start, Fn&& fn) {
  GameObject* target = GetEventHandler<Handler>(start);
  if (target) Execute<Handler>(target, fn);
  return target;
}

}  // namespace ExecuteEvents

}  // namespace engine

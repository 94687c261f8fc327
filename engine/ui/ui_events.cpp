// Pointer raycasts and event dispatch of the UI system.

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Tests whether a screen point lands on a drawn item. The flags and the clip come before the
// matrix inverse, so most misses can end early, and the graphic itself has the last word on the
// local point.
bool HitsItem(const Canvas::Item& item, Vec2 p) {
  if (!item.blocksRaycasts) return false;
  Graphic* g = item.graphic.get();
  if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) return false;
  // The clip is compared with the untransformed point, so it is in screen space. Its upper edges
  // are exclusive, while the item's own rect below includes them.
  if (item.clip && !(p.x >= item.clip->xMin() && p.x < item.clip->xMax() &&
                     p.y >= item.clip->yMin() && p.y < item.clip->yMax()))
    return false;
  // Into the graphic's plane along the view direction (screen-space canvases lie in z = 0).
  const Mat4 inv = glm::inverse(item.matrix);
  // o is the screen point and d the view direction, both in the graphic's local space. The hit is
  // where that line crosses local z = 0: with o = (10, 5, 4) and d = (0.5, 0, 2), t is -2 and the
  // point is (9, 5). A d.z near zero means the plane is seen edge on, so the division is skipped
  // and o's x and y stand.
  const Vec4 o = inv * Vec4(p, 0.0f, 1.0f);
  const Vec4 d = inv * Vec4(0.0f, 0.0f, 1.0f, 0.0f);
  Vec2 local(o.x, o.y);
  if (std::fabs(d.z) > 1e-6f) {
    const float t = -o.z / d.z;
    local = Vec2(o.x + d.x * t, o.y + d.y * t);
  }
  const Rect& r = item.rect;
  if (!(local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax()))
    return false;
  return g->IsRaycastLocationValid(local);
}

}  // namespace

// Walks canvases and their items against the draw order, so the topmost hit comes first in the
// list.
std::vector<RaycastResult> UISystem::RaycastAll(Vec2 p) const {
  std::vector<RaycastResult> out;
  auto canvases = CanvasesInDrawOrder();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const auto& items = (*c)->items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (!HitsItem(*it, p)) continue;
      RaycastResult r;
      r.graphic = it->graphic;
      r.gameObject = &it->graphic->gameObject();
      r.screenPosition = p;
      r.sortingOrder = (*c)->sortingOrder;
      out.push_back(std::move(r));
    }
  }
  return out;
}

// The same walk as RaycastAll, ended at the first hit. Both must keep the same order, or the
// object that gets events would differ from the front of that list.
RaycastResult UISystem::Raycast(Vec2 p) const {
  auto canvases = CanvasesInDrawOrder();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const auto& items = (*c)->items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (!HitsItem(*it, p)) continue;
      RaycastResult r;
      r.graphic = it->graphic;
      r.gameObject = &it->graphic->gameObject();
      r.screenPosition = p;
      r.sortingOrder = (*c)->sortingOrder;
      return r;
    }
  }
  return {};
}

int UISystem::dragThreshold() const {
  EventSystem* es = EventSystem::current();
  return es ? es->pixelDragThreshold : EventSystem::defaultDragThreshold;
}

const PointerEventData* UISystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

bool UISystem::IsPointerOverGameObject(int pointerId) {
  auto it = pointers_.find(pointerId);
  // This frame's dispatch already answered it: keep that answer, so a press that closed a
  // panel still counts as a press on the UI for the rest of the frame.
  if (it != pointers_.end() && it->second.frame == Time::frameCount)
    return it->second.data.pointerCurrentRaycast.isValid();
  InputState& in = engine_.input();
  // Not dispatched yet this frame, so the answer comes from a raycast at the present position. An
  // id that is neither the mouse's -1 nor a current finger counts as not over the UI.
  if (pointerId == -1) return Raycast(Vec2(in.mousePosition())).isValid();
  for (const Touch& t : in.touches())
    if (t.fingerId == pointerId) return Raycast(t.position).isValid();
  return false;
}

bool UISystem::IsPrimaryPointerOverGameObject() {
  // The first finger drives the mouse position, so the primary pointer is whichever pointer
  // sits there.
  InputState& in = engine_.input();
  const Vec2 mouse(in.mousePosition());
  for (const Touch& t : in.touches())
    if (t.position == mouse) return IsPointerOverGameObject(t.fingerId);
  return IsPointerOverGameObject(-1);
}

// Moves the selection and tells both sides. selected_ changes before the callbacks run, so
// OnDeselect already sees the new state. It may select something else or destroy the object, so
// OnSelect is sent only if the object is still the selected one.
void UISystem::SetSelected(GameObject* object) {
  GameObject* old = selected_.get();
  if (old == object) return;
  selected_ = object;
  if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (object && selected_.get() == object)
    ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// Handles either the touches or the mouse in a frame, not both. Each pointer keeps a slot in
// pointers_ holding its press and hover state: fingers under their id, the mouse under -1. Finger
// slots go away once the finger is gone, while the mouse slot stays.
void UISystem::ProcessEvents() {
  InputState& in = engine_.input();
  const int frame = Time::frameCount;
  if (in.touchCount() > 0) {
    // Touches drive the mouse too; handle them only once, as touches.
    touchActive_ = true;
    for (const Touch& t : in.touches()) {
      PointerSlot& slot = pointers_[t.fingerId];
      slot.data.pointerId = t.fingerId;
      slot.frame = frame;
      const bool pressed = t.phase == TouchPhase::Began;
      const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      ProcessPointer(slot, t.position, pressed, released, false);
    }
    // Fingers that lifted are done; fingers that vanished without lifting let go here.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
      // Negative ids belong to the mouse, whose slot is kept.
      bool stillDown = it->first < 0;
      for (const Touch& t : in.touches())
        if (t.fingerId == it->first && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
          stillDown = true;
      if (stillDown) {
        ++it;
        continue;
      }
      // A finger that lifted normally was released in ProcessPointer, so slot.down is false and
      // this does nothing. It acts on a finger that dropped out of the list while still pressed.
      CancelPress(it->second);
      it = pointers_.erase(it);
    }
    // Followed during touches as well, so that the first mouse frame afterwards compares with
    // where the touch left the cursor and not with a position from before it.
    lastMouse_ = Vec2(in.mousePosition());
    return;
  }
  const Vec2 mouse(in.mousePosition());
  const bool pressed = in.GetMouseButtonDown(0);
  const bool released = in.GetMouseButtonUp(0);
  // After a touch the mouse rests where the finger lifted; it hovers again once it really moves.
  if (touchActive_ && (mouse != lastMouse_ || pressed)) touchActive_ = false;
  lastMouse_ = mouse;
  // Fingers that vanished without lifting (the input was cleared) let go of what they held.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (it->first < 0) {
      ++it;
      continue;
    }
    CancelPress(it->second);
    it = pointers_.erase(it);
  }
  PointerSlot& slot = pointers_[-1];
  slot.data.pointerId = -1;
  slot.frame = frame;
  // The button is up but its release was not seen, so the press is cancelled; otherwise the slot
  // would go on dragging with nothing held.
  if (slot.down && !pressed && !released && !in.GetMouseButton(0)) CancelPress(slot);
  ProcessPointer(slot, mouse, pressed, released, !touchActive_);
  const Vec2 wheel = in.mouseScrollDelta();
  if ((wheel.x != 0.0f || wheel.y != 0.0f) && slot.data.pointerCurrentRaycast.isValid()) {
    slot.data.scrollDelta = wheel;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(
        slot.data.pointerCurrentRaycast.gameObject.get(),
        [&](IScrollHandler& h) { h.OnScroll(slot.data); });
    // The event data lives on in the slot, so the wheel movement is cleared to keep it out of
    // later events.
    slot.data.scrollDelta = Vec2(0.0f);
  }
}

// Runs one pointer through one frame in a fixed order: hover, press, drag, release. Press and
// release can both be set for a quick mouse click, which then starts and ends within this call.
void UISystem::ProcessPointer(PointerSlot& slot, Vec2 position, bool pressed, bool released,
                              bool hover) {
  PointerEventData& e = slot.data;
  // The stored position may date from before this press, so the jump to the pressed point is not
  // counted as movement.
  e.delta = pressed ? Vec2(0.0f) : position - e.position;
  e.position = position;
  e.button = PointerEventData::InputButton::Left;
  e.pointerCurrentRaycast = Raycast(position);
  GameObject* over = e.pointerCurrentRaycast.gameObject.get();

  if (hover || pressed) UpdateHover(e, over);
  if (pressed) {
    slot.down = true;
    ProcessPress(e);
  }
  // The release frame's movement still reaches the drag, so it ends where the finger lifted.
  if (!pressed && slot.down) ProcessDrag(e);
  if (released && slot.down) {
    // Cleared before the handlers run, so a CancelPress reached from one of them finds nothing
    // left to release.
    slot.down = false;
    ProcessRelease(e);
    // A finger that lifts is no longer over anything; the mouse stays where it is.
    if (!hover) UpdateHover(e, nullptr);
  }
}

// Sends exit and enter events for a change of hovered object. Ancestors count as hovered too:
// going from one button to another in the same panel exits the first and enters the second, and
// the panel hears nothing. A null target exits the whole old chain.
void UISystem::UpdateHover(PointerEventData& e, GameObject* target) {
  GameObject* old = e.pointerEnter.get();
  if (old == target) return;
  // Exit the old branch up to the common ancestor, enter the new one below it.
  auto chain = [](GameObject* g) {
    std::vector<GameObject*> out;
    for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent()) out.push_back(&t->gameObject());
    return out;
  };
  const auto oldChain = chain(old);
  const auto newChain = chain(target);
  auto inNew = [&](GameObject* g) { return std::find(newChain.begin(), newChain.end(), g) != newChain.end(); };
  auto inOld = [&](GameObject* g) { return std::find(oldChain.begin(), oldChain.end(), g) != oldChain.end(); };
  // Kept as references and not raw pointers, because a handler may destroy an object further along
  // the list.
  std::vector<Ref<GameObject>> exits, enters;
  for (GameObject* g : oldChain)
    if (!inNew(g)) exits.emplace_back(g);
  for (GameObject* g : newChain)
    if (!inOld(g)) enters.emplace_back(g);
  // The new state is in place before the handlers run, so they read the new target and hovered
  // list from the event.
  e.pointerEnter = target;
  e.hovered.clear();
  for (GameObject* g : newChain) e.hovered.emplace_back(g);
  for (auto& r : exits)
    ExecuteEvents::Execute<IPointerExitHandler>(r.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  // The chain runs from child to root, so it is walked backwards here: parents are entered before
  // their children, while exits go from the child up.
  for (auto it = enters.rbegin(); it != enters.rend(); ++it)
    ExecuteEvents::Execute<IPointerEnterHandler>(it->get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void UISystem::ProcessPress(PointerEventData& e) {
  GameObject* hit = e.pointerCurrentRaycast.gameObject.get();
  e.eligibleForClick = true;
  e.dragging = false;
  // Set again at each press, so a handler that clears it in OnInitializePotentialDrag does so for
  // this press alone.
  e.useDragThreshold = true;
  e.pressPosition = e.position;
  e.pointerPressRaycast = e.pointerCurrentRaycast;

  // Selection follows the press: the selectable pressed (or nothing) becomes selected.
  SetSelected(ExecuteEvents::GetEventHandler<ISelectHandler>(hit));

  GameObject* pressHandler = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  // An object that takes clicks but not presses still becomes pointerPress, so it is the one that
  // gets OnPointerUp and is let go when something else is dragged.
  if (!pressHandler) pressHandler = clickHandler;

  const float now = Time::unscaledTime;
  // Time runs from press to press and ignores the time scale. pointerClick still holds the handler
  // of the previous press, as ProcessRelease leaves it alone. Presses on one object at 1.0, 1.2
  // and 1.6 s count 1, 2 and 1, since the last gap is 0.4.
  if (clickHandler && clickHandler == e.pointerClick.get() && now - e.clickTime < 0.3f)
    ++e.clickCount;
  else
    e.clickCount = 1;
  e.clickTime = now;

  e.pointerPress = pressHandler;
  e.rawPointerPress = hit;
  e.pointerClick = clickHandler;
  // Found at the press and kept until the release, so the drag stays with this object wherever the
  // pointer goes.
  e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  if (GameObject* d = e.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

// Starts a drag once the pointer has moved far enough, then passes on its movement. The frame that
// begins the drag goes on to send OnDrag as well.
void UISystem::ProcessDrag(PointerEventData& e) {
  GameObject* drag = e.pointerDrag.get();
  if (!drag) return;
  if (!e.dragging) {
    const float threshold = float(dragThreshold());
    const Vec2 moved = e.position - e.pressPosition;
    if (!e.IsPointerMoving()) return;
    // Measured from the press position, so slow movement adds up over frames. Squares are compared
    // to avoid a root: with a threshold of 10, a move of (6, 8) gives 100, not less than 100, so
    // the drag begins.
    if (e.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    e.dragging = true;
    // A drag never ends in a click, even on an object that takes both.
    e.eligibleForClick = false;
  }
  if (!e.IsPointerMoving()) return;
  // Dragging away from what was pressed cancels that press: no click at the release.
  if (e.pointerPress.get() != drag) {
    if (GameObject* p = e.pointerPress.get())
      ExecuteEvents::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
  }
  // Read again, since the handlers above may have destroyed the dragged object.
  if ((drag = e.pointerDrag.get()))
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

// Ends a press that had no proper release. Slots that are not down are left alone, so calling it
// twice is harmless.
void UISystem::CancelPress(PointerSlot& slot) {
  if (!slot.down) return;
  slot.down = false;
  PointerEventData& e = slot.data;
  ProcessRelease(e, true);
  UpdateHover(e, nullptr);
}

// Finishes a press: OnPointerUp first, then either a click or a drop, then OnEndDrag. A cancelled
// release counts as over nothing, so it can neither click nor drop, but the pressed and dragged
// objects still hear that it ended.
void UISystem::ProcessRelease(PointerEventData& e, bool cancelled) {
  GameObject* hit = cancelled ? nullptr : e.pointerCurrentRaycast.gameObject.get();
  if (GameObject* p = e.pointerPress.get())
    ExecuteEvents::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  // Handlers are compared, not the objects hit: pressing a button's label and releasing on its
  // icon both lead to the button, so it is clicked.
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  GameObject* pressedClick = e.pointerClick.get();
  if (e.eligibleForClick && pressedClick && pressedClick == clickHandler)
    ExecuteEvents::Execute<IPointerClickHandler>(pressedClick, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  else if (e.dragging && e.pointerDrag && hit)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(e); });
  if (e.dragging)
    if (GameObject* d = e.pointerDrag.get())
      ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  // Resets the press for the next one. pointerClick is left as it is, because ProcessPress needs
  // it to count repeated clicks.
  e.eligibleForClick = false;
  e.pointerPress = nullptr;
  e.rawPointerPress = nullptr;
  e.pointerDrag = nullptr;
  e.dragging = false;
}

}  // namespace engine

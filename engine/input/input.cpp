/*
 * Turns queued platform events into the buttons, touches, keys, text and focus that a frame reads.
 * BeginFrame first wipes what belonged to the last frame, then feeds events in order to Apply,
 * which may refuse one that would hide an earlier press or release. A refused event stays at the
 * front of the queue and holds back those behind it. The static Input functions at the end forward
 * to the current engine's state.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// The pointer position, the focus flag and the quit flag survive.
void InputState::Clear() {
  queue_.clear();
  for (int i = 0; i < 3; ++i) buttons_[i] = down_[i] = up_[i] = false;
  touches_.clear();
  held_.clear();
  downKeys_.clear();
  upKeys_.clear();
  text_.clear();
  primaryFinger_ = -1;
  pointerDelta_ = scroll_ = Vec2(0.0f);
}

void InputState::BeginFrame() {
  for (int i = 0; i < 3; ++i) down_[i] = up_[i] = false;
  downKeys_.clear();
  upKeys_.clear();
  text_.clear();
  scroll_ = Vec2(0.0f);
  focusChanges_.clear();
  // An ended touch stays readable for the rest of its last frame and is dropped only here.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }
  fingersChangedThisFrame_.clear();
  frameStartPointer_ = pointer_;

  // Stops at the first refusal instead of skipping it, which keeps the order. With down, up and
  // move queued, this frame takes the down, and the next takes the up and the move.
  while (!queue_.empty()) {
    if (!Apply(queue_.front())) break;
    queue_.pop_front();
  }
  // Net movement over the frame, including the jump when a press lands somewhere else.
  pointerDelta_ = pointer_ - frameStartPointer_;
}

bool InputState::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  // Keeps the index inside the three-element arrays; button 5 acts as 2.
  const int b = std::clamp(e.button, 0, 2);
  const Vec2 p(e.x, e.y);
  switch (e.type) {
    case T::PointerDown:
      if (up_[b] || down_[b]) return false;
      pointer_ = p;
      // A repeated down on a held button moves the pointer but raises no new press.
      if (!buttons_[b]) {
        buttons_[b] = true;
        down_[b] = true;
      }
      return true;
    case T::PointerUp:
      if (down_[b] || up_[b]) return false;
      pointer_ = p;
      if (buttons_[b]) {
        buttons_[b] = false;
        up_[b] = true;
      }
      return true;
    case T::PointerMove:
      pointer_ = p;
      return true;
    case T::TouchDown: {
      // A finger that lifted this frame still has its entry in touches_, so its next touch waits
      // until that entry is gone.
      if (fingersChangedThisFrame_.count(e.fingerId)) return false;
      // A new primary finger presses button 0, so it waits if that button already changed this
      // frame, as when one finger lifts and another lands.
      if (primaryFinger_ < 0 && (down_[0] || up_[0])) return false;
      auto it = std::find_if(touches_.begin(), touches_.end(),
                             [&](const Touch& t) { return t.fingerId == e.fingerId; });
      if (it != touches_.end()) return true;  // already down
      touches_.push_back({e.fingerId, p, Vec2(0.0f), TouchPhase::Began});
      fingersChangedThisFrame_.insert(e.fingerId);
      if (primaryFinger_ < 0) {
        // The first finger down drives the primary pointer as well.
        primaryFinger_ = e.fingerId;
        pointer_ = p;
        buttons_[0] = true;
        down_[0] = true;
      }
      return true;
    }
    case T::TouchMove: {
      auto it = std::find_if(touches_.begin(), touches_.end(),
                             [&](const Touch& t) { return t.fingerId == e.fingerId; });
      if (it == touches_.end()) return true;
      if (it->phase == TouchPhase::Ended) return false;
      // Several moves in one frame add up.
      it->deltaPosition += p - it->position;
      it->position = p;
      // Began is left alone, so a finger that lands and moves in one frame still reports its
      // landing.
      if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
      if (e.fingerId == primaryFinger_) pointer_ = p;
      return true;
    }
    case T::TouchUp: {
      auto it = std::find_if(touches_.begin(), touches_.end(),
                             [&](const Touch& t) { return t.fingerId == e.fingerId; });
      if (it == touches_.end()) return true;
      // A finger that landed this frame keeps Began until the next one.
      if (fingersChangedThisFrame_.count(e.fingerId)) return false;
      it->deltaPosition += p - it->position;
      it->position = p;
      it->phase = TouchPhase::Ended;
      fingersChangedThisFrame_.insert(e.fingerId);
      // Fingers still down do not take over the pointer; the next one to land does.
      if (e.fingerId == primaryFinger_) {
        primaryFinger_ = -1;
        pointer_ = p;
        buttons_[0] = false;
        up_[0] = true;
      }
      return true;
    }
    case T::Wheel:
      scroll_ += p;
      return true;
    case T::KeyDown:
      if (upKeys_.count(e.key)) return false;
      // Repeated downs of a held key raise no further press.
      if (!held_.count(e.key)) {
        held_.insert(e.key);
        downKeys_.insert(e.key);
      }
      return true;
    case T::KeyUp:
      if (downKeys_.count(e.key)) return false;
      if (held_.erase(e.key)) upKeys_.insert(e.key);
      return true;
    case T::Text:
      text_ += e.text;
      return true;
    case T::FocusLost:
      // Only real changes are listed, and a loss and a gain in one frame both appear.
      if (focused_) focusChanges_.push_back(false);
      focused_ = false;
      return true;
    case T::FocusGained:
      if (!focused_) focusChanges_.push_back(true);
      focused_ = true;
      return true;
    case T::Resize:
      return true;
    case T::Quit:
      quit_ = true;
      return true;
  }
  return true;
}

bool InputState::GetMouseButton(int button) const {
  return button >= 0 && button < 3 && buttons_[button];
}
bool InputState::GetMouseButtonDown(int button) const {
  return button >= 0 && button < 3 && down_[button];
}
bool InputState::GetMouseButtonUp(int button) const {
  return button >= 0 && button < 3 && up_[button];
}

// Names must match exactly. A 30 pixel move at the default factor of 0.1 reads as 3.
float InputState::GetAxis(std::string_view axis) const {
  if (axis == "Mouse X") return pointerDelta_.x * axisSensitivity;
  if (axis == "Mouse Y") return pointerDelta_.y * axisSensitivity;
  if (axis == "Mouse ScrollWheel") return scroll_.y * axisSensitivity;
  Log("Input axis " + std::string(axis) + " is not set up");
  return 0.0f;
}

namespace {
// Without a current engine, reads go to a shared state into which nothing here queues events.
InputState& State() {
  static InputState empty;
  Engine* e = Engine::Current();
  return e ? e->input() : empty;
}
}  // namespace

bool Input::GetMouseButton(int button) { return State().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
Vec3 Input::mousePosition() { return State().mousePosition(); }
Vec2 Input::mouseScrollDelta() { return State().mouseScrollDelta(); }
float Input::GetAxis(std::string_view axis) { return State().GetAxis(axis); }
int Input::touchCount() { return State().touchCount(); }
// Returns a copy; an index outside the current touches throws std::out_of_range.
Touch Input::GetTouch(int index) { return State().GetTouch(index); }
bool Input::GetKey(KeyCode k) { return State().GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { return State().GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return State().GetKeyUp(k); }
std::string Input::inputString() { return State().inputString(); }

}  // namespace engine

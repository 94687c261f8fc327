#pragma once

#include <deque>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/math/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

// The input state of one engine. Events are queued at any time and applied at the start of the
// next frame. A press and a release of the same button queued for one frame are spread over two
// frames, so a quick tap is always seen as down, then up.
class InputState {
 public:
  void Queue(const InputEvent& e) { queue_.push_back(e); }
  // Applies queued events for the new frame.
  void BeginFrame();
  void Clear();

  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec3 mousePosition() const { return {pointer_.x, pointer_.y, 0.0f}; }
  Vec2 mouseScrollDelta() const { return scroll_; }
  Vec2 pointerDelta() const { return pointerDelta_; }
  float GetAxis(std::string_view axis) const;

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }

  bool GetKey(KeyCode k) const { return held_.count(k) > 0; }
  bool GetKeyDown(KeyCode k) const { return downKeys_.count(k) > 0; }
  bool GetKeyUp(KeyCode k) const { return upKeys_.count(k) > 0; }
  // Text typed this frame (UTF-8), for text fields.
  const std::string& inputString() const { return text_; }

  bool hasFocus() const { return focused_; }
  bool quitRequested() const { return quit_; }
  // Focus changes seen this frame (true = gained); the engine raises the pause hooks from them.
  const std::vector<bool>& focusChanges() const { return focusChanges_; }

  // "Mouse X"/"Mouse Y" read the pointer movement of the frame in pixels times this factor.
  float axisSensitivity = 0.1f;

 private:
  bool Apply(const InputEvent& e);  // false: keep the event for the next frame

  std::deque<InputEvent> queue_;
  bool buttons_[3] = {false, false, false};
  bool down_[3] = {false, false, false};
  bool up_[3] = {false, false, false};
  Vec2 pointer_{0.0f};
  Vec2 frameStartPointer_{0.0f};
  Vec2 pointerDelta_{0.0f};
  Vec2 scroll_{0.0f};
  std::vector<Touch> touches_;
  std::unordered_set<int> fingersChangedThisFrame_;
  int primaryFinger_ = -1;
  std::unordered_set<KeyCode> held_, downKeys_, upKeys_;
  std::string text_;
  bool focused_ = true;
  bool quit_ = false;
  std::vector<bool> focusChanges_;
};

// Static access to the current engine's input, in the shape game code expects.
class Input {
 public:
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec3 mousePosition();
  static Vec2 mouseScrollDelta();
  static float GetAxis(std::string_view axis);
  static float GetAxisRaw(std::string_view axis) { return GetAxis(axis); }
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static std::string inputString();
};

}  // namespace engine

#pragma once

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/math/math.h"

namespace engine {

// Drives an engine without a window: fixed frame time, scripted pointer and key input, captured
// log lines. Tests and the autoplay bot use it.
class HeadlessRunner {
 public:
  explicit HeadlessRunner(float frameTime = 1.0f / 60.0f);

  Engine& engine() { return engine_; }
  float frameTime() const { return frameTime_; }
  void SetFrameTime(float dt) { frameTime_ = dt; }

  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of real frame time have passed.
  void RunFor(float seconds);
  // Steps until pred() is true (checked after each frame); false after maxFrames.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames = 10000);

  // Pointer input in pixels, origin bottom-left. Each call queues events for the next frame.
  void Press(Vec2 position);
  void MoveTo(Vec2 position);
  void Release();
  void Release(Vec2 position);
  // Press, one frame, release, one frame.
  void Tap(Vec2 position);
  // Press at `from`, move in `frames` even steps (one frame each) to `to`, release, one frame.
  void Swipe(Vec2 from, Vec2 to, int frames = 6);
  void KeyPress(KeyCode key);
  void Queue(const InputEvent& e);

  Vec2 pointer() const { return pointer_; }
  const LogCapture& logs() const { return logs_; }
  LogCapture& logs() { return logs_; }

 private:
  LogCapture logs_;
  Engine engine_;
  float frameTime_;
  Vec2 pointer_{0.0f};
};

}  // namespace engine

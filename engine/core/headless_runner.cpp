/*
 * Plays scripted input into an engine and advances it by a fixed time per frame. Input calls only
 * queue events; a frame has to be stepped before the engine can react. Tap, Swipe and KeyPress do
 * that stepping themselves.
 */
#include "engine/core/headless_runner.h"

#include <cmath>

#include "engine/input/input.h"

namespace engine {

HeadlessRunner::HeadlessRunner(float frameTime) : frameTime_(frameTime) {}

void HeadlessRunner::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_.Frame(frameTime_);
}

void HeadlessRunner::RunFor(float seconds) {
  // The small allowance absorbs float error: a quotient of 6.00001 gives 6 frames instead of 7,
  // while 6.5 still rounds up to 7.
  int frames = static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4f));
  Step(std::max(frames, 0));
}

bool HeadlessRunner::StepUntil(const std::function<bool()>& pred, int maxFrames) {
  // A frame always runs before the first check, so a condition that already holds still costs one
  // frame.
  for (int i = 0; i < maxFrames; ++i) {
    Step();
    if (pred()) return true;
  }
  return false;
}

void HeadlessRunner::Queue(const InputEvent& e) { engine_.input().Queue(e); }

void HeadlessRunner::Press(Vec2 p) {
  pointer_ = p;
  InputEvent e;
  e.type = InputEvent::Type::PointerDown;
  e.x = p.x;
  e.y = p.y;
  Queue(e);
}

void HeadlessRunner::MoveTo(Vec2 p) {
  pointer_ = p;
  InputEvent e;
  e.type = InputEvent::Type::PointerMove;
  e.x = p.x;
  e.y = p.y;
  Queue(e);
}

void HeadlessRunner::Release() { Release(pointer_); }

void HeadlessRunner::Release(Vec2 p) {
  pointer_ = p;
  InputEvent e;
  e.type = InputEvent::Type::PointerUp;
  e.x = p.x;
  e.y = p.y;
  Queue(e);
}

void HeadlessRunner::Tap(Vec2 p) {
  Press(p);
  // This frame keeps press and release from arriving together in one frame.
  Step();
  Release(p);
  Step();
}

void HeadlessRunner::Swipe(Vec2 from, Vec2 to, int frames) {
  Press(from);
  Step();
  // At least one move is sent, so the pointer reaches `to` before the release. With 6 frames the
  // third move lands halfway.
  frames = std::max(frames, 1);
  for (int i = 1; i <= frames; ++i) {
    MoveTo(from + (to - from) * (float(i) / float(frames)));
    Step();
  }
  Release(to);
  Step();
}

void HeadlessRunner::KeyPress(KeyCode key) {
  InputEvent e;
  e.type = InputEvent::Type::KeyDown;
  e.key = key;
  Queue(e);
  Step();
  e.type = InputEvent::Type::KeyUp;
  Queue(e);
  Step();
}

}  // namespace engine

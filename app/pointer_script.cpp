/*
 * Queues pointer and keyboard actions and plays them back into an InputState. The builder methods
 * append to the queue and return the object, so calls can be chained. No event is sent until Step
 * runs, which works on the front action and removes it once its frames are used up. The position
 * and the pressed state change in Step alone, so they tell what was played, not what is queued.
 */
#include "app/pointer_script.h"

#include <algorithm>

namespace app {

using namespace engine;

PointerScript& PointerScript::Press(Vec2 at) {
  actions_.push_back({Action::Kind::Press, at, 1});
  return *this;
}

PointerScript& PointerScript::MoveTo(Vec2 to, int frames) {
  actions_.push_back({Action::Kind::Move, to, std::max(1, frames)});
  return *this;
}

PointerScript& PointerScript::Hold(int frames) {
  if (frames > 0) actions_.push_back({Action::Kind::Hold, {}, frames});
  return *this;
}

PointerScript& PointerScript::Release() {
  actions_.push_back({Action::Kind::Release, {}, 1});
  return *this;
}

PointerScript& PointerScript::Type(std::string text) {
  Action a{Action::Kind::Text, {}, 1};
  a.text = std::move(text);
  actions_.push_back(std::move(a));
  return *this;
}

PointerScript& PointerScript::Key(KeyCode key) {
  Action a{Action::Kind::Key, {}, 1};
  a.key = key;
  actions_.push_back(std::move(a));
  return *this;
}

// The press uses the first of the holdFrames frames, hence the minus one: 3 means a press, two
// still frames and the release on the fourth step.
PointerScript& PointerScript::Tap(Vec2 at, int holdFrames) {
  return Press(at).Hold(std::max(0, holdFrames - 1)).Release();
}

PointerScript& PointerScript::Swipe(Vec2 from, Vec2 to, int frames) {
  return Press(from).MoveTo(to, frames).Release();
}

// A lift is due only when the press was already played. busy() does not count it, so Step must run
// once more to send it.
void PointerScript::Clear() {
  actions_.clear();
  liftPending_ = down_;
}

namespace {
void Send(InputState& input, InputEvent::Type type, Vec2 at) {
  InputEvent e;
  e.type = type;
  e.x = at.x;
  e.y = at.y;
  input.Queue(e);
}
}  // namespace

bool PointerScript::Step(InputState& input) {
  // Comes before the queue, so actions added after Clear start with the finger up.
  if (liftPending_) {
    liftPending_ = false;
    down_ = false;
    Send(input, InputEvent::Type::PointerUp, position_);
    return true;
  }
  if (actions_.empty()) return false;
  Action& a = actions_.front();
  switch (a.kind) {
    case Action::Kind::Press:
      position_ = a.to;
      down_ = true;
      Send(input, InputEvent::Type::PointerDown, position_);
      actions_.pop_front();
      break;
    case Action::Kind::Move: {
      // Taken now and not when queued, because the actions before this one decide where the
      // pointer is.
      if (a.done == 0) a.from = position_;
      ++a.done;
      // Going from 0 to 8 in 4 frames gives 2, 4, 6 and 8. MoveTo keeps frames at 1 or more, so
      // this never divides by zero.
      const float t = float(a.done) / float(a.frames);
      position_ = a.from + (a.to - a.from) * t;
      Send(input, InputEvent::Type::PointerMove, position_);
      if (a.done >= a.frames) actions_.pop_front();
      break;
    }
    case Action::Kind::Hold:
      if (++a.done >= a.frames) actions_.pop_front();
      break;
    case Action::Kind::Text: {
      InputEvent e;
      e.type = InputEvent::Type::Text;
      e.text = a.text;
      input.Queue(e);
      actions_.pop_front();
      break;
    }
    case Action::Kind::Key: {
      InputEvent e;
      e.type = InputEvent::Type::KeyDown;
      e.key = a.key;
      input.Queue(e);
      e.type = InputEvent::Type::KeyUp;
      input.Queue(e);
      actions_.pop_front();
      break;
    }
    case Action::Kind::Release:
      down_ = false;
      Send(input, InputEvent::Type::PointerUp, position_);
      actions_.pop_front();
      break;
  }
  return true;
}

}  // namespace app

#pragma once

#include <deque>
#include <string>

#include "engine/input/input.h"
#include "engine/math/math.h"

namespace app {

// Scripted pointer input for the built-in player, played back one action per frame the way a
// finger moves: press, drag, hold still, let go, look a moment. Every action turns into the same
// input events a mouse makes, so the game cannot tell the bot from a person.
class PointerScript {
 public:
  // Puts the finger down at `at`.
  PointerScript& Press(engine::Vec2 at);
  // Drags (or, with the finger up, hovers) in a straight line to `to`, arriving after `frames`
  // frames (at least one).
  PointerScript& MoveTo(engine::Vec2 to, int frames);
  // Keeps the finger where it is, down or up, for `frames` frames.
  PointerScript& Hold(int frames);
  // Lifts the finger where it is.
  PointerScript& Release();
  // Does nothing for `frames` frames (a person looking at the screen).
  PointerScript& Wait(int frames) { return Hold(frames); }

  // Types `text` into the focused field (one text event, as a keyboard's input method sends).
  PointerScript& Type(std::string text);
  // Presses and releases a key.
  PointerScript& Key(engine::KeyCode key);

  // A short press and release on one spot.
  PointerScript& Tap(engine::Vec2 at, int holdFrames = 3);
  // Press at `from`, drag to `to` over `frames` frames, release there.
  PointerScript& Swipe(engine::Vec2 from, engine::Vec2 to, int frames = 8);

  // True while actions are queued.
  bool busy() const { return !actions_.empty(); }
  // Runs this frame's action, queueing its event (if any) into `input`; false when idle.
  bool Step(engine::InputState& input);
  // Drops what is queued; a finger that is down is lifted on the next Step.
  void Clear();

  engine::Vec2 position() const { return position_; }
  bool pressed() const { return down_; }

 private:
  struct Action {
    enum class Kind { Press, Move, Hold, Release, Text, Key } kind;
    engine::Vec2 to{0.0f};
    int frames = 1;
    int done = 0;
    engine::Vec2 from{0.0f};
    std::string text{};
    engine::KeyCode key = engine::KeyCode::None;
  };
  std::deque<Action> actions_;
  engine::Vec2 position_{0.0f};
  bool down_ = false;
  bool liftPending_ = false;
};

}  // namespace app

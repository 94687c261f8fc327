#pragma once

#include <random>

#include "engine/core/engine.h"
#include "engine/math/math.h"

namespace app {

// The built-in player: plays the real game scene with real input events, the way a person would
// with a mouse. It looks at what the game shows (the active step) and answers it.
class AutoplayDriver {
 public:
  AutoplayDriver(engine::Engine& engine, unsigned seed);

  // Called once before every frame; queues this frame's input.
  void BeforeFrame();

 private:
  void Tap(engine::Vec2 position);

  engine::Engine& engine_;
  std::mt19937 rng_;
  int waitFrames_ = 30;
  int releaseIn_ = -1;
  engine::Vec2 pressedAt_{0.0f};
};

}  // namespace app

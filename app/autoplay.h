#pragma once

#include <random>

#include "engine/core/engine.h"
#include "engine/math/math.h"

namespace game {
class Step;
}
namespace publisher {
class LocalServices;
}

namespace app {

// The built-in player: plays the real game scene with real input events, the way a person would
// with a mouse. It looks at what the game shows (the active step) and answers it.
class AutoplayDriver {
 public:
  // With `services`, the bot also answers the consent dialog and closes advertisements.
  AutoplayDriver(engine::Engine& engine, unsigned seed, publisher::LocalServices* services = nullptr);

  // Called once before every frame; queues this frame's input.
  void BeforeFrame();

 private:
  void Tap(engine::Vec2 position);
  void Swipe(engine::Vec2 from, engine::Vec2 to);
  // The thrift shop's Day button, browsing the rack and the pick; true when `step` is one of
  // the shop's steps.
  bool PlayThriftShop(game::Step* step);
  // Taps a button of the publisher's screens when one asks for it; true when it did.
  bool AnswerPublisher();
  // Closes the character choice when it is open, sometimes after picking another character.
  bool AnswerCharacterChoice();

  engine::Engine& engine_;
  publisher::LocalServices* services_ = nullptr;
  std::mt19937 rng_;
  int waitFrames_ = 30;
  bool choseCharacter_ = false;
  int swipesThisPick_ = 0;
  int swipeFrame_ = -1;
  engine::Vec2 swipeFrom_{0.0f}, swipeTo_{0.0f};
  int releaseIn_ = -1;
  engine::Vec2 pressedAt_{0.0f};
};

}  // namespace app

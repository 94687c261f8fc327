#pragma once

// Whole-scene tests that let the autoplay bot play the real game: the thrift shop is tapped
// through as a player does (the bot leaves it alone) and the publisher's answers come at once.

#include <functional>

#include "app/autoplay.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/thrift_shop_player.h"

namespace hemloft::testing {

class BotPlayedSceneFixture : public GameSceneFixture {
 protected:
  explicit BotPlayedSceneFixture(unsigned seed) : bot(runner.engine(), seed) {}

  // Plays frame by frame until `done` holds after a frame; false when maxFrames run out first.
  bool PlayUntil(const std::function<bool()>& done, int maxFrames = 6000) {
    for (int i = 0; i < maxFrames; ++i) {
      services.DeliverAll();
      if (!PlayThriftShop(runner)) bot.BeforeFrame();
      runner.Step();
      if (done()) return true;
    }
    return false;
  }

  app::AutoplayDriver bot;
};

}  // namespace hemloft::testing

// The bot at a level's intro and at the steps that only wait for a tap.

#include "app/autoplay.h"
#include "engine/core/screen.h"
#include "game/flow/tap_steps.h"
#include "game/thriftshop/intro.h"

namespace app {

using namespace engine;

namespace {

class TapStepPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    auto* intro = dynamic_cast<game::Intro*>(step);
    if (intro && !intro->canClick) {
      ctx.waitFrames = 5;  // the Day button is not offered yet
      return true;
    }
    if (!intro && !dynamic_cast<game::TapStep*>(step)) return false;
    // Somewhere in the middle of the picture, away from the header and the bottom bar.
    const float dx = ctx.Between(-0.15f, 0.15f), dy = ctx.Between(-0.15f, 0.15f);
    ctx.pointer.Tap({Screen::width * (0.5f + dx), Screen::height * (0.45f + dy)}).Wait(ctx.Between(20, 45));
    return true;
  }
};

}  // namespace

std::unique_ptr<StepPlayer> MakeTapStepPlayer() { return std::make_unique<TapStepPlayer>(); }

}  // namespace app

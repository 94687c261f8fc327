#pragma once

#include <memory>
#include <random>
#include <vector>

#include "app/pointer_script.h"
#include "app/step_player.h"
#include "engine/core/engine.h"

namespace publisher {
class LocalServices;
}

namespace app {

// The built-in player: plays the real game scene with real input events, the way a person would
// with a mouse. It looks at what the game shows (the active step or screen) and hands the frame
// to the player that knows it.
class AutoplayDriver {
 public:
  // With `services`, the bot also answers the consent dialog and closes advertisements.
  AutoplayDriver(engine::Engine& engine, unsigned seed, publisher::LocalServices* services = nullptr,
                 AutoplayStyle style = AutoplayStyle::Default);
  ~AutoplayDriver();

  // Called once before every frame; queues this frame's input.
  void BeforeFrame();

 private:
  engine::Engine& engine_;
  publisher::LocalServices* services_ = nullptr;
  AutoplayStyle style_;
  std::mt19937 rng_;
  PointerScript pointer_;
  int waitFrames_ = 30;
  int sideTripDay_ = -1;
  // Asked in order; the publisher's screens and open panels come before the steps under them.
  std::vector<std::unique_ptr<StepPlayer>> players_;
};

// The players the driver asks, in order (each defined beside the screens or steps it plays).
std::unique_ptr<StepPlayer> MakePublisherPlayer();
std::unique_ptr<StepPlayer> MakeCharacterChoicePlayer();
std::unique_ptr<StepPlayer> MakeThriftShopPlayer();
// The steamer, the smoothing iron and the decoration choice.
std::unique_ptr<StepPlayer> MakeToolStepPlayer();
// The spray gun, the recolouring by parts, the roller and the paint-over step.
std::unique_ptr<StepPlayer> MakePaintStepPlayer();
// The hands-on steps: hold-to-cut, line cuts and resize gauges.
std::unique_ptr<StepPlayer> MakeCutPlayer();
std::unique_ptr<StepPlayer> MakeLineCutPlayer();
std::unique_ptr<StepPlayer> MakeResizePlayer();
// The room opened from the thrift shop before some days, and its upgrades.
std::unique_ptr<StepPlayer> MakeRoomPlayer();
// The shop opened from the thrift shop on some days: tabs, try-ons and a purchase or two.
std::unique_ptr<StepPlayer> MakeShopPlayer();
// Closes the notice that no video was ready, wherever an offer raised it.
std::unique_ptr<StepPlayer> MakeNoAdsPlayer();
// The styling sub-steps: turning the model, options (free, priced, rewarded) and finishing.
std::unique_ptr<StepPlayer> MakeStylingPlayer();
// The feed between days, the photo shoot and the recap.
std::unique_ptr<StepPlayer> MakeFeedPlayer();
std::unique_ptr<StepPlayer> MakePhotoPlayer();
std::unique_ptr<StepPlayer> MakeRecapPlayer();
// The level's intro, where the customer shows what she wants.
std::unique_ptr<StepPlayer> MakeLevelIntroPlayer();

}  // namespace app

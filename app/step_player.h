#pragma once

#include <functional>
#include <optional>
#include <random>

#include "app/autoplay_style.h"
#include "app/pointer_script.h"
#include "engine/core/engine.h"

namespace engine {
class Selectable;
}
namespace game {
class Step;
}
namespace publisher {
class LocalServices;
}

namespace app {

// What a player of one kind of step or screen is handed each frame it is asked.
struct AutoplayContext {
  engine::Engine& engine;
  PointerScript& pointer;
  std::mt19937& rng;
  publisher::LocalServices* services = nullptr;
  // Frames the bot idles before it is asked again (a person looking at the screen).
  int waitFrames = 0;
  // The day (level count) a side trip from the thrift screen (the room, the shop) was made on.
  int* sideTripDay = nullptr;
  AutoplayStyle style = AutoplayStyle::Default;

  // The person style plays: only what is drawn, at a hand's pace.
  bool person() const { return style == AutoplayStyle::Person; }
  // Where a finger lands when aiming at `centre`: a few pixels off for a person, exact otherwise.
  engine::Vec2 Aim(engine::Vec2 centre);
  // Where to press a button: its visible centre (aimed), when it is shown, pressable and not
  // hidden behind a fully transparent group; nullopt otherwise.
  std::optional<engine::Vec2> PressOn(engine::Selectable* button);
  // Frames a move from `from` to `to` takes: a hand's speed for a person (about 0.9 screen
  // widths a second, at least a few frames), a quick fixed glide otherwise.
  int HandFrames(engine::Vec2 from, engine::Vec2 to);
  // Taps a choice at `at`, tap only. A person now and then taps a wrong spot near it first, looks,
  // and moves over at a hand's pace. A spot on a pressable widget is never tapped as a miss (a
  // big button reaches past it, and the miss would press it); `takes` names other spots where a
  // tap would itself choose something (a garment on the rack).
  void TapChoice(engine::Vec2 at, const std::function<bool(engine::Vec2)>& takes = {});

  bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  float Between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
};

// One side trip from the thrift screen per day: true for the first player to ask on a day.
bool ClaimSideTrip(AutoplayContext& ctx);

// The centre of a button on screen, when it can be pressed now.
std::optional<engine::Vec2> PressablePoint(engine::Selectable* button);

// The bot's knowledge of one kind of step or screen. The driver asks its players in order,
// once per frame while no scripted input is playing; the first that answers wins the frame.
class StepPlayer {
 public:
  virtual ~StepPlayer() = default;
  // Answers the screen or `step` (the level's or the thrift shop's active step, or null) when
  // it is this player's kind: queues input on `ctx.pointer` or sets `ctx.waitFrames`, and
  // returns true. False leaves the frame to the next player.
  virtual bool Play(game::Step* step, AutoplayContext& ctx) = 0;
};

}  // namespace app

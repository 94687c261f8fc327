/*
 * Turns what the game shows into queued pointer input, one decision at a time. BeforeFrame first
 * lets the pointer script run out, then counts down the wait, and then asks the players in order
 * until one returns true. PressablePoint and ClaimSideTrip are the helpers players share to find a
 * tap position and to limit outings.
 */
#include "app/autoplay.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/flow/game_manager.h"
#include "game/flow/steps_manager.h"

namespace app {

using namespace engine;

std::optional<Vec2> PressablePoint(Selectable* button) {
  if (!button || !button->isActiveAndEnabled() || !button->interactable) return std::nullopt;
  auto* rect = dynamic_cast<RectTransform*>(&button->transform());
  if (!rect) return std::nullopt;
  // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 40) and (300,
  // 80) give (200, 60).
  auto c = rect->GetWorldCorners();
  return Vec2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
}

// Grants one outing per levelCount value. The day is marked as used at once, so a caller should
// make its other choices first; a claim is not handed back if the outing then fails.
bool ClaimSideTrip(AutoplayContext& ctx) {
  game::GameManager* gm = game::GameManager::instance.get();
  if (!gm || !ctx.sideTripDay || *ctx.sideTripDay == gm->levelCount) return false;
  *ctx.sideTripDay = gm->levelCount;
  return true;
}

AutoplayDriver::AutoplayDriver(Engine& engine, unsigned seed, publisher::LocalServices* services)
    : engine_(engine), services_(services), rng_(seed) {
  players_.push_back(MakePublisherPlayer());
  players_.push_back(MakeNoAdsPlayer());
  players_.push_back(MakeCharacterChoicePlayer());
  players_.push_back(MakeFeedPlayer());
  players_.push_back(MakeRoomPlayer());
  players_.push_back(MakeShopPlayer());
  players_.push_back(MakeThriftShopPlayer());
  players_.push_back(MakeToolStepPlayer());
  players_.push_back(MakePaintStepPlayer());
  players_.push_back(MakeCutPlayer());
  players_.push_back(MakeLineCutPlayer());
  players_.push_back(MakeResizePlayer());
  players_.push_back(MakeStylingPlayer());
  players_.push_back(MakePhotoPlayer());
  players_.push_back(MakeRecapPlayer());
  players_.push_back(MakeLevelIntroPlayer());
}

AutoplayDriver::~AutoplayDriver() = default;

void AutoplayDriver::BeforeFrame() {
  // A running script holds back the countdown too, so a player's waitFrames starts only after its
  // queued gestures have ended.
  if (pointer_.Step(engine_.input())) return;
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  game::StepsManager* steps = game::StepsManager::instance.get();
  game::Step* step = steps ? steps->GetCurrentStep() : nullptr;
  AutoplayContext ctx{engine_, pointer_, rng_, services_};
  ctx.sideTripDay = &sideTripDay_;
  for (auto& player : players_)
    if (player->Play(step, ctx)) break;
  // Nothing to answer yet: look again in a moment.
  waitFrames_ = ctx.waitFrames > 0 || pointer_.busy() ? ctx.waitFrames : 10;
}

}  // namespace app

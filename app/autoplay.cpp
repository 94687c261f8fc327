#include "app/autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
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

Vec2 AutoplayContext::Aim(Vec2 centre) {
  if (!person()) return centre;
  // A fingertip lands within a few pixels of where the eye aimed, more on a bigger screen.
  const float spread = std::max(2.0f, float(Screen::width) / 540.0f * 5.0f);
  return centre + Vec2(Between(-spread, spread), Between(-spread, spread));
}

std::optional<Vec2> AutoplayContext::PressOn(Selectable* button) {
  std::optional<Vec2> centre = PressablePoint(button);
  if (!centre) return std::nullopt;
  if (!person()) return centre;
  // A person presses only what is drawn: on screen, not faded out and not covered by another
  // widget at that spot.
  const CanvasGroup::Combined group = CanvasGroup::Effective(button->gameObject());
  if (group.alpha < 0.05f || !group.interactable) return std::nullopt;
  if (centre->x < 0 || centre->y < 0 || centre->x > float(Screen::width) || centre->y > float(Screen::height))
    return std::nullopt;
  const Vec2 at = Aim(*centre);
  const std::vector<RaycastResult> hits = EventSystem::RaycastAll(at);
  if (!hits.empty() && hits.front().gameObject.get() &&
      !hits.front().gameObject.get()->transform().IsChildOf(button->transform()))
    return std::nullopt;
  return at;
}

int AutoplayContext::HandFrames(Vec2 from, Vec2 to) {
  if (!person()) return 8;
  const float width = std::max(1.0f, float(Screen::width));
  const float seconds = glm::length(to - from) / (0.9f * width);
  return std::max(6, int(std::ceil(seconds * 60.0f)) + Between(0, 6));
}

namespace {
// A tap at `at` would press a widget: the topmost UI graphic there belongs to a pressable one.
bool PressesWidget(Vec2 at) {
  const std::vector<RaycastResult> hits = EventSystem::RaycastAll(at);
  GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
  Selectable* widget = top ? top->GetComponentInParent<Selectable>() : nullptr;
  return widget && widget->isActiveAndEnabled() && widget->interactable;
}
}  // namespace

void AutoplayContext::TapChoice(Vec2 at, const std::function<bool(Vec2)>& takes) {
  if (person() && Chance(0.12)) {
    // A near miss: a tap beside the choice, a look, then the right spot. A spot on a widget (the
    // same big button, or its neighbour) is no miss but a press, so none is made there.
    const float off = float(Screen::width) * 0.08f;
    const Vec2 wrong = at + Vec2(Between(-off, off), Between(-off, off));
    if (!PressesWidget(wrong) && (!takes || !takes(wrong)))
      pointer.MoveTo(wrong, HandFrames(pointer.position(), wrong)).Tap(wrong, Between(3, 6)).Wait(Between(20, 40));
  }
  if (person()) pointer.MoveTo(at, HandFrames(pointer.position(), at)).Wait(Between(2, 8));
  pointer.Tap(at, person() ? Between(3, 7) : 3);
}

// Grants one outing per levelCount value. The day is marked as used at once, so a caller should
// make its other choices first; a claim is not handed back if the outing then fails.
bool ClaimSideTrip(AutoplayContext& ctx) {
  game::GameManager* gm = game::GameManager::instance.get();
  if (!gm || !ctx.sideTripDay || *ctx.sideTripDay == gm->levelCount) return false;
  *ctx.sideTripDay = gm->levelCount;
  return true;
}

AutoplayDriver::AutoplayDriver(Engine& engine, unsigned seed, publisher::LocalServices* services,
                               AutoplayStyle style)
    : engine_(engine), services_(services), style_(style), rng_(seed) {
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
  if (pointer_.Step(engine_.input())) return;
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  game::StepsManager* steps = game::StepsManager::instance.get();
  game::Step* step = steps ? steps->GetCurrentStep() : nullptr;
  AutoplayContext ctx{engine_, pointer_, rng_, services_};
  ctx.sideTripDay = &sideTripDay_;
  ctx.style = style_;
  for (auto& player : players_)
    if (player->Play(step, ctx)) break;
  // Nothing to answer yet: look again in a moment.
  waitFrames_ = ctx.waitFrames > 0 || pointer_.busy() ? ctx.waitFrames : 10;
}

}  // namespace app

#include "app/autoplay.h"

#include <optional>

#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/storage/prefs.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "publisher/local/local_services.h"
#include "engine/input/input.h"
#include "game/flow/steps_manager.h"
#include "game/flow/tap_steps.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/thriftshop/clothe_selection.h"
#include "game/thriftshop/detect_clothes_reference.h"
#include "game/thriftshop/intro.h"
#include "game/thriftshop/new_intro.h"
#include "game/thriftshop/wheel_rotation_script.h"

namespace app {

using namespace engine;

AutoplayDriver::AutoplayDriver(Engine& engine, unsigned seed, publisher::LocalServices* services)
    : engine_(engine), services_(services), rng_(seed) {}

namespace {
// The centre of a button on screen, when it can be pressed now.
std::optional<Vec2> PressablePoint(Selectable* button) {
  if (!button || !button->isActiveAndEnabled() || !button->interactable) return std::nullopt;
  auto* rect = dynamic_cast<RectTransform*>(&button->transform());
  if (!rect) return std::nullopt;
  auto c = rect->GetWorldCorners();
  return Vec2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
}
}  // namespace

bool AutoplayDriver::AnswerPublisher() {
  if (!services_) return false;
  if (services_->consentDialog()) {
    if (auto p = PressablePoint(services_->consentButton(publisher::ConsentDialog::Option::Accept))) {
      Tap(*p);
      return true;
    }
  }
  if (services_->adShowing()) {
    // Watch it through: a rewarded ad pays only when closed after its countdown.
    if (services_->adFinished())
      if (auto p = PressablePoint(services_->adCloseButton())) Tap(*p);
    return true;
  }
  return false;
}

bool AutoplayDriver::AnswerCharacterChoice() {
  game::GameManager* gm = game::GameManager::instance.get();
  GameObject* panel = gm ? gm->avatarPanel.get() : nullptr;
  if (!panel || !panel->activeInHierarchy()) {
    choseCharacter_ = false;
    return false;
  }
  // Now and then a new player tries another free character before closing the choice.
  if (!choseCharacter_) {
    choseCharacter_ = true;
    if (std::bernoulli_distribution(0.4)(rng_) && gm->character) {
      const int current = Prefs::GetInt(game::keys::Icon, 0);
      const int pick = (current + 1 + std::uniform_int_distribution<int>(0, 2)(rng_)) % 4;
      Transform& toggles = gm->character->transform();
      if (pick < toggles.childCount())
        if (auto p = PressablePoint(toggles.GetChild(pick).GetComponent<Toggle>())) {
          Tap(*p);
          return true;
        }
    }
  }
  if (!gm->isFinishChanging) return true;  // the change is still under way
  for (Button* b : panel->GetComponentsInChildren<Button>())
    if (b->gameObject().name == "Close")
      if (auto p = PressablePoint(b)) {
        Tap(*p);
        return true;
      }
  return true;
}

bool AutoplayDriver::PlayThriftShop(game::Step* step) {
  if (auto* intro = dynamic_cast<game::NewIntro*>(step)) {
    if (GameObject* day = intro->nextButton.get(); day && intro->canClick)
      if (auto p = PressablePoint(day->GetComponent<Button>())) {
        Tap(*p);
        return true;
      }
    waitFrames_ = 5;
    return true;
  }
  auto* pick = dynamic_cast<game::ClotheSelection*>(step);
  if (!pick) return false;
  game::WheelRotationScript* wheel = pick->WheelRotationScript_.get();
  if (!wheel || !pick->canTap || pick->committed() || pick->waitingForAd() || wheel->rotating) {
    waitFrames_ = 5;
    return true;
  }
  const int front = wheel->clothesCountIndex;
  if (front < 0 || front >= int(wheel->Colliders.size()) || !wheel->Colliders[size_t(front)]) return true;
  Collider& collider = *wheel->Colliders[size_t(front)];
  // Browse the rack a little first; a VIP garment is taken only now and then, since it costs
  // a rewarded ad.
  auto* garment = collider.GetComponentInParent<game::DetectClothesReference>();
  const bool vip = garment && garment->isVIP;
  const bool browse = swipesThisPick_ < 3 && std::bernoulli_distribution(vip ? 0.6 : 0.35)(rng_);
  Camera* camera = Camera::main();
  if (!camera) return true;
  if (browse) {
    ++swipesThisPick_;
    const bool left = std::bernoulli_distribution(0.5)(rng_);
    const float y = Screen::height * 0.55f;
    Swipe({Screen::width * (left ? 0.72f : 0.28f), y}, {Screen::width * (left ? 0.28f : 0.72f), y});
    return true;
  }
  swipesThisPick_ = 0;
  const Vec3 p = camera->WorldToScreenPoint(collider.bounds().center);
  Tap({p.x, p.y});
  return true;
}

void AutoplayDriver::Swipe(Vec2 from, Vec2 to) {
  InputEvent e;
  e.type = InputEvent::Type::PointerDown;
  e.x = from.x;
  e.y = from.y;
  engine_.input().Queue(e);
  swipeFrom_ = from;
  swipeTo_ = to;
  swipeFrame_ = 0;
}

void AutoplayDriver::Tap(Vec2 p) {
  InputEvent e;
  e.type = InputEvent::Type::PointerDown;
  e.x = p.x;
  e.y = p.y;
  engine_.input().Queue(e);
  pressedAt_ = p;
  releaseIn_ = 3;
}

void AutoplayDriver::BeforeFrame() {
  if (swipeFrame_ >= 0) {
    // A drag over a few frames, then the release where it ended.
    constexpr int kFrames = 8;
    ++swipeFrame_;
    const float t = std::min(1.0f, float(swipeFrame_) / kFrames);
    InputEvent e;
    e.type = swipeFrame_ > kFrames ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove;
    e.x = swipeFrom_.x + (swipeTo_.x - swipeFrom_.x) * t;
    e.y = swipeFrom_.y + (swipeTo_.y - swipeFrom_.y) * t;
    engine_.input().Queue(e);
    if (swipeFrame_ > kFrames) {
      swipeFrame_ = -1;
      waitFrames_ = std::uniform_int_distribution<int>(40, 70)(rng_);
    }
    return;
  }
  if (releaseIn_ > 0 && --releaseIn_ == 0) {
    InputEvent e;
    e.type = InputEvent::Type::PointerUp;
    e.x = pressedAt_.x;
    e.y = pressedAt_.y;
    engine_.input().Queue(e);
    releaseIn_ = -1;
    // A person looks at the screen a moment before the next tap.
    waitFrames_ = std::uniform_int_distribution<int>(20, 45)(rng_);
    return;
  }
  if (releaseIn_ > 0) return;
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (AnswerPublisher()) return;
  if (AnswerCharacterChoice()) return;
  game::StepsManager* steps = game::StepsManager::instance.get();
  game::Step* step = steps ? steps->GetCurrentStep() : nullptr;
  if (PlayThriftShop(step)) return;
  auto* intro = dynamic_cast<game::Intro*>(step);
  if (intro && !intro->canClick) {
    waitFrames_ = 5;  // the Day button is not offered yet
  } else if (intro || dynamic_cast<game::TapStep*>(step)) {
    // Somewhere in the middle of the picture, away from the header and the bottom bar.
    std::uniform_real_distribution<float> jitter(-0.15f, 0.15f);
    Tap({Screen::width * (0.5f + jitter(rng_)), Screen::height * (0.45f + jitter(rng_))});
  } else {
    waitFrames_ = 10;
  }
}

}  // namespace app

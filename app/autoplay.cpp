#include "app/autoplay.h"

#include <optional>

#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "publisher/local/local_services.h"
#include "engine/input/input.h"
#include "game/flow/steps_manager.h"
#include "game/flow/tap_steps.h"
#include "game/thriftshop/intro.h"

namespace app {

using namespace engine;

AutoplayDriver::AutoplayDriver(Engine& engine, unsigned seed, publisher::LocalServices* services)
    : engine_(engine), services_(services), rng_(seed) {}

namespace {
// The centre of a button on screen, when it can be pressed now.
std::optional<Vec2> PressablePoint(Button* button) {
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
    // Watch it through: the close button only counts once it is offered.
    if (auto p = PressablePoint(services_->adCloseButton())) Tap(*p);
    return true;
  }
  return false;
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
  game::StepsManager* steps = game::StepsManager::instance.get();
  game::Step* step = steps ? steps->GetCurrentStep() : nullptr;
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

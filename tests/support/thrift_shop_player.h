#pragma once

// Plays the thrift shop the way a player does, with pointer input: the Day button once it is
// offered, then a tap on the garment in front once taps count. For whole-day tests, beside the
// autoplay bot (which leaves the shop alone).

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/steps_manager.h"
#include "game/thriftshop/clothe_selection.h"
#include "game/thriftshop/new_intro.h"
#include "game/thriftshop/wheel_rotation_script.h"

namespace hemloft::testing {

inline engine::Vec2 ScreenCentreOf(engine::GameObject& uiObject) {
  auto c = dynamic_cast<engine::RectTransform&>(uiObject.transform()).GetWorldCorners();
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

inline engine::Vec2 FrontGarmentOnScreen(const game::WheelRotationScript& wheel) {
  const engine::Collider& front = *wheel.Colliders[size_t(wheel.clothesCountIndex)];
  const engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(front.bounds().center);
  return {p.x, p.y};
}

// True while a thrift-shop step is up (the caller's bot should wait); taps when there is
// something to tap.
inline bool PlayThriftShop(engine::HeadlessRunner& runner) {
  game::StepsManager* steps = game::StepsManager::instance.get();
  game::Step* step = steps ? steps->GetCurrentStep() : nullptr;
  if (auto* intro = dynamic_cast<game::NewIntro*>(step)) {
    if (engine::GameObject* day = intro->nextButton.get(); day && intro->canClick) runner.Tap(ScreenCentreOf(*day));
    return true;
  }
  if (auto* pick = dynamic_cast<game::ClotheSelection*>(step)) {
    auto* wheel = pick->WheelRotationScript_.get();
    if (pick->canTap && !pick->committed() && !pick->waitingForAd() && wheel && !wheel->rotating)
      runner.Tap(FrontGarmentOnScreen(*wheel));
    return true;
  }
  return false;
}

}  // namespace hemloft::testing

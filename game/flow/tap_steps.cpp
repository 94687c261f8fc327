#include "game/flow/tap_steps.h"

#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "game/character/change_outfit.h"
#include "game/flow/game_manager.h"
#include "game/flow/steps_manager.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"

namespace game {

using namespace engine;

void TapStep::OnStepStart() {
  Step::OnStepStart();
  active_ = true;
  tapped_ = false;
  pressed_ = false;
  sinceStart_ = 0.0f;
}

void TapStep::Update() {
  if (!active_ || tapped_) return;
  sinceStart_ += Time::unscaledDeltaTime;
  if (sinceStart_ < tapGuardSeconds) return;
  if (Input::GetMouseButtonDown(0) && !EventSystem::IsPointerOverGameObject()) pressed_ = true;
  if (pressed_ && Input::GetMouseButtonUp(0)) {
    tapped_ = true;
    active_ = false;
    // Every confirm is heard and felt.
    if (auto* sound = SoundManager::instance.get()) sound->TriggerSound(0);
    if (auto* haptics = HapticManager::instance.get()) haptics->LightHaptic();
    OnTap();
  }
}

void TapToAdvanceStep::OnTap() {
  if (auto* steps = StepsManager::instance.get()) steps->NextStep();
}

void TapToPickGarmentStep::OnTap() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || gm->fleaMarket.empty()) return;
  const FleaMarket& rack = gm->fleaMarket.front();
  const int level = rackSlot == 2 ? rack.levelNumber2 : rackSlot == 3 ? rack.levelNumber3 : rack.levelNumber1;
  gm->isVIP = false;
  gm->moveLevels(rackSlot);
  if (gm->transform().childCount() > 0) Destroy(gm->transform().GetChild(0).gameObject());
  gm->spawnLevel(level);
}

void TapToStartLevelStep::OnStepStart() {
  TapStep::OnStepStart();
  if (auto* outfit = ChangeOutfit::instance.get()) outfit->initialClothes();
}

void TapToStartLevelStep::OnTap() {
  if (auto* outfit = ChangeOutfit::instance.get()) outfit->changeClothes();
  if (auto* gm = GameManager::instance.get()) gm->StartGame(false);
}

void TapToFinishDayStep::OnTap() {
  if (auto* gm = GameManager::instance.get()) gm->NextLevel();
}

}  // namespace game

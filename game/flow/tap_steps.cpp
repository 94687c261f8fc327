/*
 * Turns one press and release into a single OnTap per start: OnStepStart arms the step, Update
 * follows the pointer, and the subclass decides where the tap leads.
 */
#include "game/flow/tap_steps.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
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
  // Unscaled, so the guard still runs out while the game's time is stopped.
  sinceStart_ += Time::unscaledDeltaTime;
  if (sinceStart_ < tapGuardSeconds) return;
  // Only the press is tested against the UI. One made during the guard is never recorded, so its
  // later release does nothing.
  if (Input::GetMouseButtonDown(0) && !EventSystem::IsPointerOverGameObject()) pressed_ = true;
  if (pressed_ && Input::GetMouseButtonUp(0)) {
    tapped_ = true;
    // Disarmed before OnTap, which may move the level on.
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

void TapToFinishDayStep::OnTap() {
  // The day's pay, until the recap pays by the verdicts.
  if (auto* upgrades = UpgradeManager::instance.get())
    if (auto* level = LevelManager::instance.get()) upgrades->Earn(level->coinsAfterWinning);
  // Comes after the pay, which is read from the level still current.
  if (auto* gm = GameManager::instance.get()) gm->NextLevel();
}

}  // namespace game

#include "game/services/haptic_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/haptics/haptics_service.h"
#include "engine/storage/prefs.h"
#include "game/flow/saved_keys.h"

namespace game {

using namespace engine;

void HapticManager::Awake() {
  instance = this;
  // At creation, so the vibration switch of the same scene shows the saved state whichever of
  // the two starts first.
  isBlocked = Prefs::GetInt(keys::hapticBlocked) == 1;
}

void HapticManager::ToggleHaptic() {
  isBlocked = !isBlocked;
  // A held repeat would otherwise outlive the block: the tool's release calls the stop while
  // blocked, which does nothing, and the phone would buzz on once vibration is back on.
  if (isBlocked) StopAllCoroutines();
  Log(std::string("HAPTIC BLOCKED : ") + (isBlocked ? "True" : "False"));
  Prefs::SetInt(keys::hapticBlocked, isBlocked ? 1 : 0);
}

void HapticManager::Vibrate(HapticType type) {
  if (isBlocked) return;
  if (Engine* e = Engine::Current()) HapticsService(*e).Vibrate(type);
}

void HapticManager::ButtonHaptic() { Vibrate(buttonHaptic); }
void HapticManager::LightHaptic() { Vibrate(HapticType::LightImpact); }
void HapticManager::HeavyHaptic() { Vibrate(HapticType::HeavyImpact); }

Routine HapticManager::Repeat() {
  for (;;) {
    Vibrate(continousHapticType);
    co_await WaitForSeconds{continousHapticInterval};
  }
}

void HapticManager::StartContinousHaptic() {
  if (isBlocked) return;
  StartCoroutine(Repeat());
}

void HapticManager::StopContinousHaptic() {
  if (isBlocked) return;
  StopAllCoroutines();
}

}  // namespace game

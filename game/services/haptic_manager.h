#pragma once

#include "engine/core/component.h"
#include "engine/haptics/haptic_type.h"

namespace game {

// Vibrations of a few fixed kinds, a repeating one while a tool is held, and the saved
// vibration-off setting. One per scene.
class HapticManager : public engine::Component {
 public:
  static inline engine::Ref<HapticManager> instance;

  engine::HapticType buttonHaptic = engine::HapticType::Selection;
  engine::HapticType continousHapticType = engine::HapticType::SoftImpact;
  float continousHapticInterval = 0.12f;
  bool isBlocked = false;

  // Flips and saves the vibration-off setting; switching it on also ends a held repeat.
  void ToggleHaptic();
  void ButtonHaptic();
  void LightHaptic();
  void HeavyHaptic();
  void StartContinousHaptic();
  void StopContinousHaptic();

 protected:
  void Awake() override;

 private:
  void Vibrate(engine::HapticType type);
  engine::Routine Repeat();
};

}  // namespace game

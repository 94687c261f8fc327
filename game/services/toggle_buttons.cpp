/*
 * Keeps two settings switches in step with their managers. Each switch reads its manager's flag
 * through the static instance to choose a sprite, and a click flips the flag through the manager,
 * which also saves it. Without a manager the switch draws the not-muted sprite and a click changes
 * no setting.
 */
#include "game/services/toggle_buttons.h"

#include "engine/core/game_object.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "game/flow/saved_keys.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"

namespace game {

using namespace engine;

void ToggleMuteButton::Show(bool mutedLook) {
  if (auto* image = GetComponent<UIImage>()) image->sprite = mutedLook ? sprite_Muted : sprite_NotMuted;
}

void ToggleMuteButton::Start() {
  SoundManager* sound = SoundManager::instance.get();
  Show(sound && sound->muted);
}

void ToggleMuteButton::MuteUnmute() {
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return;
  // Drawn before the flip, hence the negation: with muted false this shows the muted sprite, and
  // the next call makes muted true.
  Show(!sound->muted);
  sound->ToggleMusicMuted();
}

void ToggleHapticButton::Show(bool blockedLook) {
  if (auto* image = GetComponent<UIImage>()) image->sprite = blockedLook ? sprite_Muted : sprite_NotMuted;
}

void ToggleHapticButton::UpdateSprite() {
  HapticManager* haptics = HapticManager::instance.get();
  Show(haptics && haptics->isBlocked);
}

void ToggleHapticButton::UpdateHaptic() {
  HapticManager* haptics = HapticManager::instance.get();
  if (!haptics) return;
  Show(!haptics->isBlocked);
  haptics->ToggleHaptic();
}

void ToggleHapticButton::Setup() {
  UpdateSprite();
  // Brings the manager in line with the saved setting. Toggling whenever the saved value says
  // "off" would switch vibration back on for a manager that already read it, and save that.
  if (HapticManager* haptics = HapticManager::instance.get())
    if (haptics->isBlocked != (Prefs::GetInt(keys::hapticBlocked) == 1)) haptics->ToggleHaptic();
  // Drawn again because the toggle above may have changed the flag.
  UpdateSprite();
  if (auto* button = GetComponent<Button>())
    click_ = button->onClick.Subscribe([this] {
      // Here the flip comes first, so UpdateSprite reads the new flag and needs no negation.
      if (HapticManager* haptics = HapticManager::instance.get()) haptics->ToggleHaptic();
      UpdateSprite();
    });
}

}  // namespace game

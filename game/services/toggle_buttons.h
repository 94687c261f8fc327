#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/sprite.h"

namespace game {

// The settings screen's sound switch: its image shows whether sound is on.
class ToggleMuteButton : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> sprite_NotMuted, sprite_Muted;

  // Shows the state it is about to enter, then flips the sound manager's setting.
  void MuteUnmute();

 protected:
  void Start() override;

 private:
  void Show(bool mutedLook);
};

// The settings screen's vibration switch.
class ToggleHapticButton : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> sprite_NotMuted, sprite_Muted;

  void UpdateHaptic();
  // Shows the sprite of the current state.
  void UpdateSprite();
  // Refreshes, brings the manager in line with the saved setting, refreshes again and binds the
  // button's click to toggling. Nothing calls it: the settings screen binds UpdateHaptic.
  void Setup();

 protected:
  void Start() override { UpdateSprite(); }

 private:
  void Show(bool blockedLook);
  engine::Subscription click_;
};

}  // namespace game

#include "game/flow/start_button.h"

#include "engine/core/log.h"
#include "game/flow/game_manager.h"
#include "game/services/haptic_manager.h"
#include "publisher/services.h"

namespace game {

using namespace engine;

void StartButton::StartGame() {
  if (waiting_) return;
  waiting_ = true;
  Ref<StartButton> self(this);
  publisher::Services::Get().ShowInterstitial("levelStart", [self] {
    // The callback may arrive after the menu was torn down; nothing is left to start then.
    StartButton* button = self.get();
    if (!button) return;
    button->waiting_ = false;
    if (HapticManager* haptics = HapticManager::instance.get()) haptics->LightHaptic();
    if (GameManager* gm = GameManager::instance.get())
      gm->StartGame(false);
    else
      Log("StartButton: no game manager to start");
  });
}

}  // namespace game

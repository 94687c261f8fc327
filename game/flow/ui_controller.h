#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace game {

// The game UI's switches: whether the current content's step canvas shows, the pause and
// settings buttons, and the pause while the window is in the background.
//
// Focus lives here rather than in a component of its own because this is the one place that
// knows whether the player paused: a game paused from the menu stays paused when the window
// comes back, and a pause someone else made (an ad on screen) is left alone either way.
class UIController : public engine::Component {
 public:
  static inline engine::Ref<UIController> instance;

  // The game manager's object (unset: the game manager's, once there is one); its first child
  // is the current content.
  engine::Ref<engine::GameObject> Game;
  // Hides the content's "CanvasStep" (and its first child) while another screen is up.
  bool Off = false;
  // Real seconds OpenSetting waits before pausing, so the panel finishes opening.
  float settingPauseDelay = 0.39f;

  void OffCanvasStep() { Off = true; }
  void OnCanvasStep() { Off = false; }
  void DoHaptic();
  void PauseGame();
  void ResumeGame();
  void OpenSetting();

  // The player paused (pause or settings) and has not resumed yet.
  bool playerPaused() const { return playerPaused_; }
  // The game is stopped because the window lost focus.
  static bool focusPaused();
  // What the engine's focus event calls; public so a test or the platform shim can drive it.
  void OnFocusChanged(bool focused);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine PauseAfterDelay();

  bool playerPaused_ = false;
  engine::Coroutine pendingPause_;
  engine::Subscription focus_;
};

}  // namespace game

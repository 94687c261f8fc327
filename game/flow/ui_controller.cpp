#include "game/flow/ui_controller.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/flow/game_manager.h"
#include "game/services/haptic_manager.h"

namespace game {

using namespace engine;

void UIController::Awake() {
  instance = this;
  if (Engine* e = Engine::Current())
    focus_ = e->focusChanged.Subscribe([this](bool focused) { OnFocusChanged(focused); });
}

void UIController::OnDestroy() {
  focus_.Reset();
  if (instance.get() == this) instance = nullptr;
}

void UIController::Update() {
  if (!Game)
    if (GameManager* gm = GameManager::instance.get()) Game = &gm->gameObject();
  GameObject* game = Game.get();
  if (!game || game->transform().childCount() == 0) return;
  Transform& content = game->transform().GetChild(0);
  Transform* canvas = content.Find("CanvasStep");
  if (!canvas || canvas->parent() != &content) return;  // only a direct child counts
  const bool show = !Off;
  if (canvas->gameObject().activeSelf() != show) canvas->gameObject().SetActive(show);
  GameObject& first = content.GetChild(0).gameObject();
  if (first.activeSelf() != show) first.SetActive(show);
}

void UIController::DoHaptic() {
  if (HapticManager* h = HapticManager::instance.get()) h->LightHaptic();
}

void UIController::PauseGame() {
  playerPaused_ = true;
  Time::timeScale = 0.0f;
}

void UIController::ResumeGame() {
  // A settings pause still waiting to land would stop the game right after the player closed
  // the panel.
  if (pendingPause_) StopCoroutine(std::exchange(pendingPause_, Coroutine{}));
  playerPaused_ = false;
  focusPaused_ = false;
  Time::timeScale = 1.0f;
}

void UIController::OpenSetting() {
  playerPaused_ = true;
  if (pendingPause_) StopCoroutine(std::exchange(pendingPause_, Coroutine{}));
  pendingPause_ = StartCoroutine(PauseAfterDelay());
}

Routine UIController::PauseAfterDelay() {
  // Real time: opening the settings from an already stopped game must still land.
  co_await WaitForSecondsRealtime{settingPauseDelay};
  pendingPause_ = Coroutine{};
  Time::timeScale = 0.0f;
}

void UIController::OnFocusChanged(bool focused) {
  if (!focused) {
    // Already stopped (the player's pause, an ad): nothing of ours to undo later.
    if (focusPaused_ || playerPaused_ || Time::timeScale == 0.0f) return;
    scaleBeforeFocusLoss_ = Time::timeScale;
    Time::timeScale = 0.0f;
    focusPaused_ = true;
    return;
  }
  if (!focusPaused_) return;
  focusPaused_ = false;
  // Something else may have taken over the pause meanwhile; only our own zero is undone.
  if (!playerPaused_ && Time::timeScale == 0.0f) Time::timeScale = scaleBeforeFocusLoss_;
}

}  // namespace game

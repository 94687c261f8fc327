#include "game/flow/ui_controller.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/flow/game_manager.h"
#include "game/services/haptic_manager.h"

namespace game {

using namespace engine;

namespace {
// The pause for a lost focus outlives the controller: a new day may load while the window is
// away, and the next day's controller must still give time back when it returns.
struct FocusState {
  bool paused = false;
  float scaleBefore = 1.0f;
};
FocusState focusState;
}  // namespace

bool UIController::focusPaused() { return focusState.paused; }

void UIController::Awake() {
  instance = this;
  // Time running means no focus pause is in force any more (a fresh engine, or someone resumed).
  if (Time::timeScale != 0.0f) focusState = {};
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
  focusState = {};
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
    if (focusState.paused || playerPaused_ || Time::timeScale == 0.0f) return;
    focusState = {true, Time::timeScale};
    Time::timeScale = 0.0f;
    return;
  }
  if (!focusState.paused) return;
  const float before = focusState.scaleBefore;
  focusState = {};
  // Something else may have taken over the pause meanwhile; only our own zero is undone.
  if (!playerPaused_ && Time::timeScale == 0.0f) Time::timeScale = before;
}

}  // namespace game

/*
 * A coroutine waits 3.7 seconds, starts a background scene load that is barred from activating,
 * then copies its progress to the text and the fill image each frame until the load is done.
 */
#include "game/flow/loading_manager.h"

#include <cmath>

#include "engine/core/scene_manager.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace game {

using namespace engine;

void LoadingManager::StartLoading() {
  // Start runs it once; a second call (a retry button) must not start a second load.
  if (running_) StopCoroutine(running_);
  running_ = StartCoroutine(Load());
}

Routine LoadingManager::Load() {
  co_await WaitForSeconds{3.5f};
  co_await WaitForSeconds{0.2f};
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(sceneName);
  op->allowSceneActivation = false;
  while (!op->isDone) {
    if (Text* t = loadingText.get()) t->text = "Loading progress: " + std::to_string(int(std::lround(op->progress * 100.0f))) + "%";
    if (UIImage* s = slider.get()) s->fillAmount = op->progress;
    // The loop ends only on isDone, and activation stays held until this branch releases it at
    // 0.9, so the display jumps to 100%.
    if (op->progress >= 0.9f) {
      if (Text* t = loadingText.get()) t->text = "Loading progress: 100%";
      if (UIImage* s = slider.get()) s->fillAmount = 1.0f;
      op->allowSceneActivation = true;
    }
    co_await NextFrame{};
  }
}

}  // namespace game

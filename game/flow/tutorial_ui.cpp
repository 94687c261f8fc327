/*
 * Destroys its own object on a chosen pointer event, or at start once the levels have looped.
 */
#include "game/flow/tutorial_ui.h"

#include "engine/core/objects.h"
#include "engine/input/input.h"
#include "game/flow/game_manager.h"

namespace game {

using namespace engine;

void TutorialUI::Start() {
  if (!checkIfLevelAlreadyLooped) return;
  if (GameManager* gm = GameManager::instance.get())
    if (gm->CheckIfLevelLooped()) Remove();
}

void TutorialUI::Update() {
  // Destruction is deferred, so an update can still arrive after Remove.
  if (gameObject().isDestroying()) return;
  if ((destroyOnMouseDown && Input::GetMouseButtonDown(0)) ||
      (destroyOnMouseUp && Input::GetMouseButtonUp(0)))
    Remove();
}

void TutorialUI::Remove() {
  if (!gameObject().isDestroying()) Destroy(gameObject());
}

}  // namespace game

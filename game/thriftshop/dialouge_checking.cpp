/*
 * Runs the bubble's delayed appearance as a single coroutine held in appear_; enabling the
 * component or calling PlayBubleAnimation restarts the pause from zero.
 */
#include "game/thriftshop/dialouge_checking.h"

#include "game/thriftshop/dialogue_manager.h"

namespace game {

using namespace engine;

void DialougeChecking::OnEnable() {
  if (GameObject* bubble = DialogueUI.get()) bubble->SetActive(false);
  PlayBubleAnimation();
}

void DialougeChecking::PlayBubleAnimation() {
  // One pending appearance at a time, so the bubble is not typed twice.
  if (appear_) StopCoroutine(appear_);
  appear_ = StartCoroutine(BubbleDialogueAppear());
}

Routine DialougeChecking::BubbleDialogueAppear() {
  co_await WaitForSeconds{kAppearDelay};
  appear_ = {};
  GameObject* bubble = DialogueUI.get();
  if (!bubble) co_return;
  // Read before the bubble is switched on: one that is already showing keeps its text and is not
  // typed again.
  const bool wasShowing = bubble->activeSelf();
  bubble->SetActive(true);
  if (wasShowing || sentences.empty()) co_return;
  if (DialogueManager* typer = DialogueManager::Instance.get()) typer->PopulateSpeechBubble(sentences.front(), 0.0f);
}

}  // namespace game

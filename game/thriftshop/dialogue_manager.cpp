/*
 * Types dialogue in a coroutine that PopulateSpeechBubble starts and Speak carries out, one
 * character per speechInterval. Its handle in speechRoutine lets a new call stop the line in
 * progress, and a stopped line never reaches its actionOnEnd.
 */
#include "game/thriftshop/dialogue_manager.h"

#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace game {

using namespace engine;

void DialogueManager::Awake() {
  if (singleton) Instance = this;
}

void DialogueManager::PopulateSpeechBubble(const std::string& dialogue, float speechAfterDelay, Text* target,
                                           std::function<void()> actionOnEnd) {
  doneSpeaking = false;
  if (speechRoutine) StopCoroutine(speechRoutine);
  speechRoutine = StartCoroutine(
      Speak(dialogue, speechAfterDelay, target ? Ref<Text>(target) : dialogueText, std::move(actionOnEnd)));
}

Routine DialogueManager::Speak(std::string dialogue, float speechAfterDelay, Ref<Text> target,
                               std::function<void()> actionOnEnd) {
  if (Text* t = target.get()) t->text.clear();
  // Whole characters, never half of a multi-byte one.
  for (char32_t c : DecodeUtf8(dialogue)) {
    if (Text* t = target.get()) AppendUtf8(t->text, c);
    co_await WaitForSeconds{speechInterval};
  }
  co_await WaitForSeconds{speechAfterDelay};
  doneSpeaking = true;
  // Cleared before the callback, since actionOnEnd may start another line: that call must not stop
  // this coroutine, nor have its own handle wiped afterwards.
  speechRoutine = {};
  if (actionOnEnd) actionOnEnd();
}

}  // namespace game

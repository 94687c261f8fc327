#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
}

namespace game {

// Types a line into a text field one character at a time.
class DialogueManager : public engine::Component {
 public:
  static inline engine::Ref<DialogueManager> Instance;

  bool singleton = true;
  engine::Ref<engine::Text> dialogueText;
  // Seconds per character.
  float speechInterval = 0.1f;
  bool doneSpeaking = false;
  engine::Coroutine speechRoutine;

  // Types `dialogue` into `target` (or dialogueText), waits speechAfterDelay, then sets
  // doneSpeaking and calls actionOnEnd. A new call cuts off the line being typed.
  void PopulateSpeechBubble(const std::string& dialogue, float speechAfterDelay,
                            engine::Text* target = nullptr, std::function<void()> actionOnEnd = {});

 protected:
  void Awake() override;

 private:
  engine::Routine Speak(std::string dialogue, float speechAfterDelay, engine::Ref<engine::Text> target,
                        std::function<void()> actionOnEnd);
};

}  // namespace game

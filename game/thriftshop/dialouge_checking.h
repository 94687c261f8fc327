#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// The thrift-shop keeper's speech bubble: hidden whenever it is enabled, it appears after a short
// pause and types its first line through the dialogue manager, when there is one.
class DialougeChecking : public engine::Component {
 public:
  static constexpr float kAppearDelay = 1.5f;

  engine::Ref<engine::GameObject> DialogueUI;
  std::vector<std::string> sentences;
  bool changeSentence = false;  // carried, not read

  // Shows the bubble again after the pause.
  void PlayBubleAnimation();
  engine::Routine BubbleDialogueAppear();

 protected:
  void OnEnable() override;

 private:
  engine::Coroutine appear_;
};

}  // namespace game

#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// Shows the player, once per run, that progress cannot be saved because the save file or its
// folder is read-only. The game plays on with the saved progress it could read; without this a
// player would only learn from the log that each day is being lost.
class SaveWarning : public engine::Component {
 public:
  static constexpr const char* kText = "Progress can't be saved: the save file is read-only";

  // Hidden until needed; shown for `showSeconds` of play.
  engine::Ref<engine::GameObject> notice;
  float showSeconds = 6.0f;

  // Lets the next scene show it again, for tests.
  static void ResetForTesting() { shown_ = false; }

 protected:
  void Start() override;

 private:
  static inline bool shown_ = false;
};

}  // namespace game

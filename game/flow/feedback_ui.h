#pragma once

#include "engine/core/component.h"

namespace game {

// A badge that shows for a moment and hides itself.
class FeedbackUI : public engine::Component {
 public:
  float duration = 1.0f;

  // Shows the object; it hides `duration` seconds after the latest Show.
  void Show();
  void Hide();
};

}  // namespace game

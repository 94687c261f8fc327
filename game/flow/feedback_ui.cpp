#include "game/flow/feedback_ui.h"

#include "engine/core/game_object.h"

namespace game {

void FeedbackUI::Show() {
  gameObject().SetActive(true);
  // A badge shown again while up keeps its full time instead of vanishing on the old timer.
  CancelInvoke("Hide");
  Invoke("Hide", duration, [this] { Hide(); });
}

void FeedbackUI::Hide() {
  CancelInvoke("Hide");
  gameObject().SetActive(false);
}

}  // namespace game

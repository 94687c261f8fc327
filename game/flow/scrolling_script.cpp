#include "game/flow/scrolling_script.h"

#include "engine/core/game_object.h"
#include "engine/ui/scroll_rect.h"

namespace game {

using namespace engine;

void ScrollingScript::Update() {
  // Looked up late: the scroll view may be added to the object after this component.
  if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
  if (ScrollRect* s = scrollRect.get()) s->SetVerticalNormalizedPosition(0.0f);
}

}  // namespace game

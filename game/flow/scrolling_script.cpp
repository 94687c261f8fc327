#include "game/flow/scrolling_script.h"

#include "engine/core/game_object.h"
#include "engine/ui/scroll_rect.h"

namespace game {

using namespace engine;

void ScrollingScript::Awake() {
  if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
}

void ScrollingScript::Update() {
  if (ScrollRect* s = scrollRect.get()) s->SetVerticalNormalizedPosition(0.0f);
}

}  // namespace game

/*
 * Turns pointer events on a styling panel into calls to bound functions. OptionButton ticks its
 * choice and reports its index, while RotateHandle reports either holds or drags, depending on its
 * mode.
 */
#include "game/styling/option_button.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/toggle.h"
#include "game/economy/checkmark.h"

namespace game {

using namespace engine;

void OptionButton::Choose() {
  if (auto* toggle = GetComponent<Toggle>(); toggle && (!toggle->interactable || !toggle->enabled())) return;
  const int index = transform().GetSiblingIndex();
  // Item -> group -> scroll -> card -> panel root with the tick keeper.
  Transform* t = &transform();
  // If the hierarchy is shallower, t ends up null and the tick is skipped, but onChosen still gets
  // the index.
  for (int i = 0; i < 4 && t; ++i) t = t->parent();
  if (t)
    if (auto* check = t->GetComponent<Checkmark>()) check->WhenClicked(index);
  if (onChosen) onChosen(index);
}

void RotateHandle::OnPointerDown(PointerEventData&) {
  if (mode == Mode::drag || !onHold) return;
  onHold(mode == Mode::holdRight, true);
}

void RotateHandle::OnPointerUp(PointerEventData&) {
  // Not filtered by mode, so a drag can report its release here and again in OnEndDrag; the bound
  // function has to accept both.
  if (onRelease) onRelease();
}

void RotateHandle::OnBeginDrag(PointerEventData& e) {
  if (mode == Mode::drag && onDrag) onDrag(e);
}

void RotateHandle::OnDrag(PointerEventData& e) {
  if (mode == Mode::drag && onDrag) onDrag(e);
}

void RotateHandle::OnEndDrag(PointerEventData&) {
  if (onRelease) onRelease();
}

}  // namespace game

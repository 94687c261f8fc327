/*
 * Turns pointer, selection and interactable flags into one state and fades the target graphic to
 * that state's tint. The event handlers only set flags; Update compares the resulting state with
 * the last one shown and calls ApplyTransition when they differ. Polling also picks up changes
 * that raise no event here, such as a canvas group being switched off.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::Effective(gameObject()).interactable;
}

// The order of the tests is the priority: a selected control under the pointer shows Selected, and
// a disabled one ignores the other flags.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTransition(true); }

void Selectable::OnDisable() {
  // Flags are cleared so a control disabled in mid-press doesn't come back pressed.
  pointerDown_ = pointerInside_ = selected_ = false;
  if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
    g->CrossFadeColor(Color::white(), 0.0f);
  applied_ = false;
}

void Selectable::Update() {
  if (!applied_ || currentSelectionState() != shown_) ApplyTransition(!applied_);
}

void Selectable::ApplyTransition(bool instant) {
  // Recorded even when there is nothing to tint, so Update doesn't call again until the state
  // changes.
  shown_ = currentSelectionState();
  applied_ = true;
  Graphic* g = targetGraphic.get();
  if (!g || transition != Transition::ColorTint) return;
  Color c = colors.normalColor;
  switch (shown_) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  const float m = colors.colorMultiplier;
  // The multiplier scales alpha as well as the colour.
  g->CrossFadeColor(Color(c.r * m, c.g * m, c.b * m, c.a * m), instant ? 0.0f : colors.fadeDuration);
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

}  // namespace engine

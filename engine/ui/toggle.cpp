/*
 * Keeps an on/off value in step with its group, its graphic and its listeners. A click or an
 * assignment to isOn ends up in Set, which stores the value, lets the group correct it, then fades
 * the graphic and notifies. A toggle is registered with its group only while enabled.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
  group_ = g;
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(*this);
    if (isOn) g->NotifyToggleOn(*this);
  }
}

void Toggle::Start() { ShowGraphic(true); }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) g->RegisterToggle(*this);
  ShowGraphic(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
  Selectable::OnDisable();
}

void Toggle::Set(bool value, bool notify) {
  const bool old = isOn;
  if (old == value) return;
  // Store writes the value without running the property's setter, which would call Set again.
  isOn.Store(value);
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The new value is stored already, so AnyTogglesOn no longer counts this toggle. Switching off
    // the last one is undone here, and as isOn equals old again, no listener hears of it.
    if (isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn.Store(true);
      g->NotifyToggleOn(*this, notify);
    }
  }
  ShowGraphic(toggleTransition == ToggleTransition::None);
  if (notify && isOn != old) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic(bool instant) {
  if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  isOn = !isOn;
}

}  // namespace engine

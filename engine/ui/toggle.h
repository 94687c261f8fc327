#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/property.h"
#include "engine/ui/selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch: a click flips isOn (while interactable); `graphic` (a check mark) shows only
// while on. In a group, switching one on switches the others off.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  enum class ToggleTransition { None, Fade };

  // Assigning notifies onValueChanged when the value really changes; a group that does not
  // allow switching off keeps its last toggle on.
  Property<bool> isOn{false, [this](const bool& v) { Set(v, true); }};
  Ref<Graphic> graphic;
  ToggleTransition toggleTransition = ToggleTransition::None;
  Event<bool> onValueChanged;

  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.get(); }
  // Joins (or with null leaves) a group; joining while on switches the group's others off.
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic(bool instant);

  Ref<ToggleGroup> group_;
};

}  // namespace engine

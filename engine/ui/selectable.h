#pragma once

#include "engine/ui/ui_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Graphic;

// Tints for the states of a selectable (multiplied with the target graphic's colour).
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor = Color::white();
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  // unscaled seconds
};

// Base of the controls (buttons, toggles, sliders, input fields): whether it takes input, and a
// colour tint of its target graphic that follows its state (normal, highlighted under a mouse,
// pressed, selected, disabled).
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // The graphic tinted; null: the first graphic on this object (picked at Awake).
  Ref<Graphic> targetGraphic;

  // Its own flag and every canvas group above it allow input.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override { selected_ = true; }
  void OnDeselect() override { selected_ = false; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Applies the tint when the state changed; subclasses that override call it.
  void Update() override;
  void ApplyTransition(bool instant);

 private:
  SelectionState shown_ = SelectionState::Normal;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
  bool applied_ = false;
};

}  // namespace engine

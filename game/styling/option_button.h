#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace game {

// One option of a styling panel: every tap (also on the option already chosen) marks it on the
// panel's tick and hands its index (its sibling position) to the bound operation. A tap on an
// option whose toggle is switched off (an ad option without an ad) does nothing.
class OptionButton : public engine::Component, public engine::IPointerClickHandler {
 public:
  std::function<void(int)> onChosen;

  // The same as a tap.
  void Choose();
  void OnPointerClick(engine::PointerEventData&) override { Choose(); }
};

// A hold button or drag surface that turns the model of a styling step.
class RotateHandle : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  enum class Mode { holdRight, holdLeft, drag };
  Mode mode = Mode::drag;
  // Forwarded to the step: the press (right or left), the drag delta and the release.
  std::function<void(bool right, bool on)> onHold;
  std::function<void(const engine::PointerEventData&)> onDrag;
  std::function<void()> onRelease;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace game

#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/property.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue shown by a fill rect and a handle rect (both optional):
// the fill's anchors span the value's share of its parent, the handle's anchors sit at it.
// Pressing anywhere on the handle's parent (else the fill's parent, else the slider) moves the
// value there and dragging follows the pointer; grabbing the handle itself keeps the grab point.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  // Assignments clamp (and round with wholeNumbers) and notify when the value changes.
  Property<float> minValue{0.0f, [this](const float& v) { SetLimits(v, maxValue, wholeNumbers); }};
  Property<float> maxValue{1.0f, [this](const float& v) { SetLimits(minValue, v, wholeNumbers); }};
  Property<bool> wholeNumbers{false, [this](const bool& v) { SetLimits(minValue, maxValue, v); }};
  Property<float> value{0.0f, [this](const float& v) { Set(v, true); }};
  Event<float> onValueChanged;

  // 0..1 across the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  void SetValueWithoutNotify(float v) { Set(v, false); }

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void SetLimits(float lo, float hi, bool whole);
  float ClampValue(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  RectTransform* clickRect() const;
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  Vec2 grabOffset_{0.0f};
};

}  // namespace engine

#pragma once

#include "engine/ui/ui_behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class RectTransform;

// Scrolls `content` inside `viewport` (its own rect when none; put a RectMask2D on it to clip)
// by dragging and with the mouse wheel. After a drag the content keeps moving and slows down
// (inertia); past the ends it springs back (Elastic) or stops at them (Clamped). Positions are
// the content's anchoredPosition, so the content should be a child of the viewport.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Seconds the spring back takes, roughly.
  float elasticity = 0.1f;
  bool inertia = true;
  // Share of the speed kept after one second.
  float decelerationRate = 0.135f;
  // Canvas units per wheel step.
  float scrollSensitivity = 60.0f;
  // Canvas units per second (content movement).
  Vec2 velocity{0.0f};
  // Raised with normalizedPosition whenever the content moved.
  Event<Vec2> onValueChanged;

  // 0..1 per axis: 0 shows the left/bottom end, 1 the right/top end.
  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 value);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }
  void StopMovement() { velocity = Vec2(0.0f); }
  bool isDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds2 {
    Vec2 min{0.0f}, max{0.0f};
    Vec2 size() const { return max - min; }
  };
  RectTransform* viewRect() const;
  bool UpdateBounds();
  // How far the content (moved by delta) must move back to sit inside the view.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 position);
  void SetNormalizedAxis(int axis, float value);
  bool axisEnabled(int axis) const { return axis == 0 ? horizontal : vertical; }

  Bounds2 viewBounds_;
  Bounds2 contentBounds_;
  Vec2 pointerStartLocal_{0.0f};
  Vec2 contentStartPosition_{0.0f};
  Vec2 previousPosition_{0.0f};
  Vec2 lastReported_{-1.0f};
  bool dragging_ = false;
};

}  // namespace engine

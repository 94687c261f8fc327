/*
 * Moves a content rect inside a view rect in response to dragging, the wheel, leftover speed and
 * direct position calls. Each path measures both rects in the view's local space (UpdateBounds),
 * works out a wanted anchoredPosition, asks CalculateOffset how far that oversteps the ends, and
 * writes it through SetContentPosition. Drag events only place the content; LateUpdate derives
 * velocity from that movement, and coasts or springs back once the drag is over. The stored bounds
 * are shared by these steps, so they must be fresh before an offset is taken.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Drag past an end moves the content less and less, never more than the view's size.
float RubberDelta(float overStretching, float viewSize) {
  // Also keeps a view without size from dividing by zero below.
  if (viewSize <= 0.0f) return 0.0f;
  // Pulling 100 units past the end of a 200-unit view gives (1 - 1/1.275) * 200, about 43 units of
  // visible stretch.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(&transform());
}

// Returns false and leaves the old bounds in place when the view or the content is missing, so
// callers that need valid bounds stop there.
bool ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  RectTransform* c = content.get();
  if (!view || !c) return false;
  // Both chains are synced first because the matrices below are read from the transforms.
  view->SyncChain();
  c->SyncChain();
  const Rect vr = view->rect();
  viewBounds_ = {Vec2(vr.xMin(), vr.yMin()), Vec2(vr.xMax(), vr.yMax())};
  // Taking the corners through world space lets scale and rotation between the two rects count;
  // the result is the axis-aligned box around the turned corners.
  const Mat4 toView = view->worldToLocalMatrix() * c->localToWorldMatrix();
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec3& corner : c->GetLocalCorners()) {
    const Vec4 p = toView * Vec4(corner, 1.0f);
    lo = glm::min(lo, Vec2(p));
    hi = glm::max(hi, Vec2(p));
  }
  // Content smaller than the view is treated as view-sized, placed by its pivot.
  for (int a = 0; a < 2; ++a) {
    // A 50-tall content with pivot.y 1 in a 200-tall view has 150 excess, all added below it, so
    // it rests against the top. With the padding a small content has no hidden part, and
    // CalculateOffset pulls it to that resting place.
    const float excess = viewBounds_.size()[a] - (hi[a] - lo[a]);
    if (excess > 0.0f) {
      lo[a] -= excess * c->pivot[a];
      hi[a] += excess * (1.0f - c->pivot[a]);
    }
  }
  contentBounds_ = {lo, hi};
  return true;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  for (int a = 0; a < 2; ++a) {
    if (!axisEnabled(a)) continue;
    // A negative minOffset is a gap at the left/bottom, a positive maxOffset one at the right/top.
    // With the view at 0..100 and content at 0..300, a delta of 20 opens a gap of 20 and yields
    // -20. The 0.001 margin ignores rounding noise.
    const float minOffset = viewBounds_.min[a] - (contentBounds_.min[a] + delta[a]);
    const float maxOffset = viewBounds_.max[a] - (contentBounds_.max[a] + delta[a]);
    if (minOffset < -0.001f)
      offset[a] = minOffset;
    else if (maxOffset > 0.001f)
      offset[a] = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  // A disabled axis keeps its present coordinate whatever the caller computed.
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  if (position == c->anchoredPosition) return;
  c->anchoredPosition = position;
  c->SyncLocalPosition(c->parentRect());
  // Remeasured at once so that later offsets start from the position just written.
  UpdateBounds();
}

Vec2 ScrollRect::normalizedPosition() {
  if (!UpdateBounds()) return Vec2(0.0f);
  Vec2 out;
  for (int a = 0; a < 2; ++a) {
    // View 0..100 over content -50..250 hides 200 units, 50 of them before the view: 50 / 200 =
    // 0.25. With nothing hidden the division is skipped and the answer is 0 or 1.
    const float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
    if (hidden <= 0.001f)
      out[a] = viewBounds_.min[a] > contentBounds_.min[a] ? 1.0f : 0.0f;
    else
      out[a] = (viewBounds_.min[a] - contentBounds_.min[a]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
  SetNormalizedAxis(0, value.x);
  SetNormalizedAxis(1, value.y);
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
  RectTransform* c = content.get();
  if (!c || !UpdateBounds()) return;
  const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  // The reverse of normalizedPosition: value 0.25 with 200 hidden puts the content's low edge 50
  // units before the view's.
  const float wantedMin = viewBounds_.min[axis] - std::clamp(value, 0.0f, 1.0f) * hidden;
  Vec2 position = c->anchoredPosition;
  position[axis] += wantedMin - contentBounds_.min[axis];
  if (std::fabs(position[axis] - c->anchoredPosition[axis]) > 0.01f) {
    // SetContentPosition would undo the change on a disabled axis, so the flag is raised for that
    // call and then restored.
    const bool saved = axis == 0 ? horizontal : vertical;
    (axis == 0 ? horizontal : vertical) = true;  // set even when dragging on that axis is off
    SetContentPosition(position);
    (axis == 0 ? horizontal : vertical) = saved;
  }
  velocity[axis] = 0.0f;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  // A press stops coasting content even if it never grows into a drag.
  if (e.button == PointerEventData::InputButton::Left) velocity = Vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* view = viewRect();
  if (e.button != PointerEventData::InputButton::Left || !content || !view) return;
  UpdateBounds();
  // From the press, not from where the threshold was crossed: the content stays under the finger.
  if (!view->ScreenPointToLocal(e.pressPosition, pointerStartLocal_)) return;
  contentStartPosition_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* view = viewRect();
  if (!dragging_ || !content || !view) return;
  Vec2 local;
  if (!view->ScreenPointToLocal(e.position, local)) return;
  UpdateBounds();
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // The bounds describe the content where it is now, so the delta is the wanted position minus the
  // current one, not minus the drag's start.
  const Vec2 offset = CalculateOffset(position - content->anchoredPosition);
  // Puts the content exactly at the end; for Elastic the damped stretch is then taken back off,
  // which leaves it past the end by that smaller amount.
  position += offset;
  if (movementType == MovementType::Elastic)
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], viewBounds_.size()[a]);
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  // Velocity is left as it is, for LateUpdate to coast on.
  if (e.button == PointerEventData::InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content || !UpdateBounds()) return;
  Vec2 delta = e.scrollDelta;
  // Wheel up shows what is above: the content moves down. A lone horizontal scroller takes the
  // vertical wheel too.
  delta.y = -delta.y;
  if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
  if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
  Vec2 position = content->anchoredPosition + delta * scrollSensitivity;
  // Elastic content may overshoot here; LateUpdate then pulls it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
  SetContentPosition(position);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = Vec2(0.0f);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c || !UpdateBounds()) return;
  // Unscaled time, so scrolling doesn't follow the game's time scale.
  const float dt = Time::unscaledDeltaTime;
  const Vec2 offset = CalculateOffset(Vec2(0.0f));
  if (!dragging_ && dt > 0.0f && (offset != Vec2(0.0f) || velocity != Vec2(0.0f))) {
    Vec2 position = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
        float speed = velocity[a];
        // The spring carries the coasting speed on through SmoothDamp, so content that flies past
        // an end slows and returns without a jump. Speeds under 1 unit per second are cut to 0 to
        // let the motion end.
        position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        velocity[a] = speed;
      } else if (inertia) {
        // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed of 1000
        // falls to about 367 after half a second, in one step or in many.
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity[a]) < 1.0f) velocity[a] = 0.0f;
        position[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) {
      const Vec2 back = CalculateOffset(position - c->anchoredPosition);
      position += back;
      // Speed is dropped on the axis that hit its end; otherwise it would keep pushing against it.
      for (int a = 0; a < 2; ++a)
        if (back[a] != 0.0f) velocity[a] = 0.0f;
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0.0f) {
    const Vec2 now = (c->anchoredPosition - previousPosition_) / dt;
    // Blends towards this frame's speed, by 20% at dt 0.02. Holding still before release lets the
    // velocity fade, so the content isn't flung.
    velocity = glm::mix(velocity, now, std::min(dt * 10.0f, 1.0f));
  }
  // Stored outside drags too, so the first drag frame measures one frame of movement.
  previousPosition_ = c->anchoredPosition;
  // Comparing the reported value also catches changes caused by resizing the content or view.
  const Vec2 reported = normalizedPosition();
  if (reported != lastReported_) {
    lastReported_ = reported;
    onValueChanged.Invoke(reported);
  }
}

}  // namespace engine

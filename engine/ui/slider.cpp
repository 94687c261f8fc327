/*
 * Keeps a number within limits and mirrors it in the anchors of the fill and handle rects.
 * Assignments to the properties end in Set, which clamps, stores, redraws and then notifies.
 * Pointer input is turned into a 0..1 share of the click area and takes the same route through
 * SetNormalizedValue.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace engine {

float Slider::ClampValue(float v) const {
  // The limits may be given in either order; NaN and infinities become the lower one.
  const float lo = std::min<float>(minValue, maxValue);
  const float hi = std::max<float>(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = ClampValue(v);
  const bool changed = v != value.get();
  // Store is used because assigning to value would call Set again.
  value.Store(v);
  // Redrawn even for an unchanged value, since new limits move its share of the range.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::SetLimits(float lo, float hi, bool whole) {
  // All three are stored before the value is clamped against them. Lowering the maximum from 10 to
  // 5 with value 8 gives 5 and raises the event.
  minValue.Store(lo);
  maxValue.Store(hi);
  wholeNumbers.Store(whole);
  Set(value, true);
}

float Slider::normalizedValue() const {
  // An empty range has no share to compute and counts as 0.
  if (minValue == maxValue.get()) return 0.0f;
  return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float t) { value = Mathf::Lerp(minValue, maxValue, t); }

void Slider::Start() {
  Selectable::Start();
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(value, false);
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    // Both anchors are reset first, so a change of direction leaves no old edge behind. At 0.25 a
    // reversed fill then spans 0.75..1.
    fill->anchorMin = Vec2(0.0f);
    fill->anchorMax = Vec2(1.0f);
    auto* image = fill->GetComponent<UIImage>();
    if (image && image->type == UIImage::Type::Filled) {
      image->fillAmount = t;
    } else if (reversed()) {
      fill->anchorMin[a] = 1.0f - t;
    } else {
      fill->anchorMax[a] = t;
    }
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin = Vec2(0.0f);
    handle->anchorMax = Vec2(1.0f);
    handle->anchorMin[a] = handle->anchorMax[a] = reversed() ? 1.0f - t : t;
  }
}

RectTransform* Slider::clickRect() const {
  if (RectTransform* h = handleRect.get())
    if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
  if (RectTransform* f = fillRect.get())
    if (auto* p = dynamic_cast<RectTransform*>(f->parent())) return p;
  return dynamic_cast<RectTransform*>(&transform());
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  // Clears the offset of an earlier grab before a press elsewhere uses it.
  grabOffset_ = Vec2(0.0f);
  RectTransform* area = clickRect();
  RectTransform* handle = handleRect.get();
  Vec2 local, handleLocal;
  // Grabbing the handle keeps the point under the finger; elsewhere the value jumps there.
  if (area && handle && handle->ContainsScreenPoint(e.position) &&
      area->ScreenPointToLocal(e.position, local)) {
    const Vec3 c = handle->TransformPoint(Vec3(handle->rect().center(), 0.0f));
    // The distance from handle centre to pointer; UpdateDrag subtracts it, so the value follows
    // the centre.
    if (area->ScreenPointToLocal(Vec2(c), handleLocal)) grabOffset_ = local - handleLocal;
    return;
  }
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  UpdateDrag(e);
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = clickRect();
  if (!area) return;
  Vec2 local;
  if (!area->ScreenPointToLocal(e.position, local)) return;
  const Rect r = area->rect();
  const int a = axis();
  const float size = a == 0 ? r.width : r.height;
  if (size <= 0.0f) return;
  const float start = a == 0 ? r.x : r.y;
  // In an area from -100 with size 200, a pointer at 56 grabbed 6 off centre gives (50 + 100) /
  // 200 = 0.75, or 0.25 when reversed.
  float t = std::clamp(((local - grabOffset_)[a] - start) / size, 0.0f, 1.0f);
  if (reversed()) t = 1.0f - t;
  SetNormalizedValue(t);
}

}  // namespace engine

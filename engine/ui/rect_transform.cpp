/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into a rectangle and keeps localPosition in
 * step with them. Rects are computed on demand by walking up the parents, whereas positions are
 * stored, so the world and screen queries call SyncChain before using a matrix. lastWritten_ lets
 * SyncLocalPosition tell its own last write from a move made elsewhere.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

Rect RectTransform::parentRect() const {
  auto* p = dynamic_cast<RectTransform*>(parent());
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const { return RectIn(parentRect()); }

Rect RectTransform::RectIn(const Rect& pr) const {
  // A parent 800 wide with anchors at 0.25 and 0.75 and a sizeDelta of -20 gives a width of 380;
  // with pivot 0.5 the rect starts at x = -190.
  const Vec2 size = Vec2(pr.width, pr.height) * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::anchorReference(const Rect& p) const {
  const Vec2 a = anchorMin + (anchorMax - anchorMin) * pivot;
  return Vec2(p.x, p.y) + Vec2(p.width, p.height) * a;
}

// A changed anchoredPosition leaves localPosition equal to lastWritten_, so it is applied. If
// localPosition was changed as well, that move wins and anchoredPosition is recomputed from it.
void RectTransform::SyncLocalPosition(const Rect& parent) {
  const Vec2 ref = anchorReference(parent);
  const Vec2 current(localPosition.x, localPosition.y);
  // Someone moved us through the Transform (localPosition or SetPosition): keep that placement.
  if (current != lastWritten_) anchoredPosition = current - ref;
  const Vec2 placed = ref + anchoredPosition;
  localPosition.x = placed.x;
  localPosition.y = placed.y;
  lastWritten_ = placed;
}

void RectTransform::SyncChain() const {
  std::vector<RectTransform*> chain;
  // The walk ends at the first ancestor that is not a RectTransform; those above it are not
  // synced.
  for (Transform* t = const_cast<RectTransform*>(this); t; t = t->parent()) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (!rt) break;
    chain.push_back(rt);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncLocalPosition((*it)->parentRect());
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vec3(r.xMin(), r.yMin(), 0), Vec3(r.xMin(), r.yMax(), 0), Vec3(r.xMax(), r.yMax(), 0),
          Vec3(r.xMax(), r.yMin(), 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  SyncChain();
  const Mat4 m = localToWorldMatrix();
  auto corners = GetLocalCorners();
  for (auto& c : corners) c = Vec3(m * Vec4(c, 1.0f));
  return corners;
}

// The opposite corner stays put: moving the lower-left offset by 10 with pivot 0.5 shrinks
// sizeDelta by 10 and shifts the pivot by 5.
void RectTransform::SetOffsetMin(Vec2 value) {
  const Vec2 offset = value - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += offset * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
  const Vec2 offset = value - offsetMax();
  sizeDelta += offset;
  anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const Rect pr = parentRect();
  const float parentSize = i == 0 ? pr.width : pr.height;
  // Solves RectIn for sizeDelta: a size of 300 in a 400 parent with anchors 0 and 1 needs -100.
  sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  const float a = fromEnd ? 1.0f : 0.0f;
  anchorMin[i] = a;
  anchorMax[i] = a;
  sizeDelta[i] = size;
  // From the top or right edge, inward is negative: inset 10, size 40 and pivot 0.5 give -30,
  // against +30 from the bottom or left.
  anchoredPosition[i] = fromEnd ? -inset - size * (1.0f - pivot[i]) : inset + size * pivot[i];
}

void RectTransform::StretchToParent() {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  sizeDelta = Vec2(0.0f);
  anchoredPosition = Vec2(0.0f);
}

bool RectTransform::ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const {
  SyncChain();
  const Mat4 inv = worldToLocalMatrix();
  // Screen-space canvases live in the z = 0 plane; a tilted rect is hit where the view ray along
  // +z crosses its plane.
  const Vec4 o = inv * Vec4(screenPoint, 0.0f, 1.0f);
  // w = 0 makes this a direction, so translation does not affect it.
  const Vec4 d = inv * Vec4(0.0f, 0.0f, 1.0f, 0.0f);
  // The ray runs along the rect's plane, so dividing by d.z is no use; the point counts if it
  // already lies in that plane.
  if (std::fabs(d.z) < 1e-6f) {
    if (std::fabs(o.z) > 1e-4f) return false;
    local = Vec2(o.x, o.y);
    return true;
  }
  const float t = -o.z / d.z;
  local = Vec2(o.x + d.x * t, o.y + d.y * t);
  // Non-finite results, such as a degenerate matrix can produce, count as a miss.
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  Vec2 local;
  if (!ScreenPointToLocal(screenPoint, local)) return false;
  const Rect r = rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

std::unique_ptr<Component> RectTransform::Clone() const {
  auto t = std::make_unique<RectTransform>();
  t->localPosition = localPosition;
  t->localRotation = localRotation;
  t->localScale = localScale;
  t->anchorMin = anchorMin;
  t->anchorMax = anchorMax;
  t->pivot = pivot;
  t->anchoredPosition = anchoredPosition;
  t->sizeDelta = sizeDelta;
  // Without this the copy could take its localPosition for an outside move and overwrite its
  // anchoredPosition at the next sync.
  t->lastWritten_ = lastWritten_;
  return t;
}

}  // namespace engine

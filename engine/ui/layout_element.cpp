#include "engine/ui/layout_element.h"

#include <algorithm>
#include <climits>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace LayoutUtility {
namespace {

template <class Get>
float Query(RectTransform& rt, Get get) {
  int bestPriority = INT_MIN;
  float best = -1.0f;
  for (auto& c : rt.gameObject().components()) {
    if (!c->enabled()) continue;
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e) continue;
    const float v = get(*e);
    if (v < 0.0f) continue;
    const int p = e->layoutPriority();
    if (p > bestPriority) {
      bestPriority = p;
      best = v;
    } else if (p == bestPriority) {
      best = std::max(best, v);
    }
  }
  return std::max(best, 0.0f);
}

}  // namespace

float GetMinSize(RectTransform& rt, int axis) {
  return Query(rt, [axis](ILayoutElement& e) { return e.minSize(axis); });
}

float GetPreferredSize(RectTransform& rt, int axis) {
  return std::max(GetMinSize(rt, axis),
                  Query(rt, [axis](ILayoutElement& e) { return e.preferredSize(axis); }));
}

float GetFlexibleSize(RectTransform& rt, int axis) {
  return Query(rt, [axis](ILayoutElement& e) { return e.flexibleSize(axis); });
}

bool IgnoresLayout(RectTransform& rt) {
  for (auto* e : rt.gameObject().GetComponents<LayoutElement>())
    if (e->enabled() && e->ignoreLayout) return true;
  return false;
}

}  // namespace LayoutUtility
}  // namespace engine

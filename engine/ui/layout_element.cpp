/*
 * Answers a layout group's size questions about one object by asking its enabled components that
 * offer a layout element. The size queries share Query, which settles on one answer by priority,
 * while IgnoresLayout needs just one component to say yes. Nothing is cached, so each call asks
 * the components again.
 */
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
  ForEachUIBehaviour(rt.gameObject(), [&](UIBehaviour& ub) {
    ILayoutElement* e = ub.enabled() ? ub.layoutElement() : nullptr;
    if (!e) return;
    // A negative answer is dropped before its priority counts, so a silent component at priority 5
    // cannot hide a 40 offered at priority 0.
    const float v = get(*e);
    if (v < 0.0f) return;
    const int p = e->layoutPriority();
    if (p > bestPriority) {
      bestPriority = p;
      best = v;
    } else if (p == bestPriority) {
      best = std::max(best, v);
    }
  });
  return std::max(best, 0.0f);
}

}  // namespace

float GetMinSize(RectTransform& rt, int axis) {
  return Query(rt, [axis](ILayoutElement& e) { return e.minSize(axis); });
}

float GetPreferredSize(RectTransform& rt, int axis) {
  // With min 80 and preferred 50 this returns 80.
  return std::max(GetMinSize(rt, axis),
                  Query(rt, [axis](ILayoutElement& e) { return e.preferredSize(axis); }));
}

float GetFlexibleSize(RectTransform& rt, int axis) {
  return Query(rt, [axis](ILayoutElement& e) { return e.flexibleSize(axis); });
}

bool IgnoresLayout(RectTransform& rt) {
  bool ignored = false;
  ForEachUIBehaviour(rt.gameObject(), [&](UIBehaviour& ub) {
    if (ILayoutElement* e = ub.enabled() ? ub.layoutElement() : nullptr) ignored = ignored || e->ignoresLayout();
  });
  return ignored;
}

}  // namespace LayoutUtility
}  // namespace engine

/*
 * Combines group settings down the hierarchy, either one step at a time or for a single object by
 * climbing its parents.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

CanvasGroup::Combined CanvasGroup::Apply(const Combined& above) const {
  Combined c = ignoreParentGroups ? Combined{} : above;
  c.alpha *= std::clamp(alpha, 0.0f, 1.0f);
  c.interactable = c.interactable && interactable;
  c.blocksRaycasts = c.blocksRaycasts && blocksRaycasts;
  return c;
}

CanvasGroup::Combined CanvasGroup::Effective(const GameObject& object) {
  std::vector<const CanvasGroup*> chain;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (auto* g : t->gameObject().GetComponents<CanvasGroup>())
      if (g->enabled()) {
        chain.push_back(g);
        stop = stop || g->ignoreParentGroups;
      }
    if (stop) break;
  }
  Combined c;
  // The chain was gathered from the object upwards, so it is folded in reverse, outermost group
  // first: alphas 0.5 and 0.5 give 0.25.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) c = (*it)->Apply(c);
  return c;
}

}  // namespace engine

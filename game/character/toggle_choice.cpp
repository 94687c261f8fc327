#include "game/character/toggle_choice.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace game {

using namespace engine;

std::vector<Toggle*> ChildToggles(const Transform& parent) {
  std::vector<Toggle*> out;
  for (int i = 0; i < parent.childCount(); ++i) out.push_back(parent.GetChild(i).GetComponent<Toggle>());
  return out;
}

bool SwitchOnOnly(const std::vector<Toggle*>& toggles, int index, std::string_view who) {
  if (index < 0 || index >= int(toggles.size()) || !toggles[size_t(index)]) {
    Log(std::string(who) + ": no option " + std::to_string(index) + " among " + std::to_string(toggles.size()));
    return false;
  }
  // A group that keeps one toggle on would refuse the "off" half while the panel is still coming
  // up (its toggles join the group only as each is enabled), leaving two on; it is allowed to
  // switch off for the moment, and one is on again before this returns.
  std::vector<std::pair<ToggleGroup*, bool>> groups;
  for (Toggle* t : toggles)
    if (ToggleGroup* g = t ? t->group() : nullptr;
        g && std::none_of(groups.begin(), groups.end(), [g](auto& e) { return e.first == g; })) {
      groups.emplace_back(g, g->allowSwitchOff);
      g->allowSwitchOff = true;
    }
  for (size_t i = 0; i < toggles.size(); ++i)
    if (Toggle* t = toggles[i]; t && int(i) != index) t->isOn = false;
  toggles[size_t(index)]->isOn = true;
  for (auto& [g, allow] : groups) g->allowSwitchOff = allow;
  return true;
}

}  // namespace game

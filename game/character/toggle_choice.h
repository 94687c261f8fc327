#pragma once

#include <string_view>
#include <vector>

#include "engine/core/transform.h"

namespace engine {
class Toggle;
}

namespace game {

// The toggles on the direct children of `parent`, in child order (null where a child has none),
// so position i stays option i.
std::vector<engine::Toggle*> ChildToggles(const engine::Transform& parent);

// Switches every other toggle off, then toggle `index` on, notifying as a tap would. An index
// with no toggle is logged under `who` and changes nothing, so a bad saved value never clears
// the choice on screen.
bool SwitchOnOnly(const std::vector<engine::Toggle*>& toggles, int index, std::string_view who);

}  // namespace game

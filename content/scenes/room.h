#pragma once

#include "engine/core/game_object.h"

namespace game {
class UpgradeManager;
}

namespace content {

// The player's room, set apart from the other environments, with its floor and wall looks per
// level, its decoration stages and its camera; and the upgrade panel with the three tracks on
// `canvas`. Wires both into `manager`.
void BuildRoom(game::UpgradeManager& manager, engine::Transform& canvas);

}  // namespace content

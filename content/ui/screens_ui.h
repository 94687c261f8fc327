#pragma once

#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace game {
class GameManager;
}

namespace content {

// The game manager's screen pieces: the right/wrong badge with the gauge's four zone highlights,
// the shared gauge image and its sprites, the resize tutorial, the green photo backdrop and the
// shop screen. Everything is wired straight into `gm`; `canvas` is the game UI.
void BuildManagerScreens(game::GameManager& gm, engine::Transform& canvas);

// A short "not enough money" notice that removes itself.
engine::Template NotEnoughMoneyTemplate();

}  // namespace content

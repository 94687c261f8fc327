/*
 * Declares the functions that build the loading and game scenes.
 */
#pragma once

#include "game/flow/level_catalogue.h"

namespace content {

void BuildLoadingScene();
void BuildGameScene(const game::LevelCatalogue& catalogue);

}  // namespace content

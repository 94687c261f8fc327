#pragma once

// The level's colouring, recolouring, printing and paint-over steps with their tools, palettes,
// patterns and step UI. What the player paints stays on the garment for the rest of the level.

#include "content/templates/templates.h"
#include "engine/core/game_object.h"

namespace game {
class Step;
}

namespace content {

// The spray step ("Coloring"): the spray gun on the tool rig, its spray and paint cup, the
// garment's palette along the bottom, the wanted colour at the top and the confirm button.
game::Step& AddColoringStep(const StepLists& lists);
// The print step ("Printing"): the roller on the tool rig, the pattern panel that slides away
// while printing, the wanted pattern, the undo and confirm buttons.
game::Step& AddPrintingStep(const StepLists& lists);
// The paint-over step ("PaintDress"): a brush under the finger paints the chosen pattern; the
// confirm button fills the whole garment with it.
game::Step& AddPaintDressStep(const StepLists& lists);
// The direct recolouring step ("Coloring2", tracked as a colouring step): each of the level's garments in turn, an arrow
// over it, the palette and a keep button.
game::Step& AddColorPartsStep(const StepLists& lists, engine::Transform& model);

}  // namespace content

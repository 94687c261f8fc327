#pragma once

// The styling steps' option lists, shared with the shop so an item's index means the same item
// (and the same lock) on both screens.

#include <vector>

#include "content/ui/customize_panels.h"
#include "game/styling/customize_step.h"

namespace content {

// Texture option 0 (the garment's own, filled at run time), the fabrics, then the patterns:
// fresh material templates for one step.
game::CustomizeStep::Materials StylingTextureOptions();
std::vector<OptionIcon> StylingTextureIcons();
// The colour options on plain cotton and their round swatches.
const game::CustomizeStep::Textures& StylingColourTextures();
std::vector<OptionIcon> StylingColourIcons();
// The belts worn on `model`, hidden: element 0 of each list is none, k the belt k.
void AddStylingBelts(engine::Transform& model, game::CustomizeStep::Objects& waistBelts,
                     game::CustomizeStep::Objects& hipBelts);
// Fills a step's colour lists for every material family.
void AddStylingColourFamilies(game::CustomizeStep& step);

}  // namespace content

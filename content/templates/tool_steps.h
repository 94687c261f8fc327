#pragma once

// The level's steaming, smoothing and decoration steps with their tools, cameras, effects and
// step UI, and the model's reaction bubble that their verdicts play on.

#include "content/templates/templates.h"
#include "engine/core/game_object.h"

namespace engine {
class Animator;
}
namespace game {
class Step;
}

namespace content {

// The steamer step ("Ironing"): framings for every camera focus, the dragged rig with the
// steamer, its switch, heat gauge, fire and stars. The level's first garment is creased when
// the level starts (when the step is played) and ironed.
game::Step& AddIroningStep(const StepLists& lists, engine::Transform& model);
// The smoothing-iron step ("Smoothing"): the first garment's mesh is wrinkled when the step
// starts and the iron presses the wrinkles out; the step ends once it has been on the garment
// long enough.
game::Step& AddSmoothingStep(const StepLists& lists);
// The decoration choice ("Decorate"): four pieces for the front of the first garment, a row of
// buttons, and the customer's wish shown on the step's screen.
game::Step& AddDecorationStep(const StepLists& lists, engine::Transform& model);

// A bubble above the model's head that shows a happy, sad or angry face on the triggers
// "happy", "sad" and "mad" (the level's head animator).
engine::Animator& AddReactionBubble(engine::Transform& model);

// The decoration a garment's customer asks for (index into DecorationNames()).
int WantedDecoration(std::string_view garmentName);

}  // namespace content

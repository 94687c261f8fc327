#pragma once

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/ui/sprite.h"

namespace game {
class StepsTracker;
}

namespace content {

struct StepLists;

// The pictograms of the hands-on steps, drawn once per run.
struct StepIcons {
  std::shared_ptr<engine::Sprite> resize, coloring, printing, ironing, cutting, smoothing, decorate, paint;
};
const StepIcons& StepTrackerIcons();

// One entry of the tracker row: the entry's root carries its StepUIComponents; its first child
// holds the connector line to the previous entry and, second, the badge the highlight enlarges
// (round background, icon, grey cover, tick and cross).
engine::Template StepTrackerEntryTemplate();

// The tracker row near the top of the screen, as a child of `canvas`, with its entry template and
// icons. It starts shown so its tracker wakes; the first step's start hook hides it.
game::StepsTracker& BuildStepTracker(engine::Transform& canvas);

// Hooks the steps under `steps` to the tracker: a step of a tracked kind (or the intro and the
// recap, which hide it) activates the tracker when it starts, any other step hides it; a tracked
// step's entry gets its tick when the step ends without a failure shown.
void FollowLevelSteps(engine::Transform& steps);

// A level's tracker: its own canvas beside the step canvas (whose children must stay one per
// step), the row, and the hooks on every step of `lists`. Call after the steps are added.
void AddStepTracker(engine::GameObject& root, const StepLists& lists);

}  // namespace content

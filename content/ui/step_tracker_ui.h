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

// How far down the screen (a fraction of its height, in portrait) the row and its plate reach.
// Step cameras keep the model's head below this band, so the row never sits across her face.
inline constexpr float kTrackerBandFromTop = 0.095f;

// The tracker row in the menu bar's line at the top of the screen, under a scaled header object
// that is a child of `canvas`, with its entry template and icons; the row's own image is the
// plate behind the entries. It starts shown so its tracker wakes; the first step's start hook
// hides it.
game::StepsTracker& BuildStepTracker(engine::Transform& canvas);

// Sizes the plate to the entries shown and shrinks the header when the row is wider than the
// room between the menu buttons. Called once the row has been built (at each tracked step start).
void FitTrackerPlate(game::StepsTracker& tracker);

// Hooks the steps under `steps` to the tracker: a step of a tracked kind (or the intro and the
// recap, which hide it) activates the tracker when it starts, any other step hides it; a tracked
// step's entry gets its tick when the step ends without a failure shown.
void FollowLevelSteps(engine::Transform& steps);

// A level's tracker: its own canvas beside the step canvas (whose children must stay one per
// step), the row, and the hooks on every step of `lists`. Call after the steps are added.
void AddStepTracker(engine::GameObject& root, const StepLists& lists);

}  // namespace content

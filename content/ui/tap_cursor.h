#pragma once

#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/cursor.h"

namespace content {

// A fingertip hint hand on the screen of a step: a Cursor that fades in after `awakeDelay`,
// plays the gesture of `state` and fades out once the player has held the pointer down for
// `duration` seconds in all. Sits at `anchor` (fractions of `parent`) and takes no taps.
game::Cursor& AddTapCursor(engine::RectTransform& parent, game::CursorState state, engine::Vec2 anchor,
                           float awakeDelay, float duration);

}  // namespace content

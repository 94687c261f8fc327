#pragma once

#include "engine/core/transform.h"

namespace content {

// The audience's emoji, hearts and stars, floating up the right edge of the view: a child of
// the camera, switched off until a level spawns.
void BuildEmojiOverlay(engine::Transform& camera);

}  // namespace content

#pragma once

#include "engine/ui/rect_transform.h"

namespace content {

// A turning ring of dots and "Loading..." in the middle of `cover`, the full-screen fader: it
// shows whenever the fader covers the screen (the cover's CanvasGroup carries the fade to it),
// so the moment a level is built behind the cover reads as loading, not as a blank screen.
void AddLoadingSign(engine::RectTransform& cover);

}  // namespace content

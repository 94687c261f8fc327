#pragma once

#include "engine/render/image.h"

namespace content {

// The game's application icon, drawn at `size` x `size` pixels (RGBA, transparent outside the
// tile): a cream top on a hanger over a pink tile. Drawn at each size rather than scaled, with
// lines kept at least a pixel wide and the fine stitching left out of the small sizes.
engine::Image DrawAppIcon(int size);

}  // namespace content

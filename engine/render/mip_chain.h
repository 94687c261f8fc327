#pragma once

#include <vector>

#include "engine/render/image.h"

namespace engine {

// The smaller levels of a mipmapped texture, built on the CPU: level k is max(1, size >> k) on
// each side, down to 1x1, each texel the average of the 2x2 texels below it (clamped at an odd
// edge). Uploading these levels instead of asking the driver to generate them keeps a first
// upload from stalling the frame: a software rasteriser generates mipmaps by drawing, and waits
// for that drawing before the upload returns.
std::vector<Image> BuildMipChain(const Image& base);

// Level `level` (1 or more) of an image of size w x h, on one side.
inline int MipSize(int size, int level) { return size >> level > 0 ? size >> level : 1; }

}  // namespace engine

/*
 * Shrinks an image by halves on the CPU until it is 1x1, each level made from the one before.
 */
#include "engine/render/mip_chain.h"

#include <algorithm>

namespace engine {
namespace {

Image HalfSize(const Image& src) {
  const int w = MipSize(src.width, 1), h = MipSize(src.height, 1), c = src.channels;
  Image dst(w, h, c);
  for (int y = 0; y < h; ++y) {
    // Height 5 gives 2 rows, from rows 0-1 and 2-3. The clamp takes effect when a side is 1, where
    // both samples read row 0.
    const int y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
      const std::uint8_t* a = src.At(x0, y0);
      const std::uint8_t* b = src.At(x1, y0);
      const std::uint8_t* d = src.At(x0, y1);
      const std::uint8_t* e = src.At(x1, y1);
      std::uint8_t* out = dst.At(x, y);
      // The + 2 rounds to nearest: 1, 2, 2 and 2 give 2, not 1.
      for (int k = 0; k < c; ++k) out[k] = std::uint8_t((a[k] + b[k] + d[k] + e[k] + 2) / 4);
    }
  }
  return dst;
}

}  // namespace

std::vector<Image> BuildMipChain(const Image& base) {
  std::vector<Image> levels;
  if (base.empty() || base.pixels.size() != size_t(base.width) * size_t(base.height) * size_t(base.channels))
    return levels;
  while (true) {
    const Image& below = levels.empty() ? base : levels.back();
    if (below.width <= 1 && below.height <= 1) break;
    Image next = HalfSize(below);
    levels.push_back(std::move(next));
  }
  return levels;
}

}  // namespace engine

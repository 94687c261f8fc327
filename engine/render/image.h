#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A plain pixel buffer of 8-bit channels (3 = RGB, 4 = RGBA). Row 0 is the bottom row, matching
// texture and read-back coordinates (origin 0,0 at the bottom-left); PNG files store the top row
// first, and the PNG codec flips.
struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<std::uint8_t> pixels;

  Image() = default;
  Image(int w, int h, int c) : width(w), height(h), channels(c), pixels(size_t(w) * h * c, 0) {}

  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* At(int x, int y) { return pixels.data() + (size_t(y) * width + x) * channels; }
  const std::uint8_t* At(int x, int y) const {
    return pixels.data() + (size_t(y) * width + x) * channels;
  }
};

}  // namespace engine

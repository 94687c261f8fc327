#pragma once

namespace engine {

// The drawable size in pixels, kept current by the platform layer.
struct Screen {
  static inline int width = 540;
  static inline int height = 960;
  static inline float dpi = 96.0f;
};

}  // namespace engine

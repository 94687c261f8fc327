#pragma once

#include "engine/math/math.h"

namespace engine {

// Scene-wide lighting, read by the render pass every frame.
struct RenderSettings {
  // Light that reaches every surface from all sides (added to the directional lights).
  static inline Color ambientLight{0.45f, 0.45f, 0.5f, 1.0f};
  static inline float ambientIntensity = 1.0f;

  static void Reset() {
    ambientLight = {0.45f, 0.45f, 0.5f, 1.0f};
    ambientIntensity = 1.0f;
  }
};

}  // namespace engine

#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
      screen.y <= 0.0f)
    return 1.0f;
  const float wr = screen.x / referenceResolution.x;
  const float hr = screen.y / referenceResolution.y;
  if (expandOnWiderScreens && wr > hr) return hr;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(wr, hr);
    case ScreenMatchMode::Shrink:
      return std::max(wr, hr);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending in log space makes a 2x and a 0.5x ratio average to 1, as they should.
  const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(std::log2(wr) * (1.0f - t) + std::log2(hr) * t);
}

}  // namespace engine

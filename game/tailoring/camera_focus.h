#pragma once

#include <cstdint>

namespace game {

// The framings of the tool steps: each picks a camera angle, a tool start position and the drag
// limits of the tool (child or entry index = value).
enum class CameraFocus : std::int32_t {
  wholeBody = 0,
  tops = 1,
  bottoms = 2,
  forSleeves = 3,
  forSkirts = 4,
  forDressAOC = 5,
};
inline constexpr int kCameraFocusCount = 6;

// Which tool a tool switch drives (and so which machine loop it plays).
enum class PainterType : std::int32_t { steam = 0, paint = 1, print = 2 };

}  // namespace game

#pragma once

#include <optional>
#include <string_view>

namespace game {

// The kinds of level step the tracker knows. A step's kind is read from its object's name, so
// the level's step objects are named exactly like these values.
enum class StepTypes {
  Intro,
  Outro,
  ResizeClothes,
  Coloring,
  Coloring2,
  Printing,
  Ironing,
  CutClothes,
  Smoothing,
  Decorate,
  PaintDress,
};

// The kind named exactly `name`, or nothing for any other text.
std::optional<StepTypes> ParseStepType(std::string_view name);
std::string_view ToString(StepTypes type);

}  // namespace game

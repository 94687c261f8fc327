/*
 * Parsing and naming both scan one table from the top and take the first match.
 */
#include "game/flow/step_types.h"

#include <array>
#include <utility>

namespace game {

namespace {
// CutClothes has two rows: both texts parse to it, but ToString gives "CutClothes" because that
// row comes first. The size must match the rows, since a spare entry would pair Intro with empty
// text.
constexpr std::array<std::pair<StepTypes, std::string_view>, 12> kNames{{
    {StepTypes::Intro, "Intro"},
    {StepTypes::Outro, "Outro"},
    {StepTypes::ResizeClothes, "ResizeClothes"},
    {StepTypes::Coloring, "Coloring"},
    {StepTypes::Coloring2, "Coloring2"},
    {StepTypes::Printing, "Printing"},
    {StepTypes::Ironing, "Ironing"},
    {StepTypes::CutClothes, "CutClothes"},
    {StepTypes::Smoothing, "Smoothing"},
    {StepTypes::Decorate, "Decorate"},
    {StepTypes::PaintDress, "PaintDress"},
    {StepTypes::CutClothes, "LineCut"},  // traced cuts share the cutting entry
}};
}  // namespace

std::optional<StepTypes> ParseStepType(std::string_view name) {
  for (const auto& [type, text] : kNames)
    if (text == name) return type;
  return std::nullopt;
}

std::string_view ToString(StepTypes type) {
  for (const auto& [t, text] : kNames)
    if (t == type) return text;
  return {};
}

}  // namespace game

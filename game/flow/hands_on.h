#pragma once

#include <string_view>

namespace game {

// The kinds of hands-on step a catalogue entry can list in `handsOn`, and the level template
// registers its steps under. A new kind of step joins with one line here.
inline constexpr std::string_view kHandsOnKinds[] = {
    "cut",      // hold the finger down to cut along the garment's cut lines
    "lineCut",  // trace drawn lines with the scissors
    "resize",   // drag a gauge into its target zone
    "iron",     // steam the creases out without burning the garment
    "smooth",   // press the wrinkles out of the garment with the smoothing iron
    "decorate", // pick the decoration the customer asked for
    "color",      // spray the garment with the colour the customer asked for
    "colorParts", // give each piece of the outfit its wanted colour, one at a time
    "print",      // roll the wanted print onto the garment, with undo
    "paint",      // paint the wanted pattern on freely, then fill the garment with it
    "restyleTop",    // give the top a new fabric and colour
    "restyleBottom", // give the bottom a new fabric and colour
};

inline constexpr bool IsHandsOnKind(std::string_view kind) {
  for (std::string_view known : kHandsOnKinds)
    if (known == kind) return true;
  return false;
}

}  // namespace game

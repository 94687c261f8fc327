#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Names for the 32 object layers (GameObject::layer) and masks built from them. Layer 0 is
// "Default"; the game names the others at start-up. The table is process-wide, like the layers.
struct LayerMask {
  static constexpr int kLayerCount = 32;
  static constexpr int Everything = ~0;
  static constexpr int Nothing = 0;

  // The layer with that name, or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // The name of a layer; empty for unnamed or out-of-range layers.
  static std::string LayerToName(int layer);
  // Bits of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  // Names (or renames) a layer; an empty name clears it. Out-of-range layers are ignored.
  static void SetLayerName(int layer, std::string name);
  // Back to the start-up table (only "Default").
  static void ResetNames();

  // The bit of a layer; an out-of-range layer counts as Default, so bad data never shifts by an
  // invalid amount.
  static int LayerBit(int layer);
  static bool Contains(int mask, int layer) { return (mask & LayerBit(layer)) != 0; }
};

}  // namespace engine

/*
 * Holds one table of layer names and turns names into layer numbers and mask bits. Lookups scan
 * upwards from layer 0, so the lowest layer wins when two share a name.
 */
#include "engine/physics/layer_mask.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
  // Built on first use, so it is ready even for callers running during static initialisation.
  static std::array<std::string, LayerMask::kLayerCount> names = [] {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}

bool InRange(int layer) {
  return layer >= 0 && layer < LayerMask::kLayerCount;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers store empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[size_t(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return InRange(layer) ? Names()[size_t(layer)] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    // Shifting an unsigned 1 lets layer 31 use the top bit.
    if (layer >= 0) mask |= 1u << unsigned(layer);
  }
  return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (!InRange(layer)) return;
  Names()[size_t(layer)] = std::move(name);
}

void LayerMask::ResetNames() {
  auto& names = Names();
  for (auto& n : names) n.clear();
  names[0] = "Default";
}

int LayerMask::LayerBit(int layer) {
  return static_cast<int>(1u << unsigned(InRange(layer) ? layer : 0));
}

}  // namespace engine

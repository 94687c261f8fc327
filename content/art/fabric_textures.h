#pragma once

// Tileable fabric textures, drawn in code. Albedo maps are light grey-to-white detail meant to
// be tinted by the material colour (except the iridescent organza and the patterns, which carry
// their own colours); each comes with a height field turned into a tangent-space normal map.

#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace content {

// Heights 0..1 over a w x h tile (row 0 at the bottom), tileable.
struct HeightField {
  int width = 0;
  int height = 0;
  std::vector<float> h;
  float& At(int x, int y) { return h[size_t(y) * size_t(width) + size_t(x)]; }
  float At(int x, int y) const;  // wraps around
};

// A tangent-space normal map (+Y of the map along +v) from a tileable height field.
std::shared_ptr<engine::Texture2D> NormalMapFromHeight(const HeightField& field, float strength);

// An albedo map and the heights it was drawn from.
struct FabricTile {
  std::shared_ptr<engine::Texture2D> albedo;
  HeightField height;
};

enum class FabricKind {
  Denim,
  Cotton,
  Knit,
  Leather,
  Silk,
  Lace,
  Organza,
  OrganzaIridescent,
  Glitter
};
inline constexpr int kFabricTileSize = 256;

// Built fresh on each call; fabrics.cpp keeps one of each.
FabricTile MakeFabricTile(FabricKind kind);

enum class PatternKind { Checked, Floral, Leopard, Stripes };
// Coloured, tileable pattern art.
std::shared_ptr<engine::Texture2D> MakePatternTexture(PatternKind kind);

}  // namespace content

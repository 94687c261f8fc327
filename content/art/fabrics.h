#pragma once

// Fabric materials by catalogue name ("Denim_Blue", "Glitter_Pink", "Patterns_Floral"): a family
// and a colour (or, for patterns, the pattern). Each material and texture is built once and
// shared; a renderer that wants to change one asks for its own instance.
//
// Families and their shaders:
//   Denim, Cotton, Knit, Leather, Silk: "Lit", "_BaseMap" detail x "_BaseColor", "_BumpMap".
//   Dantelle (lace), Organza:           "Lit", alpha blended (sheer), "_BumpMap".
//   Glitter:                            "Glitter", "_BaseColor" plus "_Sparkle*" settings.
//   Patterns:                           "Pattern", "_Texture" (the coloured art) x "_Color".
// The colour of every family but Patterns is the material's main colour ("_BaseColor"), so a
// styling step can recolour an instance with SetColor. All fabrics draw both faces: a garment
// is a single sheet seen from inside through its openings.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace content {

// Any "Family_Colour" of a known family resolves: known colour words (the catalogue's, the
// swatches', a few more; any letter case) get their colour, others a steady colour of their
// own (logged once). An unknown family or pattern gives a plain grey material and a log line.
std::shared_ptr<engine::Material> FabricMaterial(std::string_view name);

// The catalogue's material names.
std::span<const std::string_view> FabricMaterialNames();
// "Glitter", "Dantelle", "Organza", "Patterns", "Denim", "Cotton", "Leather", "Silk", "Knit".
std::span<const std::string_view> FabricFamilies();

struct Swatch {
  std::string_view name;
  engine::Color color;
};
// Twelve named colours for the styling steps.
std::span<const Swatch> SwatchColors();

// The four pattern textures, in order: checked, floral, leopard, stripes (tileable, coloured).
std::span<const std::shared_ptr<engine::Texture2D>> PatternTextures();
// "Checked", "Floral", "Leopard", "Stripes".
std::span<const std::string_view> PatternNames();

// The shared detail texture and normal map of a family (null for an unknown family; Patterns
// gives the cotton ones).
std::shared_ptr<engine::Texture2D> FabricDetailTexture(std::string_view family);
std::shared_ptr<engine::Texture2D> FabricNormalMap(std::string_view family);

}  // namespace content

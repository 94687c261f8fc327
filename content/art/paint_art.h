#pragma once

// The art of the colouring and printing steps: the spray gun and the print roller, the pattern
// textures (drawn here, tileable), their swatches, the colour swatches and the palettes of the
// garments. Everything is made once and shared.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

namespace content {

// A spray gun, vertex coloured: the nozzle points +Y (into the garment once the tool's up axis
// is turned to it) and sits kSprayStandOff short of the tool's origin, the grip hangs below.
std::shared_ptr<engine::Mesh> SprayGunMesh();
inline constexpr float kSprayStandOff = 0.07f;
// The gun's paint cup (white: its material takes the spray colour).
std::shared_ptr<engine::Mesh> SprayCupMesh();
// A paint roller, vertex coloured: the handle and frame; the drum touches the fabric at the
// origin, its axis along X.
std::shared_ptr<engine::Mesh> RollerFrameMesh();
// The roller's drum, u around it, so its material's base map shows the loaded pattern.
std::shared_ptr<engine::Mesh> RollerDrumMesh();

// The patterns, in button order.
inline constexpr int kPatternCount = 6;
std::span<const std::string_view> PrintNames();  // "Stripes", "Dots", "Checks", "Florals", "Hearts", "Stars"
// A pattern as a print: coloured motifs on a clear ground (the fabric shows between them).
// Tiles seamlessly.
std::shared_ptr<engine::Texture2D> PrintPattern(int index);
// The same pattern on a coloured ground, covering the fabric (paint-over fills).
std::shared_ptr<engine::Texture2D> FabricPattern(int index);
// A round swatch of a pattern, for its button and the hint.
std::shared_ptr<engine::Sprite> PatternSwatch(int index);

// A round swatch of one colour, for a palette button and the hint.
std::shared_ptr<engine::Sprite> ColorSwatch(const engine::Color& color);

// The spray palette of a garment (five colours that suit it) and the one its customer wants.
std::vector<engine::Color> PaletteFor(std::string_view garmentName);
int WantedColor(std::string_view garmentName);
// The pattern a garment's customer wants printed or painted on it.
int WantedPattern(std::string_view garmentName);

}  // namespace content

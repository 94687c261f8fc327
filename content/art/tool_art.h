#pragma once

// The art of the hand-held tool steps and the garment decorations: the steamer, the smoothing
// iron, creased fabric normal maps, the steamer's smooth patch, reaction faces and the
// decoration pieces with their button icons. Everything is made once and shared.

#include <memory>
#include <span>
#include <string_view>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

namespace content {

// A hand-held garment steamer, vertex coloured (AccessoryMaterial()). Its steam plate is at the
// top (+Y, about kSteamerReach from the origin) facing +Y: the tool's up axis is turned into the
// garment, so the plate lies on the fabric. The handle runs down from the head.
std::shared_ptr<engine::Mesh> SteamerMesh();
inline constexpr float kSteamerReach = 0.05f;

// A smoothing iron, vertex coloured: the sole on y = 0 (pointing +Z), the body and handle above.
std::shared_ptr<engine::Mesh> SmoothingIronMesh();

// `smooth` (a tileable fabric normal map) with creases pressed into it, about six creases across
// a garment drawn at `tiling` repeats. Made once per map and tiling.
std::shared_ptr<engine::Texture2D> CreasedNormalMap(const std::shared_ptr<engine::Texture2D>& smooth,
                                                    float tiling);
// The steamer's stamp: a flat normal with a soft round edge (for a normal paint layer).
std::shared_ptr<engine::Texture2D> SteamPatchDecal();

enum class Reaction { happy, sad, mad };
// A round face for the model's reaction bubble.
std::shared_ptr<engine::Texture2D> ReactionFace(Reaction reaction);

// The decorations a garment can be given, in button order.
inline constexpr int kDecorationCount = 4;
std::span<const std::string_view> DecorationNames();  // "Bow", "Flower", "Star", "Heart"
// A decoration piece, about 0.07 across, facing -Z, vertex coloured.
std::shared_ptr<engine::Mesh> DecorationMesh(int index);
// A ring of small stitches round a decoration sewn on (centred like the decorations).
std::shared_ptr<engine::Mesh> DecorationStitchesMesh();
// Its picture for the choice buttons.
std::shared_ptr<engine::Sprite> DecorationIcon(int index);
// A round heat gauge icon (a flame) and the gauge's fill.
std::shared_ptr<engine::Sprite> FlameIcon();

}  // namespace content

#pragma once

// Garment meshes for every garment of the catalogue, their small versions for the thrift-shop
// rack, the wire hanger, the round rack and the resizer parts.
//
// A garment mesh sits in model space (feet on y = 0, facing -Z), fitted to DefaultBody(), so
// it is a child of the model at the identity pose. It has one sub-mesh and exactly four blend
// shapes, by index (weights 0..100):
//   0 "cutShorter": the hem rises by 35 % of the length; the upper part stays.
//   1 "wider":      +25 % radius, most at the hem (nothing at the neckline or waistband).
//   2 "narrower":   -25 % radius the same way, stopping just above the skin.
//   3 "flyAway":    one front panel (a jacket front, a skirt front, a trouser shin) swings
//                   forward and up about 0.15 units.
// uvs cover the unit square: every piece of the garment has its own island, all at one texel
// density; the main piece has its seam at the centre back (the front is in one piece).
//
// Every mesh is built once and shared; unknown names give null and a log line.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace content {

inline constexpr int kCutShorterShape = 0;
inline constexpr int kWiderShape = 1;
inline constexpr int kNarrowerShape = 2;
inline constexpr int kFlyAwayShape = 3;
inline constexpr std::array<std::string_view, 4> kGarmentShapeNames{"cutShorter", "wider",
                                                                    "narrower", "flyAway"};

// The catalogue's garment object names, in catalogue order.
std::span<const std::string_view> GarmentNames();
bool IsGarmentName(std::string_view name);
// "HangerUpper", "HangerLower" or "HangerFull"; empty for an unknown garment.
std::string_view HangerParentName(std::string_view garmentName);
// "Hanger_<garment>".
std::string HangerPieceName(std::string_view garmentName);

std::shared_ptr<engine::Mesh> GarmentMesh(std::string_view garmentName);

// The garment as it hangs flat on a hanger, about a third of its size, with the same four
// blend shapes. Takes the garment name or the hanger piece name ("Hanger_Top_Crop"). Its origin
// is the point it hangs from: put it under the hanger parent of HangerAnchor().
std::shared_ptr<engine::Mesh> HangerGarmentMesh(std::string_view name);
inline constexpr float kHangerScale = 0.35f;

// The wire hanger: the hook's top at y = kHangerHookTop, the neck at the origin, the shoulders
// sloping down to the bar at y = kHangerBarY; facing -Z. Vertex colours (use
// AccessoryMaterial()).
std::shared_ptr<engine::Mesh> HangerMesh();
inline constexpr float kHangerHookTop = 0.06f;
inline constexpr float kHangerBarY = -0.036f;
inline constexpr float kHangerHalfWidth = 0.075f;
// Where a hanger parent ("HangerUpper", "HangerLower", "HangerFull") sits on the hanger: tops
// and dresses hang from the neck, bottoms from the bar just behind them.
engine::Vec3 HangerAnchor(std::string_view hangerParentName);

// A round clothes rack: a weighted base, a central pole and a ring the hangers hook onto
// (ring centre line at kRackRingHeight, radius kRackRingRadius), sized for the hanger pieces
// so the longest gown clears the floor. Vertex colours.
std::shared_ptr<engine::Mesh> RackMesh();
inline constexpr float kRackRingHeight = 0.78f;
inline constexpr float kRackRingRadius = 0.34f;
inline constexpr float kRackTubeRadius = 0.008f;

// The resizer parts ("Flip_Sleeves", "Flip_Hem", ...): small pieces in model space where they
// sit on the body, with the same four blend shapes as garments.
std::span<const std::string_view> ResizerPartNames();
std::shared_ptr<engine::Mesh> ResizerPartMesh(std::string_view flipName);

}  // namespace content

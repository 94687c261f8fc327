#pragma once

// Belts for the styling steps, fitted round the model over her garments: waist belts at the
// natural waist and hip belts slung low. Colours are per vertex (draw with AccessoryMaterial).

#include <memory>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace content {

inline constexpr int kWaistBeltCount = 4;
inline constexpr int kHipBeltCount = 4;

std::shared_ptr<engine::Mesh> WaistBeltMesh(int index);  // 1..4
std::shared_ptr<engine::Mesh> HipBeltMesh(int index);    // 1..4

// The band and buckle colours of each belt, for the option icons.
struct BeltLook {
  engine::Color band, buckle;
  bool studded = false;
};
BeltLook WaistBeltLook(int index);
BeltLook HipBeltLook(int index);

}  // namespace content

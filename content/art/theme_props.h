#pragma once

// The props of the themed-outfit levels beside the model: a little rail with the themed cape and
// its big bow on a hanger, and the star wand leaning on it. Vertex coloured (AccessoryMaterial()),
// standing on the floor at their origin, the front toward -Z.

#include <memory>

#include "engine/render/mesh.h"

namespace content {

std::shared_ptr<engine::Mesh> ThemeRailMesh();
std::shared_ptr<engine::Mesh> ThemeWandMesh();

}  // namespace content

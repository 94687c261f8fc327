#pragma once

#include <span>

#include "engine/render/mesh.h"

namespace engine {

// One level of detail to build: drawn below `screenHeight` of the view's height, with about
// `triangleShare` of the full mesh's triangles, moving the surface by at most `maxError` of the
// mesh's size.
struct LodGoal {
  float screenHeight = 0.0f;
  float triangleShare = 0.5f;
  float maxError = 0.01f;
};

// Builds the mesh's levels of detail by collapsing edges over its own vertices (so uvs, blend
// shapes and later in-place edits apply to every level), keeping seams and open edges in
// place. A level that would not save at least a fifth of the level before it is left out, so
// small meshes get none. Replaces any levels the mesh had; returns how many it has now.
int GenerateLods(Mesh& mesh, std::span<const LodGoal> goals);

}  // namespace engine

#pragma once

// The tools of the hands-on steps: the scissors (two blades that open and close about their
// pivot) and the tutorial hand, in their own space (the scissors point along +X).

#include <memory>

#include "engine/render/mesh.h"

namespace content {

// One blade with its finger ring; the pivot is the origin, the tip at +X.
std::shared_ptr<engine::Mesh> ScissorBladeMesh(bool upper);
// An open hand with a pointing finger; the fingertip is the origin, the palm below it.
std::shared_ptr<engine::Mesh> TutorialHandMesh();

}  // namespace content

#pragma once

#include <memory>

#include "engine/render/mesh.h"

namespace engine::primitives {

// Ready-made meshes with normals, tangents and uvs (u along +X, v along +Y). Flat shapes face
// -Z, towards a camera that looks along +Z.

// A w x h quad centred on the origin.
std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
// A grid of segX x segY quads (for meshes that will bend or morph).
std::shared_ptr<Mesh> Plane(float width, float height, int segX, int segY);
// A uv sphere (rings >= 2, segments >= 3); u starts at -Z, so the side facing the default
// camera shows the start of the texture.
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int rings = 16, int segments = 32);
// A cube of edge `size`, four vertices per face.
std::shared_ptr<Mesh> Cube(float size = 1.0f);

}  // namespace engine::primitives

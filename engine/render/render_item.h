#pragma once

#include <vector>

#include "engine/math/math.h"

namespace engine {

class Material;
class Mesh;
class Renderer;

// One sub-mesh to draw with one material, valid for the frame it was collected in.
struct DrawItem {
  const Mesh* mesh = nullptr;
  int subMesh = 0;
  int lod = 0;  // the mesh's level of detail to draw (0: the full mesh)
  const Material* material = nullptr;
  Mat4 model{1.0f};
  const Renderer* renderer = nullptr;
  int sortingOrder = 0;
  float viewDepth = 0.0f;  // camera-space depth of the renderer's centre, for sorting
};

// Where renderers hand their draw items during a camera's pass.
struct RenderItemSink {
  std::vector<DrawItem> items;
  const Renderer* current = nullptr;  // set by the render system around each renderer
  int currentOrder = 0;

  void Add(const Mesh& mesh, int subMesh, const Material& material, const Mat4& model) {
    DrawItem d;
    d.mesh = &mesh;
    d.subMesh = subMesh;
    d.material = &material;
    d.model = model;
    d.renderer = current;
    d.sortingOrder = currentOrder;
    items.push_back(d);
  }
};

}  // namespace engine

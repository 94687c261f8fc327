#pragma once

#include "engine/render/renderer.h"

namespace engine {

class MeshFilter;

// Draws the mesh of the MeshFilter on the same object, sub-mesh i with material i.
class MeshRenderer : public Renderer {
 public:
  Bounds localBounds() const override;
  void CollectDrawItems(const Camera& camera, RenderItemSink& sink) override;
  std::unique_ptr<Component> Clone() const override;
};

}  // namespace engine

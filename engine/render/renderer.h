#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

namespace engine {

class Camera;
class Mesh;
struct RenderItemSink;

// Base of everything drawn in the 3D pass. A renderer draws while it is enabled and its object
// is active in the hierarchy, and its object's layer is in the camera's culling mask.
//
// Materials: sharedMaterials() are the assets as assigned (possibly shared with other
// renderers); material()/materials() return this renderer's own instances, copied from the shared
// ones on first access and then kept (and reported by sharedMaterials() too), so editing them
// never touches another renderer. Sub-mesh i draws with material i (the last one repeats).
class Renderer : public Component {
 public:
  ~Renderer() override;

  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // Element 0, or null when there is none.
  std::shared_ptr<Material> sharedMaterial() const;
  // Replaces element 0 (adding it when empty).
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // This renderer's own instance of element 0 (created on first access; a renderer without
  // materials gets a fresh lit one). Never null.
  std::shared_ptr<Material> material();
  // Assigns element 0 as this renderer's own (not copied again on the next material() call).
  void SetMaterial(std::shared_ptr<Material> material);
  // Own instances of every element (copied where not yet own).
  std::vector<std::shared_ptr<Material>> materials();
  // Assigns all elements as given; they count as own, so reading them back does not copy.
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

  // World-space box around what is drawn (empty box at the object's position when nothing is).
  virtual Bounds bounds() const;
  // The local-space box, before the object's transform.
  virtual Bounds localBounds() const = 0;

  // Draw order tie-breaker inside a queue (higher draws later).
  int sortingOrder = 0;

  // Whether the render pass should consider this renderer now.
  bool isVisible() const;

  // Called by the render system for each camera that sees the renderer: hands the mesh(es) to
  // draw to the sink. Camera-facing renderers (lines, particles) build their geometry here.
  virtual void CollectDrawItems(const Camera& camera, RenderItemSink& sink) = 0;

  // Every live renderer (enabled or not), in order of creation; for the render pass.
  static const std::vector<Renderer*>& all();

 protected:
  Renderer();
  // Copies the renderer settings (for Clone of derived renderers).
  void CopyRendererSettings(const Renderer& other);

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> own_;
};

}  // namespace engine

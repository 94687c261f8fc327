#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  // The mesh as assigned (possibly shared with other filters).
  std::shared_ptr<Mesh> sharedMesh;

  // This filter's own copy of the shared mesh, made on first access so edits stay local
  // (an empty mesh when none was assigned). Never null.
  std::shared_ptr<Mesh> mesh();
  // Assigns a mesh as this filter's own (no copy on the next mesh() call).
  void SetMesh(std::shared_ptr<Mesh> m);

  std::unique_ptr<Component> Clone() const override;

 private:
  bool own_ = false;
};

}  // namespace engine

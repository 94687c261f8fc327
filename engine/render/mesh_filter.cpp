/*
 * Gives each filter a mesh that may be shared, and swaps it for a private copy when a caller first
 * asks for one to edit.
 */
#include "engine/render/mesh_filter.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (!sharedMesh) {
    sharedMesh = std::make_shared<Mesh>();
    own_ = true;
  } else if (!own_) {
    auto copy = std::make_shared<Mesh>(*sharedMesh);
    copy->name = sharedMesh->name + " (Instance)";
    sharedMesh = std::move(copy);
    own_ = true;
  }
  return sharedMesh;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
  sharedMesh = std::move(m);
  // Null leaves own_ false.
  own_ = sharedMesh != nullptr;
}

std::unique_ptr<Component> MeshFilter::Clone() const {
  auto c = std::make_unique<MeshFilter>();
  c->sharedMesh = sharedMesh;
  return c;
}

}  // namespace engine

/*
 * Turns the mesh of the MeshFilter on the same object into draw items, one for each sub-mesh that
 * has a material.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_item.h"

namespace engine {

Bounds MeshRenderer::localBounds() const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  return f && f->sharedMesh ? f->sharedMesh->bounds() : Bounds();
}

void MeshRenderer::CollectDrawItems(const Camera& /*camera*/, RenderItemSink& sink) {
  const MeshFilter* f = GetComponent<MeshFilter>();
  if (!f || !f->sharedMesh) return;
  const Mesh& mesh = *f->sharedMesh;
  const auto& mats = sharedMaterials();
  if (mats.empty() || mesh.subMeshCount() == 0) return;
  const Mat4 model = transform().localToWorldMatrix();
  for (int i = 0; i < mesh.subMeshCount(); ++i) {
    // Sub-meshes past the last material reuse it: with 2 materials, sub-meshes 0, 1 and 2 get
    // materials 0, 1 and 1. An empty slot skips its sub-mesh.
    const Material* m = mats[size_t(std::min(i, int(mats.size()) - 1))].get();
    if (m) sink.Add(mesh, i, *m, model);
  }
}

std::unique_ptr<Component> MeshRenderer::Clone() const {
  auto c = std::make_unique<MeshRenderer>();
  c->CopyRendererSettings(*this);
  return c;
}

}  // namespace engine

#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/render_item.h"

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  if (mesh == mesh_) return;
  std::vector<float> kept(mesh ? size_t(mesh->blendShapeCount()) : 0, 0.0f);
  if (mesh && mesh_) {
    // Same-named shapes keep their weight, so swapping in a variant of a garment keeps its cut.
    for (int i = 0; i < mesh->blendShapeCount(); ++i) {
      const int old = mesh_->GetBlendShapeIndex(mesh->GetBlendShapeName(i));
      if (old >= 0 && old < int(weights_.size())) kept[size_t(i)] = weights_[size_t(old)];
    }
  }
  mesh_ = std::move(mesh);
  weights_ = std::move(kept);
  baked_.reset();
  dirty_ = true;
  ++deformVersion_;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (!mesh_ || index < 0 || index >= mesh_->blendShapeCount()) {
    Log("SkinnedMeshRenderer" + (hasAwoken() ? " on " + name() : std::string()) + ": no blend shape " +
        std::to_string(index) + "; weight ignored");
    return;
  }
  if (weights_.size() < size_t(mesh_->blendShapeCount()))
    weights_.resize(size_t(mesh_->blendShapeCount()), 0.0f);
  weight = Mathf::Clamp(weight, 0.0f, 100.0f);
  float& w = weights_[size_t(index)];
  if (w == weight) return;
  w = weight;
  dirty_ = true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || index >= int(weights_.size())) return 0.0f;
  return weights_[size_t(index)];
}

bool SkinnedMeshRenderer::anyWeight() const {
  return std::any_of(weights_.begin(), weights_.end(), [](float w) { return w != 0.0f; });
}

void SkinnedMeshRenderer::UpdateMorph() {
  if (!mesh_) return;
  const bool meshChanged = bakedFromVersion_ != mesh_->version();
  if (baked_ && !dirty_ && !meshChanged) return;
  if (weights_.size() < size_t(mesh_->blendShapeCount()))
    weights_.resize(size_t(mesh_->blendShapeCount()), 0.0f);
  if (!baked_ || bakedTopology_ != mesh_->topologyVersion()) {
    // The copy brings indices, uvs and sub-meshes; morphs then only rewrite positions and
    // normals, so the backend re-uploads just those.
    baked_ = std::make_unique<Mesh>(*mesh_);
    baked_->ClearBlendShapes();
    baked_->name = mesh_->name + " (Baked)";
    bakedTopology_ = mesh_->topologyVersion();
  }
  // Straight into the baked arrays: same sizes every time, so no allocation per morph.
  ApplyBlendShapes(*mesh_, weights_, baked_->mutableVertices(), baked_->mutableNormals());
  baked_->RecalculateBounds();
  baked_->MarkModified();
  bakedFromVersion_ = mesh_->version();
  dirty_ = false;
  ++morphCount_;
  ++deformVersion_;
}

const Mesh* SkinnedMeshRenderer::bakedMesh() {
  UpdateMorph();
  return baked_.get();
}

const std::vector<Vec3>& SkinnedMeshRenderer::currentVertices() {
  static const std::vector<Vec3> empty;
  const Mesh* m = bakedMesh();
  return m ? m->vertices() : empty;
}

std::uint64_t SkinnedMeshRenderer::deformVersion() const {
  // A pending change counts already, so a collider that polls sees it before the next morph.
  return deformVersion_ + ((dirty_ || (mesh_ && baked_ && bakedFromVersion_ != mesh_->version())) ? 1 : 0);
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) {
  if (const Mesh* m = bakedMesh()) {
    out = *m;
    out.ClearBlendShapes();
  } else {
    out.Clear();
  }
}

Bounds SkinnedMeshRenderer::localBounds() const {
  if (!mesh_) return Bounds();
  if (!anyWeight()) return mesh_->bounds();
  // The box must follow the morph, or culling would clip a garment that grew.
  const_cast<SkinnedMeshRenderer*>(this)->UpdateMorph();
  return baked_ ? baked_->bounds() : mesh_->bounds();
}

void SkinnedMeshRenderer::CollectDrawItems(const Camera& /*camera*/, RenderItemSink& sink) {
  if (!mesh_) return;
  const auto& mats = sharedMaterials();
  if (mats.empty() || mesh_->subMeshCount() == 0) return;
  // With no shape in use the shared mesh is drawn, so many copies of a garment upload once.
  const Mesh* mesh = anyWeight() ? bakedMesh() : mesh_.get();
  const Mat4 model = transform().localToWorldMatrix();
  for (int i = 0; i < mesh->subMeshCount(); ++i) {
    const Material* m = mats[size_t(std::min(i, int(mats.size()) - 1))].get();
    if (m) sink.Add(*mesh, i, *m, model);
  }
}

std::unique_ptr<Component> SkinnedMeshRenderer::Clone() const {
  auto c = std::make_unique<SkinnedMeshRenderer>();
  c->CopyRendererSettings(*this);
  c->mesh_ = mesh_;
  c->weights_ = weights_;
  return c;
}

}  // namespace engine

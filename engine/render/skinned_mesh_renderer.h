#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// Draws a mesh deformed by its blend shapes. Weights are 0..100 per shape (values outside are
// clamped). The morph runs on the CPU, lazily: only when a weight or the mesh has changed since
// the last morph, and only when someone needs the result (the render pass, a mesh collider).
class SkinnedMeshRenderer : public Renderer {
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  // Weights of shapes the new mesh also has are kept; the rest start at 0.
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);

  // Index out of range (or no mesh) is ignored with a log line / reads 0.
  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;
  const std::vector<float>& blendShapeWeights() const { return weights_; }

  // The mesh as drawn now: positions and normals morphed, everything else as the shared mesh.
  // Null when there is no mesh. Stays valid (and the same object) until the mesh is replaced.
  const Mesh* bakedMesh();
  // Morphed vertex positions in local space (empty without a mesh).
  const std::vector<Vec3>& currentVertices();
  // Bumps whenever the baked mesh changes (a morph or a new mesh); a collider compares it to
  // know when to rebuild.
  std::uint64_t deformVersion() const;
  // Copies the current deformed mesh into `out` (like baking for a snapshot).
  void BakeMesh(Mesh& out);

  // How many morphs have run (tests check that unchanged weights do not morph again).
  int morphCount() const { return morphCount_; }

  // While every weight is 0 the shared mesh itself is drawn (one upload for all its users).
  Bounds localBounds() const override;
  void CollectDrawItems(const Camera& camera, RenderItemSink& sink) override;
  std::unique_ptr<Component> Clone() const override;

 private:
  void UpdateMorph();
  bool anyWeight() const;

  std::shared_ptr<Mesh> mesh_;
  std::vector<float> weights_;
  std::unique_ptr<Mesh> baked_;
  std::uint64_t bakedFromVersion_ = 0;
  std::uint64_t bakedTopology_ = 0;
  bool dirty_ = true;
  std::uint64_t deformVersion_ = 1;
  int morphCount_ = 0;
};

}  // namespace engine

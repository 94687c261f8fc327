#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Mesh;
class MeshFilter;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

// The garment side of the smoothing iron: the mesh being deformed and its vertex arithmetic.
// Under the iron, every vertex whose rest position is near the iron point eases towards its rest
// position plus `_axis`; the current positions live in `_displacedVertices`, so a deformation
// survives a rebuild until ResetMesh.
class IronController : public engine::Component {
 public:
  engine::Ref<engine::MeshFilter> _meshFilter;
  engine::Vec3 _axis{0.0f, 0.5f, 0.0f};
  // A squared distance: a vertex is reached when |rest - point|^2 <= _radius.
  float _radius = 0.3f;
  float _speed = 0.5f;
  std::vector<engine::Vec3> _displacedVertices;
  std::shared_ptr<engine::Mesh> deformingMesh;
  std::vector<engine::Vec3> originalVertices;
  bool _emit = false;

  // The filter's own mesh becomes the deforming mesh; earlier displaced positions are kept when
  // they fit it.
  void BuildMesh();
  // The post-target draws the filter's mesh, and every pre-target a frozen copy of it.
  void SetTargets(const std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& preTargets,
                  engine::SkinnedMeshRenderer* postTarget);
  void AddDeformingForce(const engine::Vec3& worldPoint);
  void AddForceToVertex(int i, const engine::Vec3& worldPoint);
  void UpdateMesh();
  void ResetMesh();
  bool built() const { return deformingMesh != nullptr; }

 private:
  // AddForceToVertex for a point already in the garment's own space (worked out once per force).
  void PullVertexToward(int i, const engine::Vec3& localPoint);
};

}  // namespace game

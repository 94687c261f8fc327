/*
 * Holds the garment mesh and pushes its vertices. SetTargets must run first, as it calls BuildMesh
 * to fill deformingMesh and the two vertex lists; until then AddDeformingForce does nothing.
 * Forces change _displacedVertices, and UpdateMesh copies that list to the mesh.
 */
#include "game/tailoring/iron_controller.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace game {

using namespace engine;

void IronController::BuildMesh() {
  MeshFilter* filter = _meshFilter.get();
  if (!filter) {
    Log(gameObject().name + ": IronController has no mesh filter");
    return;
  }
  deformingMesh = filter->mesh();
  originalVertices = deformingMesh->vertices();
  // Only the vertex count is compared. On a match the kept positions are written straight to the
  // mesh, so earlier ironing shows again.
  if (_displacedVertices.size() == originalVertices.size()) {
    Log("Updated Mesh");
    UpdateMesh();
  } else {
    Log("New Mesh");
    _displacedVertices = originalVertices;
  }
}

void IronController::SetTargets(const std::vector<Ref<SkinnedMeshRenderer>>& preTargets,
                                SkinnedMeshRenderer* postTarget) {
  MeshFilter* filter = _meshFilter.get();
  if (postTarget && filter) postTarget->SetSharedMesh(filter->sharedMesh);
  BuildMesh();
  if (!deformingMesh) return;
  // A separate copy, so later writes to deformingMesh do not move what the pre-targets draw.
  auto frozen = std::make_shared<Mesh>(*deformingMesh);
  for (const auto& ref : preTargets)
    if (SkinnedMeshRenderer* r = ref.get()) r->SetSharedMesh(frozen);
}

void IronController::AddDeformingForce(const Vec3& worldPoint) {
  if (!deformingMesh) return;
  const int n = int(std::min(originalVertices.size(), _displacedVertices.size()));
  // One inverse of the garment's transform for all its vertices, not one each.
  const Vec3 local = transform().InverseTransformPoint(worldPoint);
  for (int i = 0; i < n; ++i) PullVertexToward(i, local);
  UpdateMesh();
}

// Changes the stored position only; the mesh shows it after the next UpdateMesh.
void IronController::AddForceToVertex(int i, const Vec3& worldPoint) {
  PullVertexToward(i, transform().InverseTransformPoint(worldPoint));
}

void IronController::PullVertexToward(int i, const Vec3& local) {
  if (i < 0 || size_t(i) >= originalVertices.size() || size_t(i) >= _displacedVertices.size()) return;
  const Vec3& rest = originalVertices[size_t(i)];
  // Measured from the rest position, so a vertex that has already moved stays within reach. A
  // _radius of 0.3 reaches about 0.55 units.
  const Vec3 d = rest - local;
  if (glm::dot(d, d) > _radius) return;  // squared distance against the reach, no square root
  Vec3& at = _displacedVertices[size_t(i)];
  // Eases by a share of what is left, so repeated passes approach rest + _axis without going
  // beyond it. With _speed 0.5 and a 0.02 s frame the share is 0.01, which lifts a vertex at rest
  // by 0.005 for an _axis of 0.5 up.
  at += ((rest + _axis) - at) * Mathf::Clamp01(_speed * Time::deltaTime);
}

void IronController::UpdateMesh() {
  if (!deformingMesh) return;
  deformingMesh->SetVertices(_displacedVertices);
  deformingMesh->RecalculateNormals();
}

void IronController::ResetMesh() {
  _displacedVertices = originalVertices;
  UpdateMesh();
}

}  // namespace game

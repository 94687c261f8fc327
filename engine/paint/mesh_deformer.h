#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Mesh;

// Eases the vertices of an editable mesh toward target positions under a deforming force: a
// smoothing iron presses creases out by moving wrinkled vertices back to their rest shape.
// Works on the object's MeshFilter (its own copy of the mesh) or, failing that, on a private copy
// of its SkinnedMeshRenderer's mesh (the blend shapes still apply on top). Rest positions are
// the vertices when the deformer first touched the mesh; targets are rest + targetOffset unless
// set one by one. After each force only the moved region is redone: the normals of the
// vertices around it, and the boxes of the object's MeshCollider above the moved triangles.
class MeshDeformer : public Component {
 public:
  // Object-space offset from rest to target (used while no explicit targets are set).
  Vec3 targetOffset{0.0f};

  // Explicit targets, one per vertex; a wrong count is refused with a log line.
  void SetTargets(std::vector<Vec3> targets);
  // Moves every vertex whose rest position (as drawn: with a skinned mesh's blend shapes
  // applied) lies within `radius` (world units) of `point` the fraction `strength` (clamped
  // 0..1) of the way to its target. Returns how many moved.
  int AddDeformingForce(const Vec3& point, float radius, float strength);
  // Every vertex back to its rest position.
  void ResetMesh();

  // The mesh being edited (null when the object has neither a filter nor a skinned renderer
  // with a mesh). Captures the rest positions on first use.
  Mesh* mesh();
  const std::vector<Vec3>& restVertices() {
    mesh();
    return rest_;
  }
  Vec3 TargetOf(std::size_t vertex) const;

 private:
  bool Prepare();
  void Commit(const std::vector<std::uint32_t>& moved);

  std::shared_ptr<Mesh> mesh_;
  std::vector<Vec3> rest_;
  std::vector<Vec3> targets_;
  // Triangles around each vertex, and the vertices that share one rest position (a uv seam),
  // whose normals are averaged together so the seam stays invisible.
  std::vector<std::uint32_t> vertexTriStart_, vertexTris_;
  std::vector<std::uint32_t> weldOf_;    // vertex -> first vertex of its position
  std::vector<std::uint32_t> weldNext_;  // circular list through each weld group
  std::vector<std::uint32_t> touchedMark_;
  std::uint32_t touchedStamp_ = 0;
  std::vector<std::uint32_t> moved_, touched_;
};

}  // namespace engine

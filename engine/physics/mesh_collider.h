#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/physics/collider.h"
#include "engine/physics/triangle_bvh.h"

namespace engine {

class Mesh;
class SkinnedMeshRenderer;

// Triangles of a mesh, placed by the object's transform. Which mesh:
// - sharedMesh when set; if the object's SkinnedMeshRenderer draws that same mesh, its morphed
//   vertices are used, so the collider follows the blend shapes;
// - otherwise (sharedMesh null) the object's SkinnedMeshRenderer (morphed), else its
//   MeshFilter's mesh.
// The triangle tree is kept in the mesh's own space: moving the object costs nothing, and it is
// updated only when the mesh or the morph changes (a refit when only vertices moved). Triggers
// use the world bounds.
class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  explicit MeshCollider(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}

  std::shared_ptr<Mesh> sharedMesh;

  Bounds bounds() const override;
  CollisionShape shape() const override;
  std::unique_ptr<Component> Clone() const override;

  // How many times the triangle tree has been brought up to date, built or refitted (tests and
  // benchmarks watch it).
  int rebuildCount() const { return rebuildCount_; }
  // Triangles in the tree now (after bringing it up to date).
  int triangleCount() const;
  // A deformer moved these vertices of the mesh in use (and nothing else): only their
  // triangles' boxes are refitted. Anything else that changed brings the tree up to date as
  // usual.
  void NotifyVerticesMoved(std::span<const std::uint32_t> vertices);
  // How many of the updates were such partial refits.
  int partialRefitCount() const { return partialRefitCount_; }

 protected:
  bool CastRay(const Vec3& origin, const Vec3& dir, float maxDistance,
               RaycastHit& hit) const override;

 private:
  struct Source {
    std::shared_ptr<Mesh> mesh;
    SkinnedMeshRenderer* skin = nullptr;  // morphed vertices come from here when set
  };
  Source ResolveSource() const;
  // Rebuilds the tree when the source changed; returns the mesh in use (null: none).
  const Mesh* Refresh() const;

  mutable TriangleBvh bvh_;
  mutable std::shared_ptr<Mesh> builtMesh_;  // keeps the mesh whose indices the tree refers to
  mutable std::uint64_t builtMeshId_ = 0;
  mutable std::uint64_t builtMeshVersion_ = 0;
  mutable std::uint64_t builtTopology_ = 0;
  mutable std::uint64_t builtDeformVersion_ = 0;
  mutable const SkinnedMeshRenderer* builtSkin_ = nullptr;  // compared only, never followed
  mutable int rebuildCount_ = 0;
  int partialRefitCount_ = 0;
};

}  // namespace engine

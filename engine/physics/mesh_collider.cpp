/*
 * Answers ray, bounds and shape queries from a triangle tree that is brought up to date lazily.
 * The queries call Refresh, which resolves the mesh and skin and compares them with the built*
 * fields before deciding to reuse, refit or rebuild. Because those fields and the tree are
 * mutable, even a const query may rewrite them. Rays are carried into mesh space for the tree and
 * their hits are carried back to world space.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/geometry.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

MeshCollider::Source MeshCollider::ResolveSource() const {
  SkinnedMeshRenderer* skin = GetComponent<SkinnedMeshRenderer>();
  if (sharedMesh) {
    // Morphed vertices are used only when the skin draws this very mesh, since the tree pairs them
    // with this mesh's triangle indices.
    if (skin && skin->sharedMesh() == sharedMesh) return {sharedMesh, skin};
    return {sharedMesh, nullptr};
  }
  if (skin && skin->sharedMesh()) return {skin->sharedMesh(), skin};
  if (auto* filter = GetComponent<MeshFilter>(); filter && filter->sharedMesh)
    return {filter->sharedMesh, nullptr};
  return {};
}

const Mesh* MeshCollider::Refresh() const {
  Source src = ResolveSource();
  if (!src.mesh) {
    // Lets go of the mesh as well as the tree; a source that appears later fails the sameSource
    // test and gets a full build.
    if (builtMesh_) {
      bvh_.Clear();
      builtMesh_.reset();
      builtSkin_ = nullptr;
    }
    return nullptr;
  }
  // Asking for the morphed vertices first lets the renderer run a pending morph, which is what
  // moves deformVersion.
  const std::vector<Vec3>& vertices = src.skin ? src.skin->currentVertices() : src.mesh->vertices();
  const std::uint64_t deform = src.skin ? src.skin->deformVersion() : 0;
  const bool sameSource =
      builtMesh_ == src.mesh && builtMeshId_ == src.mesh->id() && builtSkin_ == src.skin;
  if (!sameSource || builtMeshVersion_ != src.mesh->version() || builtDeformVersion_ != deform) {
    // Same triangles with moved vertices (a morph, an in-place edit): refit the boxes, which
    // is linear; anything else builds the tree again.
    const bool sameLayout = sameSource && builtTopology_ == src.mesh->topologyVersion();
    // Refit is tried only for an unchanged layout; if it returns false, Build takes over.
    if (!(sameLayout && bvh_.Refit(vertices))) bvh_.Build(vertices, src.mesh->triangles());
    builtMesh_ = src.mesh;
    builtMeshId_ = src.mesh->id();
    builtMeshVersion_ = src.mesh->version();
    builtTopology_ = src.mesh->topologyVersion();
    builtSkin_ = src.skin;
    builtDeformVersion_ = deform;
    ++rebuildCount_;
  }
  return builtMesh_.get();
}

// Works only on a tree already built from the current source and topology; otherwise it falls back
// to Refresh. Success stamps the versions as current, so a moved vertex missing from the list
// would keep an outdated box until a later update.
void MeshCollider::NotifyVerticesMoved(std::span<const std::uint32_t> moved) {
  Source src = ResolveSource();
  if (src.mesh && builtMesh_ == src.mesh && builtMeshId_ == src.mesh->id() && builtSkin_ == src.skin &&
      builtTopology_ == src.mesh->topologyVersion()) {
    const std::vector<Vec3>& vertices = src.skin ? src.skin->currentVertices() : src.mesh->vertices();
    if (bvh_.RefitVertices(vertices, moved)) {
      builtMeshVersion_ = src.mesh->version();
      builtDeformVersion_ = src.skin ? src.skin->deformVersion() : 0;
      ++partialRefitCount_;
      return;
    }
  }
  Refresh();
}

int MeshCollider::triangleCount() const {
  Refresh();
  return bvh_.triangleCount();
}

Bounds MeshCollider::bounds() const {
  Bounds b;
  if (!Refresh() || bvh_.empty()) {
    b.center = transform().position();
    return b;
  }
  Vec3 lo, hi;
  // Encloses the tree's local box, so rotation can enlarge it: a unit cube turned 45 degrees about
  // y goes from half-width 0.5 to about 0.707 in x and z.
  geom::TransformBox(transform().localToWorldMatrix(), bvh_.boundsMin(), bvh_.boundsMax(), lo, hi);
  b.center = (lo + hi) * 0.5f;
  b.extents = (hi - lo) * 0.5f;
  return b;
}

CollisionShape MeshCollider::shape() const {
  // The default shape has kind None, which makes PhysicsWorld::Step leave this collider out.
  if (!Refresh() || bvh_.empty()) return {};
  const Bounds b = bounds();
  return CollisionShape::AxisAlignedBox(b.min(), b.max());
}

std::unique_ptr<Component> MeshCollider::Clone() const {
  // The copy shares the mesh but not the tree, which it builds at its first query.
  auto copy = std::make_unique<MeshCollider>(sharedMesh);
  copy->isTrigger = isTrigger;
  return copy;
}

bool MeshCollider::CastRay(const Vec3& origin, const Vec3& dir, float maxDistance,
                           RaycastHit& hit) const {
  const Mesh* mesh = Refresh();
  if (!mesh || bvh_.empty()) return false;
  const Mat4 toWorld = transform().localToWorldMatrix();
  Mat4 toLocal;
  if (!geom::InvertAffine(toWorld, toLocal)) return false;
  // The local direction keeps the world length, so the tree's t is the world distance.
  const Vec3 o = Vec3(toLocal * Vec4(origin, 1.0f));
  // With w = 0 the translation drops out. Under a scale of 2, direction (1, 0, 0) becomes (0.5, 0,
  // 0), so a face at local x = 3 is met from the object's origin at t = 6, its world distance.
  const Vec3 d = Vec3(toLocal * Vec4(dir, 0.0f));
  // Front and back are decided in the mesh's own space, so a mirrored object keeps its outside
  // (as it does when drawn).
  TriangleBvh::Hit h;
  if (!bvh_.Raycast(o, d, maxDistance, Physics::queriesHitBackfaces, h)) return false;

  hit.distance = h.t;
  hit.point = origin + dir * h.t;
  // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1, 1),
  // normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the stretched edge (2, -1, 0).
  Vec3 n = glm::transpose(glm::mat3(toLocal)) * h.faceNormal;
  const float len = glm::length(n);
  n = len > 0.0f ? n / len : -dir;
  // The reported normal faces against the ray, also for a hit on a back face.
  if (glm::dot(n, dir) > 0.0f) n = -n;
  hit.normal = n;
  hit.triangleIndex = h.triangle;
  // Weights for corners 0, 1 and 2, summing to 1: u = v = 0.25 gives (0.5, 0.25, 0.25).
  hit.barycentricCoordinate = Vec3(1.0f - h.u - h.v, h.u, h.v);
  hit.textureCoord = Vec2(0.0f);
  const auto& tris = mesh->triangles();
  const auto& uv = mesh->uv();
  const size_t base = size_t(h.triangle) * 3;
  // Missing or too few texture coordinates leave textureCoord at zero; the hit still counts.
  if (base + 2 < tris.size()) {
    const std::uint32_t i0 = tris[base], i1 = tris[base + 1], i2 = tris[base + 2];
    if (i0 < uv.size() && i1 < uv.size() && i2 < uv.size())
      hit.textureCoord = uv[i0] * hit.barycentricCoordinate.x +
                         uv[i1] * hit.barycentricCoordinate.y +
                         uv[i2] * hit.barycentricCoordinate.z;
  }
  return true;
}

}  // namespace engine

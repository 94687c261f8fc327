/*
 * Pulls mesh vertices part of the way to their targets around a world point, or puts them back at
 * rest, then refreshes what depends on them. Each edit runs Prepare first, which picks the mesh,
 * captures the rest positions and builds two tables: the triangles around each vertex and rings of
 * vertices that share a position. The edit writes new positions, collects the changed indices in
 * moved_ and hands them to Commit, which finds the affected normals through both tables.
 */
#include "engine/paint/mesh_deformer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/geometry.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

Mesh* MeshDeformer::mesh() {
  Prepare();
  return mesh_.get();
}

bool MeshDeformer::Prepare() {
  if (mesh_) {
    // Someone swapped the mesh under us: start over on the new one.
    auto* filter = GetComponent<MeshFilter>();
    auto* skin = GetComponent<SkinnedMeshRenderer>();
    const bool still =
        (filter && filter->sharedMesh == mesh_) || (!filter && skin && skin->sharedMesh() == mesh_);
    // The count is compared too, because rest_ and the tables built below are indexed by vertex.
    if (still && mesh_->vertexCount() == int(rest_.size())) return true;
    mesh_.reset();
  }
  if (auto* filter = GetComponent<MeshFilter>(); filter && filter->sharedMesh) {
    mesh_ = filter->mesh();
  } else if (auto* skin = GetComponent<SkinnedMeshRenderer>(); skin && skin->sharedMesh()) {
    auto copy = std::make_shared<Mesh>(*skin->sharedMesh());
    copy->name = skin->sharedMesh()->name + " (Deformed)";
    // The renderer must hold this same copy, or the next Prepare would see a mismatch, copy again
    // and capture the deformed shape as rest.
    skin->SetSharedMesh(copy);
    mesh_ = copy;
  } else {
    return false;
  }
  rest_ = mesh_->vertices();
  // Explicit targets survive a swap to a mesh with the same vertex count; otherwise TargetOf goes
  // back to rest plus targetOffset.
  if (targets_.size() != rest_.size()) targets_.clear();
  if (mesh_->normals().size() != rest_.size()) mesh_->RecalculateNormals();

  const size_t n = rest_.size();
  const auto& tris = mesh_->triangles();
  // Counts are stored one slot to the right, so the running sum turns them into start offsets.
  // Triangles (0,1,2) and (0,2,3) give starts 0, 2, 3, 5, 6: vertex 2 owns entries 3 and 4 of
  // vertexTris_, which name triangles 0 and 1.
  vertexTriStart_.assign(n + 1, 0);
  for (std::uint32_t v : tris)
    if (v < n) ++vertexTriStart_[v + 1];
  for (size_t v = 0; v < n; ++v) vertexTriStart_[v + 1] += vertexTriStart_[v];
  vertexTris_.assign(vertexTriStart_[n], 0);
  std::vector<std::uint32_t> fill(vertexTriStart_.begin(), vertexTriStart_.end() - 1);
  for (size_t i = 0; i < tris.size(); ++i)
    if (tris[i] < n) vertexTris_[fill[tris[i]]++] = std::uint32_t(i / 3);

  weldOf_.resize(n);
  weldNext_.resize(n);
  std::unordered_map<std::string, std::uint32_t> first;
  first.reserve(n);
  for (size_t v = 0; v < n; ++v) {
    // The raw bytes of the position are the key, so only bit-identical positions weld; there is no
    // tolerance.
    std::string key(reinterpret_cast<const char*>(&rest_[v]), sizeof(Vec3));
    auto [it, inserted] = first.emplace(std::move(key), std::uint32_t(v));
    weldOf_[v] = it->second;
    if (inserted) {
      weldNext_[v] = std::uint32_t(v);
    } else {
      // Links v in right after the ring's first vertex. If 4, 7 and 9 coincide, the ring ends up
      // as 4 to 9 to 7 and back to 4.
      weldNext_[v] = weldNext_[it->second];
      weldNext_[it->second] = std::uint32_t(v);
    }
  }
  touchedMark_.assign(n, 0);
  touchedStamp_ = 0;
  return true;
}

void MeshDeformer::SetTargets(std::vector<Vec3> targets) {
  if (!Prepare()) return;
  if (targets.size() != rest_.size()) {
    Log("MeshDeformer on " + name() + ": " + std::to_string(targets.size()) + " targets for " +
        std::to_string(rest_.size()) + " vertices; ignored");
    return;
  }
  targets_ = std::move(targets);
}

Vec3 MeshDeformer::TargetOf(std::size_t v) const {
  if (v < targets_.size()) return targets_[v];
  return v < rest_.size() ? rest_[v] + targetOffset : Vec3(0.0f);
}

int MeshDeformer::AddDeformingForce(const Vec3& point, float radius, float strength) {
  // Testing for not greater than zero refuses a NaN radius as well.
  if (!Prepare() || !(radius > 0.0f) || !geom::IsFinite(point)) return 0;
  const float t = Mathf::Clamp01(strength);
  if (t <= 0.0f) return 0;
  Mat4 toLocal;
  if (!geom::InvertAffine(transform().localToWorldMatrix(), toLocal)) return 0;
  const Vec3 local = Vec3(toLocal * Vec4(point, 1.0f));
  float scale = 0.0f;
  // Converts the radius to object space by the longest column of the inverse. An object scaled
  // uniformly by 2 has columns of length 0.5, so a world radius of 0.1 becomes 0.05.
  for (int a = 0; a < 3; ++a) scale = std::max(scale, glm::length(Vec3(toLocal[a])));
  const float r = radius * scale, r2 = r * r;
  // On a skinned garment the force is where the surface is drawn: the rest positions moved by
  // the blend shapes in use (the morph adds the same offset to rest and current positions).
  const std::vector<Vec3>* drawn = nullptr;
  if (auto* skin = GetComponent<SkinnedMeshRenderer>(); skin && skin->sharedMesh() == mesh_) {
    drawn = &skin->currentVertices();
    if (drawn->size() != rest_.size()) drawn = nullptr;
  }
  auto& v = mesh_->mutableVertices();
  moved_.clear();
  for (size_t i = 0; i < rest_.size(); ++i) {
    // The drawn position minus the unmorphed one is the blend shape offset. It must be read before
    // v[i] is overwritten further down.
    const Vec3 d = (drawn ? rest_[i] + ((*drawn)[i] - v[i]) : rest_[i]) - local;
    if (glm::dot(d, d) > r2) continue;
    const Vec3 target = TargetOf(i);
    // The step starts from the current position, so repeated forces close in on the target: two at
    // strength 0.5 leave a quarter of the distance.
    const Vec3 next = v[i] + (target - v[i]) * t;
    if (next == v[i]) continue;
    v[i] = next;
    moved_.push_back(std::uint32_t(i));
  }
  if (!moved_.empty()) Commit(moved_);
  return int(moved_.size());
}

void MeshDeformer::ResetMesh() {
  if (!Prepare()) return;
  auto& v = mesh_->mutableVertices();
  moved_.clear();
  for (size_t i = 0; i < rest_.size(); ++i)
    if (v[i] != rest_[i]) {
      v[i] = rest_[i];
      moved_.push_back(std::uint32_t(i));
    }
  if (!moved_.empty()) Commit(moved_);
}

void MeshDeformer::Commit(const std::vector<std::uint32_t>& moved) {
  // Normals change for every vertex of a triangle that has a moved corner (and their seam
  // twins); nothing else is looked at.
  if (++touchedStamp_ == 0) {
    // The counter wrapped to 0, the value of untouched marks, so old marks are wiped before
    // counting restarts at 1.
    std::fill(touchedMark_.begin(), touchedMark_.end(), 0);
    touchedStamp_ = 1;
  }
  touched_.clear();
  const auto& tris = mesh_->triangles();
  auto touch = [&](std::uint32_t vertex) {
    std::uint32_t w = vertex;
    do {
      if (touchedMark_[w] != touchedStamp_) {
        touchedMark_[w] = touchedStamp_;
        touched_.push_back(w);
      }
      w = weldNext_[w];
    } while (w != vertex);
  };
  for (std::uint32_t m : moved)
    for (std::uint32_t k = vertexTriStart_[m]; k < vertexTriStart_[m + 1]; ++k) {
      const size_t t = vertexTris_[k];
      for (int c = 0; c < 3; ++c) touch(tris[t * 3 + size_t(c)]);
    }
  const auto& v = mesh_->vertices();
  auto& normals = mesh_->mutableNormals();
  auto faceSum = [&](std::uint32_t vertex) {
    Vec3 sum(0.0f);
    for (std::uint32_t k = vertexTriStart_[vertex]; k < vertexTriStart_[vertex + 1]; ++k) {
      const size_t t = vertexTris_[k];
      const Vec3 &a = v[tris[t * 3]], &b = v[tris[t * 3 + 1]], &c = v[tris[t * 3 + 2]];
      // Clockwise front faces in a left-handed world: (b-a) x (c-a) points out of the front.
      sum += glm::cross(b - a, c - a);
    }
    return sum;
  };
  for (std::uint32_t vertex : touched_) {
    Vec3 sum(0.0f);
    std::uint32_t w = vertex;
    do {
      sum += faceSum(w);
      w = weldNext_[w];
    } while (w != vertex);
    const float len = glm::length(sum);
    // Each cross product is twice its triangle's area long, so larger triangles weigh more in the
    // sum. Where the faces cancel out or have no area, the previous normal stays.
    if (len > 1e-12f) normals[vertex] = sum / len;
  }
  mesh_->RecalculateBounds();
  mesh_->MarkModified();
  // The collider gets the moved vertices, not touched_, whose extra members changed only their
  // normals.
  if (auto* collider = GetComponent<MeshCollider>()) collider->NotifyVerticesMoved(moved);
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/math.h"

namespace engine {

// A bounding-volume tree over a triangle list, for ray casts against meshes with thousands of
// triangles. Kept in the mesh's own space; a morph that only moves vertices refits the boxes
// (linear time) instead of building again. Queries never allocate.
class TriangleBvh {
 public:
  // Triangles whose indices are out of range or whose corners are not finite are left out, so a
  // damaged mesh costs triangles, never a crash.
  void Build(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices);
  // Moves the corners to new positions of the same vertices (same count, same index list as the
  // last Build) and recomputes the boxes; the tree's shape is kept. False, with nothing changed,
  // when the vertex count differs, a corner is not finite or the last Build left triangles out:
  // Build then.
  bool Refit(std::span<const Vec3> vertices);
  // As Refit, for a few moved vertices: only their triangles' corners and the boxes above them
  // are recomputed. Same conditions (and false) as Refit.
  bool RefitVertices(std::span<const Vec3> vertices, std::span<const std::uint32_t> moved);
  void Clear();

  struct Hit {
    float t = 0.0f;
    int triangle = -1;  // index into the triangle list given to Build
    float u = 0.0f;     // weight of corner 1
    float v = 0.0f;     // weight of corner 2
    bool frontFacing = true;
    Vec3 faceNormal{0.0f};  // cross(p1 - p0, p2 - p0), not normalised
  };
  // The nearest triangle along origin + t * dir for t in [0, maxT]. Back sides (the corners
  // run anticlockwise as seen from the ray) are skipped unless hitBackfaces. Of triangles at
  // one distance (a shared edge) the lowest index wins.
  bool Raycast(const Vec3& origin, const Vec3& dir, float maxT, bool hitBackfaces, Hit& hit) const;

  bool empty() const { return nodes_.empty(); }
  int triangleCount() const { return static_cast<int>(triIndex_.size()); }
  // Box around the kept triangles (zero at the origin when there are none).
  Vec3 boundsMin() const { return empty() ? Vec3(0.0f) : nodes_[0].min; }
  Vec3 boundsMax() const { return empty() ? Vec3(0.0f) : nodes_[0].max; }
  int nodeCount() const { return static_cast<int>(nodes_.size()); }

 private:
  struct Node {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    std::uint32_t first = 0;  // leaf: first triangle slot; inner: right child (left is next)
    std::uint32_t count = 0;  // > 0 for leaves
  };
  struct Item {
    Vec3 min, max, centroid;
    std::uint32_t triangle;
  };
  std::uint32_t BuildRange(std::vector<Item>& items, std::uint32_t begin, std::uint32_t end);

  std::vector<Node> nodes_;
  std::vector<Vec3> corners_;               // three per slot, in tree order
  std::vector<std::uint32_t> triIndex_;     // slot -> original triangle index
  std::vector<std::uint32_t> cornerIndex_;  // three per slot: vertex indices, for refits
  std::size_t vertexCount_ = 0;
  bool complete_ = false;  // every triangle given to Build was kept
  // For partial refits, made on first use: the slots of each vertex and the leaf of each slot.
  std::vector<std::uint32_t> vertexSlotStart_, vertexSlots_, slotLeaf_;
  std::vector<std::uint8_t> nodeDirty_;
};

}  // namespace engine

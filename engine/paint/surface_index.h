#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/math.h"

namespace engine {

// Triangles of a mesh grouped by where they are on the surface: a uniform grid over the mesh's
// own space, each cell listing the triangles whose box meets it. A stamp asks for the triangles
// near a point and rasterises only those, so its cost follows the area it covers, never the
// size of the texture. Built from the morphed positions; rebuilt when they change.
//
// It also knows, per triangle edge, whether the edge borders another triangle in uv space (the
// same two vertices) or is the edge of a uv island: only island edges are widened by a texel
// when painting, so bilinear sampling at an island's border never picks up unpainted gutter
// (islands are expected a few texels apart, as the garment art packs them).
class SurfaceIndex {
 public:
  // Indices out of range and non-finite corners leave that triangle out.
  void Build(std::span<const Vec3> positions, std::span<const std::uint32_t> indices);
  // The same triangles with moved corners (a morph): only the grid is built again; the island
  // borders, which depend on the indices alone, are kept.
  void Rebuild(std::span<const Vec3> positions, std::span<const std::uint32_t> indices);
  void Clear();
  bool empty() const { return triangleCount_ == 0; }
  int triangleCount() const { return triangleCount_; }

  // Appends to `out` every triangle whose box comes within `radius` of `center` (each once).
  // Not thread-safe: it marks visited triangles in the index itself.
  void Query(const Vec3& center, float radius, std::vector<std::uint32_t>& out) const;

  // Bit k set: the edge opposite corner k of triangle t (corners k+1, k+2) is an island border.
  std::uint8_t borderEdges(std::uint32_t t) const { return border_[t]; }
  // False for a triangle left out at build time.
  bool valid(std::uint32_t t) const { return t < valid_.size() && valid_[t]; }

 private:
  int CellIndex(int x, int y, int z) const { return (z * dims_.y + y) * dims_.x + x; }
  glm::ivec3 CellOf(const Vec3& p) const;
  void BuildGrid(std::span<const Vec3> positions, std::span<const std::uint32_t> indices);

  Vec3 origin_{0.0f};
  float cell_ = 1.0f;
  glm::ivec3 dims_{0};
  std::vector<std::uint32_t> cellStart_;  // dims.x*dims.y*dims.z + 1 offsets into cellTris_
  std::vector<std::uint32_t> cellTris_;
  std::vector<std::uint8_t> border_;
  std::vector<std::uint8_t> valid_;
  mutable std::vector<std::uint32_t> seen_;  // per triangle: the query that last listed it
  mutable std::uint32_t query_ = 0;
  int triangleCount_ = 0;
};

}  // namespace engine

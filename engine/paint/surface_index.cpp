/*
 * Finds the triangles near a point by sorting them into a uniform grid, stored as one flat list
 * plus an offset per cell. A full build first marks the edges used by a single triangle, then runs
 * the grid step; a rebuild keeps those marks and redoes the grid alone. Queries read the lists the
 * grid step left behind and mark each triangle they report, so one that spans several cells comes
 * out once.
 */
#include "engine/paint/surface_index.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr int kMaxCellsPerAxis = 96;

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void SurfaceIndex::Clear() {
  cellStart_.clear();
  cellTris_.clear();
  border_.clear();
  valid_.clear();
  seen_.clear();
  dims_ = glm::ivec3(0);
  triangleCount_ = 0;
}

void SurfaceIndex::Build(std::span<const Vec3> positions, std::span<const std::uint32_t> indices) {
  Clear();
  const size_t triCount = indices.size() / 3;
  border_.assign(triCount, 0);
  // An edge is interior when another triangle uses the same two vertices (and so the same uvs);
  // a uv seam duplicates its vertices, so its edges count as island borders on both sides.
  struct EdgeRef {
    std::uint64_t key;
    std::uint32_t tri;
    std::uint8_t edge;
  };
  std::vector<EdgeRef> edges;
  edges.reserve(triCount * 3);
  for (size_t t = 0; t < triCount; ++t)
    for (int k = 0; k < 3; ++k) {
      const std::uint64_t a = indices[t * 3 + size_t((k + 1) % 3)],
                          b = indices[t * 3 + size_t((k + 2) % 3)];
      // The smaller index goes in the high half, so an edge gets the same key whichever way it is
      // walked. Triangles (0,1,2) and (2,1,3) share edge 1-2, which sorts into a run of two and
      // stays unmarked; their other four edges become borders.
      edges.push_back({(std::min(a, b) << 32) | std::max(a, b), std::uint32_t(t), std::uint8_t(k)});
    }
  std::sort(edges.begin(), edges.end(),
            [](const EdgeRef& x, const EdgeRef& y) { return x.key < y.key; });
  for (size_t i = 0; i < edges.size();) {
    size_t j = i + 1;
    while (j < edges.size() && edges[j].key == edges[i].key) ++j;
    if (j - i == 1) border_[edges[i].tri] |= std::uint8_t(1u << edges[i].edge);
    i = j;
  }
  BuildGrid(positions, indices);
}

void SurfaceIndex::Rebuild(std::span<const Vec3> positions,
                           std::span<const std::uint32_t> indices) {
  // Only the triangle count is compared: a caller that changes the indices but keeps the count
  // must call Build, or stale border bits remain.
  if (border_.size() != indices.size() / 3) {
    Build(positions, indices);
    return;
  }
  BuildGrid(positions, indices);
}

// Clamping puts points on the far face or outside the grid into the nearest edge cell. Needs dims_
// of at least 1 on each axis.
glm::ivec3 SurfaceIndex::CellOf(const Vec3& p) const {
  const Vec3 c = (p - origin_) / cell_;
  return glm::clamp(glm::ivec3(glm::floor(c)), glm::ivec3(0), dims_ - 1);
}

void SurfaceIndex::BuildGrid(std::span<const Vec3> positions,
                             std::span<const std::uint32_t> indices) {
  const size_t triCount = indices.size() / 3;
  valid_.assign(triCount, 0);
  seen_.assign(triCount, 0);
  query_ = 0;
  cellStart_.clear();
  cellTris_.clear();
  triangleCount_ = 0;
  Vec3 lo(INFINITY), hi(-INFINITY);
  double area = 0.0;
  for (size_t t = 0; t < triCount; ++t) {
    const std::uint32_t a = indices[t * 3], b = indices[t * 3 + 1], c = indices[t * 3 + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    const Vec3 &p0 = positions[a], &p1 = positions[b], &p2 = positions[c];
    if (!Finite(p0) || !Finite(p1) || !Finite(p2)) continue;
    valid_[t] = 1;
    ++triangleCount_;
    lo = glm::min(lo, glm::min(p0, glm::min(p1, p2)));
    hi = glm::max(hi, glm::max(p0, glm::max(p1, p2)));
    area += 0.5 * double(glm::length(glm::cross(p1 - p0, p2 - p0)));
  }
  if (triangleCount_ == 0) {
    dims_ = glm::ivec3(0);
    return;
  }
  // A garment is a shell: cells about eight triangles wide hold a handful each.
  const float avgArea = float(area / double(triangleCount_));
  const Vec3 extent = glm::max(hi - lo, Vec3(1e-4f));
  const float maxExtent = std::max(extent.x, std::max(extent.y, extent.z));
  // The second term holds the grid to about 96 cells on its longest axis. With a mean area of
  // 0.0002 and an extent of 1, sqrt(0.0016) = 0.04 beats 1/96 = 0.0104, giving about 25 cells.
  cell_ =
      std::max(std::sqrt(8.0f * std::max(avgArea, 1e-12f)), maxExtent / float(kMaxCellsPerAxis));
  origin_ = lo;
  dims_ = glm::max(glm::ivec3(glm::ceil(extent / cell_)), glm::ivec3(1));

  // Two passes (count, then fill) keep the lists in one flat array.
  const size_t cells = size_t(dims_.x) * size_t(dims_.y) * size_t(dims_.z);
  cellStart_.assign(cells + 1, 0);
  auto forEachCell = [&](size_t t, auto&& fn) {
    const Vec3 &p0 = positions[indices[t * 3]], &p1 = positions[indices[t * 3 + 1]],
               &p2 = positions[indices[t * 3 + 2]];
    const glm::ivec3 c0 = CellOf(glm::min(p0, glm::min(p1, p2)));
    const glm::ivec3 c1 = CellOf(glm::max(p0, glm::max(p1, p2)));
    for (int z = c0.z; z <= c1.z; ++z)
      for (int y = c0.y; y <= c1.y; ++y)
        for (int x = c0.x; x <= c1.x; ++x) fn(size_t(CellIndex(x, y, z)));
  };
  // Counts go one slot late so the running sum turns them into start offsets: counts 2, 0, 3
  // become 0, 2, 2, 5.
  for (size_t t = 0; t < triCount; ++t)
    if (valid_[t]) forEachCell(t, [&](size_t c) { ++cellStart_[c + 1]; });
  for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  cellTris_.resize(cellStart_[cells]);
  // The write cursors are a copy, since queries need cellStart_ to keep the starts.
  std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t t = 0; t < triCount; ++t)
    if (valid_[t]) forEachCell(t, [&](size_t c) { cellTris_[fill[c]++] = std::uint32_t(t); });
}

void SurfaceIndex::Query(const Vec3& center, float radius, std::vector<std::uint32_t>& out) const {
  if (triangleCount_ == 0 || !Finite(center) || !(radius >= 0.0f)) return;
  const Vec3 lo = center - Vec3(radius), hi = center + Vec3(radius);
  const Vec3 gridHi = origin_ + Vec3(dims_) * cell_;
  // Without this test CellOf would clamp a distant sphere onto edge cells and return their
  // triangles.
  if (glm::any(glm::lessThan(hi, origin_)) || glm::any(glm::greaterThan(lo, gridHi))) return;
  // After the counter wraps to 0, old marks could match a new query number, so they are wiped and
  // counting restarts at 1.
  if (++query_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    query_ = 1;
  }
  const glm::ivec3 c0 = CellOf(lo), c1 = CellOf(hi);
  for (int z = c0.z; z <= c1.z; ++z)
    for (int y = c0.y; y <= c1.y; ++y)
      for (int x = c0.x; x <= c1.x; ++x) {
        const size_t c = size_t(CellIndex(x, y, z));
        // Whole cells are taken with no box test, so triangles farther than the radius can be
        // listed too.
        for (std::uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
          const std::uint32_t t = cellTris_[i];
          if (seen_[t] == query_) continue;
          seen_[t] = query_;
          out.push_back(t);
        }
      }
}

}  // namespace engine

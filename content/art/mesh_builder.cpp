/*
 * Collects vertices, uvs, colours and triangles from simple primitives and turns them into an
 * engine mesh. Tubes and ellipsoids are laid out through AddGrid, so its vertex order and winding
 * decide which way their surfaces face. Grids repeat vertices along their seams to keep uvs
 * continuous; Build finds those coincident vertices and smooths the normals across them. The
 * welding, normal and uv packing functions stand alone and also serve code that handles finished
 * meshes.
 */
#include "content/art/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/mesh_lod.h"

namespace content {
// Returns groups of two or more vertices, with a vertex in at most one group. Distance is measured
// from the group's first vertex and does not chain: with a tolerance of 0.01, points at x = 0,
// 0.008 and 0.016 give one group of the first two, and the third stays alone.
WeldGroups FindCoincidentVertices(std::span<const Vec3> positions, float tolerance) {
  // Sweep along x: after sorting, only vertices within `tolerance` in x can coincide.
  std::vector<std::uint32_t> order(positions.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return positions[a].x < positions[b].x; });
  std::vector<int> groupOf(positions.size(), -1);
  WeldGroups groups;
  for (size_t i = 0; i < order.size(); ++i) {
    const std::uint32_t a = order[i];
    if (groupOf[a] >= 0) continue;
    std::vector<std::uint32_t> group{a};
    for (size_t j = i + 1; j < order.size() && positions[order[j]].x - positions[a].x <= tolerance;
         ++j) {
      const std::uint32_t b = order[j];
      if (groupOf[b] < 0 && glm::length(positions[b] - positions[a]) <= tolerance)
        group.push_back(b);
    }
    // Lone vertices are not listed; SmoothNormals then keeps their own normal.
    if (group.size() < 2) continue;
    for (std::uint32_t k : group) groupOf[k] = int(groups.size());
    groups.push_back(std::move(group));
  }
  return groups;
}

std::vector<Vec3> SmoothNormals(std::span<const Vec3> positions,
                                std::span<const std::uint32_t> indices, const WeldGroups& welds) {
  std::vector<Vec3> face(positions.size(), Vec3(0.0f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // The cross product is left unnormalised: its length is twice the triangle's area, so large
    // faces weigh more in the sum and zero-area ones add nothing.
    const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    face[a] += n;
    face[b] += n;
    face[c] += n;
  }
  auto unit = [](const Vec3& v) {
    const float len = glm::length(v);
    // Vertices without a usable face get an up vector instead of a division by zero.
    return len > 1e-20f ? v / len : Vec3(0, 1, 0);
  };
  std::vector<Vec3> out(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) out[i] = unit(face[i]);
  // Results go to a second array so that the angle test below reads the unmerged normals; writing
  // into `out` would make the result depend on the order within a group.
  std::vector<Vec3> merged = out;
  for (const auto& group : welds)
    for (std::uint32_t i : group) {
      // Adds the faces of welded neighbours whose normals are within about 70 degrees (cosine
      // 0.35). A right-angled edge has a cosine of 0 and stays sharp.
      Vec3 sum = face[i];
      for (std::uint32_t j : group)
        if (j != i && glm::dot(out[i], out[j]) > 0.35f) sum += face[j];
      merged[i] = unit(sum);
    }
  return merged;
}

// Needs at least one column and one row, as both are divisors for the uvs. The first and last
// columns remain separate vertices even where they meet in space, which lets u cover its whole
// range. Returns the index of the first vertex, from which callers can compute the others.
std::uint32_t MeshBuilder::AddGrid(int columns, int rows, const GridFn& position,
                                   engine::Rect uvRect, bool rowsDown, Color color) {
  const auto base = std::uint32_t(positions_.size());
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i) {
      positions_.push_back(position(i, j));
      uvs_.push_back({uvRect.x + uvRect.width * float(i) / float(columns),
                      uvRect.y + uvRect.height * float(j) / float(rows)});
      colors_.push_back(color);
    }
  const auto row = std::uint32_t(columns + 1);
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      // With base 0 and 2 columns a row holds 3 vertices, so cell (1, 0) has a = 1, b = 2, c = 4
      // and d = 5.
      const std::uint32_t a = base + std::uint32_t(j) * row + std::uint32_t(i);  // (i, j)
      const std::uint32_t b = a + 1;                                             // (i+1, j)
      const std::uint32_t c = a + row;                                           // (i, j+1)
      const std::uint32_t d = c + 1;                                             // (i+1, j+1)
      // Reversing the row direction mirrors the grid, so the second case goes round the cell the
      // other way to keep the surface facing the same side.
      if (!rowsDown)
        indices_.insert(indices_.end(), {a, c, d, a, d, b});
      else
        indices_.insert(indices_.end(), {c, a, b, c, b, d});
    }
  return base;
}

std::uint32_t MeshBuilder::AddVertex(const Vec3& p, const Vec2& uv, Color color) {
  positions_.push_back(p);
  uvs_.push_back(uv);
  colors_.push_back(color);
  return std::uint32_t(positions_.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  indices_.insert(indices_.end(), {a, b, c});
}

// Reads columns + 1 consecutive vertices from `firstOfRow`. The row is shared with the surface it
// closes, so the normals at the rim blend the two.
void MeshBuilder::AddFan(std::uint32_t firstOfRow, int columns, const Vec3& apex, Vec2 apexUv,
                         bool outwardIsReversed, Color color) {
  const std::uint32_t tip = AddVertex(apex, apexUv, color);
  for (int i = 0; i < columns; ++i) {
    const std::uint32_t a = firstOfRow + std::uint32_t(i), b = a + 1;
    if (outwardIsReversed)
      AddTriangle(tip, a, b);
    else
      AddTriangle(a, tip, b);
  }
}

void MeshBuilder::AddTube(std::span<const Vec3> path, std::span<const float> radii, int sides,
                          bool closed, bool capEnds, engine::Rect uvRect, Color color) {
  const int n = int(path.size());
  // A path of fewer than two points, or radii that don't match it in number, adds nothing.
  if (n < 2 || int(radii.size()) != n) return;
  // Direction between the two neighbours of a point. Open paths use the point itself in place of
  // the missing neighbour at an end; closed ones wrap round.
  auto tangent = [&](int i) {
    Vec3 a = path[size_t(std::max(i - 1, 0))], b = path[size_t(std::min(i + 1, n - 1))];
    if (closed) a = path[size_t((i - 1 + n) % n)], b = path[size_t((i + 1) % n)];
    const Vec3 d = b - a;
    return glm::length(d) > 1e-9f ? glm::normalize(d) : Vec3(0, 1, 0);
  };
  // Frames carried along the path (parallel transport), so the tube never twists.
  std::vector<Vec3> normals(static_cast<size_t>(n));
  Vec3 t0 = tangent(0);
  // The reference must not be parallel to the first tangent, or the cross product would vanish; a
  // nearly vertical start takes the x axis instead.
  Vec3 ref = std::fabs(t0.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  normals[0] = glm::normalize(glm::cross(glm::cross(t0, ref), t0));
  for (int i = 1; i < n; ++i) {
    const Vec3 t = tangent(i);
    // Removes the part of the previous normal that lies along the new tangent, which is the
    // smallest change that makes it perpendicular again. If almost nothing is left, a new
    // direction is chosen.
    Vec3 m = normals[size_t(i - 1)] - t * glm::dot(normals[size_t(i - 1)], t);
    if (glm::length(m) < 1e-6f) m = glm::cross(t, Vec3(1, 0, 0));
    normals[size_t(i)] = glm::normalize(m);
  }
  // A closed path needs one more row to return to its start: 32 points give 33 rings, the last one
  // sampled from point 0 through `j % n`.
  const int rows = closed ? n : n - 1;
  const auto base = AddGrid(
      sides, rows,
      [&](int i, int j) {
        const int k = j % n;
        const Vec3 t = tangent(k);
        const Vec3 nn = normals[size_t(k)];
        // Columns turn so that (along, around) faces outwards.
        const Vec3 bn = glm::cross(nn, t);
        // The modulo gives the last column exactly the position of the first, free of rounding, so
        // the seam welds.
        const float beta = 2.0f * engine::Mathf::PI * float(i % sides) / float(sides);
        return path[size_t(k)] + (nn * std::cos(beta) + bn * std::sin(beta)) * radii[size_t(k)];
      },
      uvRect, false, color);
  // The grid has columns around and rows along; swap so u runs along the path.
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= sides; ++i)
      uvs_[base + std::uint32_t(j * (sides + 1) + i)] = {
          uvRect.x + uvRect.width * float(j) / float(rows),
          uvRect.y + uvRect.height * float(i) / float(sides)};
  // The two ends face opposite ways, hence the opposite winding flags. The last ring starts after
  // `rows` full rows of sides + 1 vertices.
  if (capEnds && !closed) {
    const Vec2 mid{uvRect.x, uvRect.y + uvRect.height * 0.5f};
    AddFan(base, sides, path.front(), mid, true, color);
    AddFan(base + std::uint32_t(rows * (sides + 1)), sides, path.back(),
           {uvRect.x + uvRect.width, mid.y}, false, color);
  }
}

void MeshBuilder::AddEllipsoid(const Vec3& center, const Vec3& radii, int rings, int segments,
                               engine::Rect uvRect, Color color, const engine::Quat& rotation) {
  AddGrid(
      segments, rings,
      [&](int i, int j) {
        // Rows climb from the bottom pole to the top one, where a whole row shrinks to practically
        // a single point. Radii are applied before the rotation, so they follow the ellipsoid's
        // own axes. The uv seam is at its local +Z.
        const float phi = (float(j) / float(rings) - 0.5f) * engine::Mathf::PI;
        const float theta = 2.0f * engine::Mathf::PI * float(i % segments) / float(segments);
        const Vec3 d(-std::sin(theta) * std::cos(phi), std::sin(phi),
                     std::cos(theta) * std::cos(phi));
        return center + rotation * (d * radii);
      },
      uvRect, false, color);
}

void MeshBuilder::Append(const MeshBuilder& other) {
  // Taken before the insert, as the appended indices must be shifted by the old vertex count.
  const auto base = std::uint32_t(positions_.size());
  positions_.insert(positions_.end(), other.positions_.begin(), other.positions_.end());
  uvs_.insert(uvs_.end(), other.uvs_.begin(), other.uvs_.end());
  colors_.insert(colors_.end(), other.colors_.begin(), other.colors_.end());
  for (std::uint32_t i : other.indices_) indices_.push_back(base + i);
}

// Positions are enough here because Build derives the normals from them afterwards. A mapping that
// mirrors the shape would turn its triangles inside out, since the indices are not touched.
void MeshBuilder::Transform(const std::function<Vec3(const Vec3&)>& fn) {
  for (Vec3& p : positions_) p = fn(p);
}

std::shared_ptr<engine::Mesh> MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<engine::Mesh>(std::move(name));
  mesh->SetVertices(positions_);
  mesh->SetUVs(uvs_);
  // Colours are stored only when at least one vertex is not white.
  const bool tinted = std::any_of(colors_.begin(), colors_.end(),
                                  [](const Color& c) { return !(c == Color::white()); });
  if (tinted) mesh->SetColors(colors_);
  mesh->SetTriangles(indices_);
  mesh->SetNormals(SmoothNormals(positions_, indices_, FindCoincidentVertices(positions_)));
  mesh->RecalculateTangents();
  mesh->RecalculateBounds();
  // Characters, garments and props are often drawn small (the rack, the street, the thrift
  // screen): there a coarser level draws instead. The errors stay under about two pixels at
  // the sizes each level is drawn at.
  static constexpr engine::LodGoal kDrawLods[] = {{0.4f, 0.5f, 0.005f}, {0.2f, 0.25f, 0.01f}};
  if (mesh->triangleCount() >= kLodMinTriangles) engine::GenerateLods(*mesh, kDrawLods);
  return mesh;
}

// Finds one scale for all the sizes, which keeps the texel density equal, and returns the
// rectangles in input order. A single size of 1 x 2 with padding 0.01 is limited by its height: 2
// * s + 0.02 = 1 gives s = 0.49 and a rectangle of 0.49 x 0.98.
std::vector<engine::Rect> PackUvRects(std::span<const Vec2> sizes, float padding) {
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t(0));
  // Tallest first keeps shelves tight; ties keep the given order so the main part leads.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return sizes[a].y > sizes[b].y; });
  std::vector<engine::Rect> rects(sizes.size());
  // Places the parts on shelves and writes `rects` as it goes, so a failed try leaves a partial or
  // overflowing layout behind.
  auto tryScale = [&](float s) {
    float x = padding, y = padding, shelf = 0.0f;
    for (size_t i : order) {
      const float w = sizes[i].x * s, h = sizes[i].y * s;
      if (w + 2 * padding > 1.0f) return false;
      if (x + w + padding > 1.0f) {
        x = padding;
        y += shelf + padding;
        shelf = 0.0f;
      }
      // Shelves grow downwards from the top so the first (main) part sits at the top.
      rects[i] = {x, 1.0f - y - h, w, h};
      x += w + padding;
      shelf = std::max(shelf, h);
    }
    return y + shelf + padding <= 1.0f;
  };
  // Bisection in which `lo` moves only to scales that fit. Forty halvings of 16 go beyond float
  // precision.
  float lo = 0.0f, hi = 16.0f;
  for (int it = 0; it < 40; ++it) {
    const float mid = 0.5f * (lo + hi);
    (tryScale(mid) ? lo : hi) = mid;
  }
  // The last try may have been one that failed, so the layout is written again with the best scale
  // that fits.
  tryScale(lo);
  return rects;
}

}  // namespace content

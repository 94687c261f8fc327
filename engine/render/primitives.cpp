/*
 * Builds simple shapes in code as arrays of positions, normals and uvs plus an index list. The
 * plane and the sphere lay out their vertices as a grid, row by row, and share one index builder,
 * while the cube adds its faces one at a time. Triangles wind clockwise as seen from the side the
 * normals point to.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>

namespace engine::primitives {

namespace {
// Two triangles per cell of a (columns+1) x (rows+1) vertex grid laid out row by row, clockwise
// seen from -Z: bottom-left, top-left, top-right.
std::vector<std::uint32_t> GridTriangles(int columns, int rows) {
  std::vector<std::uint32_t> idx;
  idx.reserve(size_t(columns) * size_t(rows) * 6);
  const auto row = std::uint32_t(columns + 1);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      // With 2 columns a row holds 3 vertices, so the cell at x = 1, y = 1 has bl 4, br 5, tl 7
      // and tr 8.
      const std::uint32_t bl = std::uint32_t(y) * row + std::uint32_t(x), br = bl + 1, tl = bl + row, tr = tl + 1;
      idx.insert(idx.end(), {bl, tl, tr, bl, tr, br});
    }
  return idx;
}
}  // namespace

std::shared_ptr<Mesh> Quad(float width, float height) { return Plane(width, height, 1, 1); }

std::shared_ptr<Mesh> Plane(float width, float height, int segX, int segY) {
  // At least one cell each way, so the divisions below never meet zero.
  segX = std::max(segX, 1);
  segY = std::max(segY, 1);
  std::vector<Vec3> v;
  std::vector<Vec2> uv;
  for (int y = 0; y <= segY; ++y)
    for (int x = 0; x <= segX; ++x) {
      const float u = float(x) / float(segX), t = float(y) / float(segY);
      v.push_back({(u - 0.5f) * width, (t - 0.5f) * height, 0.0f});
      uv.push_back({u, t});
    }
  std::vector<std::uint32_t> idx = GridTriangles(segX, segY);
  auto m = std::make_shared<Mesh>("Plane");
  m->SetVertices(std::move(v));
  m->SetUVs(std::move(uv));
  m->SetTriangles(std::move(idx));
  // A flat sheet needs no calculation: its normal is -Z and its tangent +X, the direction in which
  // u grows for a positive width.
  m->SetNormals(std::vector<Vec3>(size_t(m->vertexCount()), Vec3(0, 0, -1)));
  m->SetTangents(std::vector<Vec4>(size_t(m->vertexCount()), Vec4(1, 0, 0, 1)));
  return m;
}

std::shared_ptr<Mesh> Sphere(float radius, int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  // The bottom and top rows each collapse onto a pole, where the vertices differ only in u.
  for (int r = 0; r <= rings; ++r) {
    const float t = float(r) / float(rings);
    const float phi = (t - 0.5f) * Mathf::PI;  // -90 (bottom) .. 90 (top)
    // The last column repeats the first one's positions with u = 1. Sharing those vertices would
    // run the texture backwards through the last strip of cells.
    for (int s = 0; s <= segments; ++s) {
      const float u = float(s) / float(segments);
      // u = 0 at -Z and growing towards +X, so the front (facing -Z) shows the texture upright.
      const float theta = u * 2.0f * Mathf::PI;
      const Vec3 dir(std::sin(theta) * std::cos(phi), std::sin(phi), -std::cos(theta) * std::cos(phi));
      v.push_back(dir * radius);
      n.push_back(dir);
      uv.push_back({u, t});
    }
  }
  std::vector<std::uint32_t> idx = GridTriangles(segments, rings);
  auto m = std::make_shared<Mesh>("Sphere");
  m->SetVertices(std::move(v));
  m->SetNormals(std::move(n));
  m->SetUVs(std::move(uv));
  m->SetTriangles(std::move(idx));
  m->RecalculateTangents();
  return m;
}

std::shared_ptr<Mesh> Cube(float size) {
  const float h = size * 0.5f;
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  std::vector<std::uint32_t> idx;
  // Each face: its normal, and the right and up directions as seen from outside.
  const Vec3 faces[6][3] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                            {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  for (const auto& f : faces) {
    const Vec3 nn = f[0], r = f[1], u = f[2];
    // Faces do not share vertices, because each needs its own normals and its own full 0 to 1 uv
    // range. The third face starts at vertex 8.
    const auto base = std::uint32_t(v.size());
    const Vec3 c = nn * h;
    v.insert(v.end(), {c - r * h - u * h, c - r * h + u * h, c + r * h + u * h, c + r * h - u * h});
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    for (int k = 0; k < 4; ++k) n.push_back(nn);
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  auto m = std::make_shared<Mesh>("Cube");
  m->SetVertices(std::move(v));
  m->SetNormals(std::move(n));
  m->SetUVs(std::move(uv));
  m->SetTriangles(std::move(idx));
  m->RecalculateTangents();
  return m;
}

}  // namespace engine::primitives

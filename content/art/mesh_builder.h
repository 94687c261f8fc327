#pragma once

// Accumulates procedural geometry and turns it into an engine::Mesh with smooth normals that
// stay smooth across uv seams, tangents and bounds.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace content {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Groups of vertex indices that share one position (a seam split for its uvs).
using WeldGroups = std::vector<std::vector<std::uint32_t>>;
WeldGroups FindCoincidentVertices(std::span<const Vec3> positions, float tolerance = 1e-5f);

// Area-weighted normals from the triangles (clockwise fronts), then averaged over coincident
// vertices whose normals roughly agree, so uv seams vanish but a sharp rim or the two sides of
// a panel stay apart.
std::vector<Vec3> SmoothNormals(std::span<const Vec3> positions,
                                std::span<const std::uint32_t> indices, const WeldGroups& welds);

class MeshBuilder {
 public:
  using GridFn = std::function<Vec3(int column, int row)>;

  // Appends a (columns + 1) x (rows + 1) grid; vertex (i, j) is at base + j * (columns + 1) + i
  // and gets uv = uvRect.xy + (i / columns, j / rows) * uvRect.wh. Faces are front-facing when,
  // seen from the front side, columns run to the right and rows run upwards; `rowsDown` says
  // the rows run downwards instead (the faces are wound the other way).
  std::uint32_t AddGrid(int columns, int rows, const GridFn& position, engine::Rect uvRect,
                        bool rowsDown = false, Color color = Color::white());

  std::uint32_t AddVertex(const Vec3& p, const Vec2& uv, Color color = Color::white());
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // Closes the row of a grid onto one apex (a cap or a fingertip), wound like the grid.
  void AddFan(std::uint32_t firstOfRow, int columns, const Vec3& apex, Vec2 apexUv,
              bool outwardIsReversed, Color color = Color::white());
  // A round tube along a path (a loop when `closed`), `sides` around, with a radius per path
  // point; open ends are capped when asked. u runs along the path, v around.
  void AddTube(std::span<const Vec3> path, std::span<const float> radii, int sides, bool closed,
               bool capEnds, engine::Rect uvRect, Color color = Color::white());
  // An ellipsoid (rings from bottom to top), optionally turned by a rotation.
  void AddEllipsoid(const Vec3& center, const Vec3& radii, int rings, int segments,
                    engine::Rect uvRect, Color color = Color::white(),
                    const engine::Quat& rotation = engine::Quat(1, 0, 0, 0));
  // Appends another builder's geometry (its indices shifted).
  void Append(const MeshBuilder& other);

  int vertexCount() const { return int(positions_.size()); }
  std::vector<Vec3>& positions() { return positions_; }
  const std::vector<Vec3>& positions() const { return positions_; }
  const std::vector<Vec2>& uvs() const { return uvs_; }
  std::vector<Vec2>& uvs() { return uvs_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  std::vector<Color>& colors() { return colors_; }

  // Moves every vertex by a function of its position (for placing and bending finished pieces).
  void Transform(const std::function<Vec3(const Vec3&)>& fn);

  // The finished mesh; vertex colours are kept only when some vertex is not white.
  // The mesh, with levels of detail when it has kLodMinTriangles triangles or more.
  std::shared_ptr<engine::Mesh> Build(std::string name) const;
  static constexpr int kLodMinTriangles = 600;

 private:
  std::vector<Vec3> positions_;
  std::vector<Vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> indices_;
};

// Rectangles of the unit square for parts of the given world sizes (width, height), packed in
// shelves at one common scale so texel density is the same on every part. Index i of the result
// belongs to size i.
std::vector<engine::Rect> PackUvRects(std::span<const Vec2> sizes, float padding = 0.012f);

}  // namespace content

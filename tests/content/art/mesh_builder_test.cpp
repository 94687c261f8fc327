// The geometry helpers every art mesh is made with: grids, tubes, ellipsoids, welded normals and
// uv packing.

#include "content/art/mesh_builder.h"

#include <gtest/gtest.h>

#include "tests/content/art/mesh_checks.h"

namespace content::test {
namespace {

using engine::Vec3;

// Share of triangle area facing away from a reference (a point, or the nearest point on a line).
template <class Ref>
float FacingAway(const engine::Mesh& m, Ref ref) {
  // Weighs triangles by area: the cross product is twice the area long, and the factor cancels in
  // the ratio. ref maps a triangle's centre to the point it should face away from. A mesh without
  // area gives 0/0, and that NaN fails the callers' greater-than checks.
  double out = 0.0, total = 0.0;
  const auto& t = m.triangles();
  const auto& p = m.vertices();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vec3 face = glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
    const Vec3 c = (p[t[i]] + p[t[i + 1]] + p[t[i + 2]]) / 3.0f;
    total += glm::length(face);
    if (glm::dot(face, c - ref(c)) > 0.0f) out += glm::length(face);
  }
  return float(out / total);
}

TEST(MeshBuilder, GridRowsUpOrDownBothFaceTheFront) {
  // A flat sheet in x-y seen from -Z: columns to the right, rows up (or down, flagged).
  for (bool down : {false, true}) {
    // Running the rows downwards would turn the winding round, so the flag has to make up for it;
    // both passes expect normals towards -Z.
    MeshBuilder mb;
    mb.AddGrid(
        4, 3, [&](int i, int j) { return Vec3(float(i), down ? 3.0f - float(j) : float(j), 0.0f); },
        {0, 0, 1, 1}, down);
    auto m = mb.Build("Sheet");
    for (const Vec3& n : m->normals())
      EXPECT_NEAR(n.z, -1.0f, 1e-5f) << (down ? "rows down" : "rows up");
  }
}

TEST(MeshBuilder, TubesAndEllipsoidsFaceOutwards) {
  MeshBuilder tube;
  std::vector<Vec3> path;
  std::vector<float> radii;
  for (int i = 0; i <= 10; ++i)
    path.push_back({0.1f * float(i), 0.05f * float(i), 0.0f}), radii.push_back(0.02f);
  tube.AddTube(path, radii, 12, false, true, {0, 0, 1, 1});
  auto t = tube.Build("Tube");
  EXPECT_EQ(MeshProblems(*t), "");
  // The path is straight, from (0, 0) to (1, 0.5), and about 1.118 long. Clamping at 1.12 covers
  // its whole length while keeping the reference point from running on past the ends.
  const Vec3 a = path.front(), d = glm::normalize(path.back() - path.front());
  EXPECT_GT(
      FacingAway(
          *t, [&](const Vec3& c) { return a + d * glm::clamp(glm::dot(c - a, d), 0.0f, 1.12f); }),
      0.99f);

  MeshBuilder loop;
  std::vector<Vec3> ring;
  std::vector<float> rr;
  // Stops at 345 degrees, one step short of the start, because the tube is closed by a flag;
  // repeating the first point would leave a segment of no length.
  for (int i = 0; i < 24; ++i) {
    const float k = 2.0f * engine::Mathf::PI * float(i) / 24.0f;
    ring.push_back({std::cos(k) * 0.3f, 0.0f, std::sin(k) * 0.3f});
    rr.push_back(0.03f);
  }
  loop.AddTube(ring, rr, 8, true, false, {0, 0, 1, 1});
  auto torus = loop.Build("Torus");
  // Flattening the centre into the ring's plane and scaling it to 0.3 gives the nearest point on
  // the centre line. The middle of the ring would not do, as the inner half of a torus faces it.
  EXPECT_GT(
      FacingAway(*torus, [](const Vec3& c) { return glm::normalize(Vec3(c.x, 0.0f, c.z)) * 0.3f; }),
      0.99f);

  MeshBuilder blob;
  blob.AddEllipsoid({1, 2, 3}, {0.3f, 0.1f, 0.2f}, 10, 16, {0, 0, 1, 1}, engine::Color::white(),
                    engine::QuatAngleAxis(40.0f, {0, 1, 0}));
  auto e = blob.Build("Ellipsoid");
  EXPECT_EQ(MeshProblems(*e), "");
  // An ellipsoid is convex, so its outward faces point away from its centre however it is turned.
  EXPECT_GT(FacingAway(*e, [](const Vec3&) { return Vec3(1, 2, 3); }), 0.99f);
}

TEST(MeshBuilder, SeamsWeldIntoSmoothNormalsButFoldsStaySharp) {
  // A cylinder whose seam column is duplicated for the uvs: the seam normals agree.
  MeshBuilder mb;
  constexpr int kCols = 16;
  mb.AddGrid(kCols, 2,
             [&](int i, int j) {
               const float a = 2.0f * engine::Mathf::PI * float(i) / kCols;
               return Vec3(-std::sin(a), float(j), std::cos(a));
             },
             {0, 0, 1, 1});
  auto m = mb.Build("Cylinder");
  for (int j = 0; j <= 2; ++j) {
    // Each row has 17 points for 16 columns, so row 1 runs from 17 to 33. Its two ends share a
    // position only up to float rounding, which the welding must tolerate.
    const auto first = size_t(j * (kCols + 1)), last = first + kCols;
    EXPECT_NEAR(glm::dot(m->normals()[first], m->normals()[last]), 1.0f, 1e-4f);
  }
  // Two sheets back to back (the two sides of a panel) keep their own normals.
  const std::vector<Vec3> pts{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // The first triangle is wound to face -Z and the second +Z, over the same three positions.
  // Averaging their normals would cancel them to nothing.
  const std::vector<std::uint32_t> idx{0, 2, 1, 3, 4, 5};
  const auto n = SmoothNormals(pts, idx, FindCoincidentVertices(pts));
  EXPECT_LT(glm::dot(n[0], n[3]), -0.99f);
}

TEST(MeshBuilder, PackedUvRectsFitTheSquareWithoutOverlapAtOneScale) {
  const std::vector<engine::Vec2> sizes{
      {1.2f, 0.6f}, {0.3f, 0.5f}, {0.3f, 0.5f}, {0.9f, 0.05f}, {0.1f, 0.1f}};
  const auto rects = PackUvRects(sizes);
  ASSERT_EQ(rects.size(), sizes.size());
  const float scale = rects[0].width / sizes[0].x;
  for (size_t i = 0; i < rects.size(); ++i) {
    const auto& r = rects[i];
    EXPECT_GE(r.x, 0.0f);
    EXPECT_GE(r.y, 0.0f);
    EXPECT_LE(r.xMax(), 1.0f);
    EXPECT_LE(r.yMax(), 1.0f);
    EXPECT_NEAR(r.width / sizes[i].x, scale, 1e-4f) << "one texel density";
    EXPECT_NEAR(r.height / sizes[i].y, scale, 1e-4f);
    for (size_t j = 0; j < i; ++j) {
      const auto& o = rects[j];
      // Rectangles that merely share an edge count as apart.
      const bool apart = r.xMax() <= o.x || o.xMax() <= r.x || r.yMax() <= o.y || o.yMax() <= r.y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  // The first piece, 1.2 wide, caps the scale at about 0.83. At 0.4 the pieces, 1.075 in area
  // together, would cover some 17 percent of the square.
  EXPECT_GT(scale, 0.4f) << "the square is used, not a corner of it";
}

}  // namespace
}  // namespace content::test

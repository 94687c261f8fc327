// Every garment of the catalogue: well formed, fitted over the body, with the four blend shapes
// doing what their names say; their hanger versions, the hanger, the rack and the resizer parts.

#include "content/art/garments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/art/body_proportions.h"
#include "engine/core/log.h"
#include "tests/content/art/mesh_checks.h"

namespace content::test {
namespace {

using engine::Vec3;

// An empty list gives back the -1e9 the search starts from, so callers pass meshes that have
// vertices.
float MaxY(const std::vector<Vec3>& p) {
  float m = -1e9f;
  for (const Vec3& v : p) m = std::max(m, v.y);
  return m;
}
float MinY(const std::vector<Vec3>& p) {
  float m = 1e9f;
  for (const Vec3& v : p) m = std::min(m, v.y);
  return m;
}

// Copies the names into owned strings, the parameter type of EveryGarment. Begin and end come from
// two separate calls, so GarmentNames() must hand out the same storage each time. The suite below
// is instantiated from this list, so a new catalogue name gets all the EveryGarment tests without
// further edits.
std::vector<std::string> AllGarments() {
  return {GarmentNames().begin(), GarmentNames().end()};
}

class EveryGarment : public ::testing::TestWithParam<std::string> {
 protected:
  // The mesh is shared between callers, as IsBuiltOnceAndShared checks, so a test must only read
  // it; a change would show up in the tests that run after it.
  std::shared_ptr<engine::Mesh> mesh() { return GarmentMesh(GetParam()); }
};

TEST_P(EveryGarment, IsAWellFormedMeshOfModestSize) {
  auto m = mesh();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name, GetParam());
  EXPECT_EQ(MeshProblems(*m), "");
  EXPECT_GE(m->vertexCount(), 400);
  EXPECT_LE(m->vertexCount(), 3000);
  EXPECT_EQ(m->subMeshCount(), 1);
}

TEST_P(EveryGarment, HasAUvLayoutToPaintOn) {
  // Each piece its own patch of the texture, all at about the same texel density.
  const UvLayout uv = MeasureUvLayout(*mesh());
  EXPECT_GE(uv.pieces, 1);
  EXPECT_LT(uv.worstOverlap, 0.01f);
  // The spread is the highest uv area per surface area over the lowest. A ratio of 3 in area is
  // about 1.7 in texel size along one direction.
  EXPECT_LT(uv.densitySpread, 3.0f);
}

TEST_P(EveryGarment, HasTheFourShapesByIndexWithMatchingCounts) {
  auto m = mesh();
  // Has to stop here on a wrong count, because the loop dereferences GetBlendShape(i) for all four
  // indices.
  ASSERT_EQ(m->blendShapeCount(), 4);
  for (int i = 0; i < 4; ++i) {
    // The order matters as much as the names: the other tests pick shapes by index constants such
    // as kWiderShape.
    EXPECT_EQ(m->GetBlendShapeName(i), kGarmentShapeNames[size_t(i)]);
    EXPECT_EQ(int(m->GetBlendShape(i)->deltaVertices.size()), m->vertexCount());
    EXPECT_EQ(int(m->GetBlendShape(i)->deltaNormals.size()), m->vertexCount());
  }
}

TEST_P(EveryGarment, SitsOnTheBodyWhereItsHangerSaysItBelongs) {
  auto m = mesh();
  const BodyProportions& b = DefaultBody();
  const auto& bounds = m->bounds();
  EXPECT_GT(bounds.min().y, -0.01f);
  EXPECT_LT(bounds.max().y, 1.56f);
  // Compares only the outermost points. A reach from -0.30 to 0.31 has its centre at 0.005 and
  // passes, whatever the vertices in between do.
  EXPECT_LT(std::fabs(bounds.center.x), 0.01f) << "garments are symmetric";
  EXPECT_LT(bounds.size().x, 1.6f);
  EXPECT_LT(bounds.size().z, 1.4f);
  const std::string_view parent = HangerParentName(GetParam());
  if (parent == "HangerUpper") {
    EXPECT_GT(bounds.max().y, b.bustY);
    // An upper piece may end at most 10 cm below the hip, while the other two kinds must reach
    // more than 15 cm below it. A bust-high garment whose hem is 12 cm below the hip therefore
    // fits no parent and fails under either name.
    EXPECT_GT(bounds.min().y, b.hipY - 0.1f);
  } else if (parent == "HangerLower") {
    EXPECT_LT(bounds.max().y, b.underbustY);
    EXPECT_LT(bounds.min().y, b.hipY - 0.15f);
  } else {
    // Also catches the empty name that HangerParentName gives for an unknown garment.
    ASSERT_EQ(parent, "HangerFull");
    EXPECT_GT(bounds.max().y, b.bustY);
    EXPECT_LT(bounds.min().y, b.hipY - 0.15f);
  }
}

TEST_P(EveryGarment, FacesLookAwayFromTheBody) {
  auto m = mesh();
  // Morphing moves the points but keeps the triangles, so a shape that turns cloth inside out
  // lowers its share. The morphed meshes get a slightly looser limit than the rest pose.
  EXPECT_GT(OutwardShare(*m, m->vertices()), 0.93f);
  for (int s = 0; s < 4; ++s)
    EXPECT_GT(OutwardShare(*m, Morphed(*m, s)), 0.9f) << kGarmentShapeNames[size_t(s)];
}

TEST_P(EveryGarment, StaysOutsideTheSkinEvenWhenNarrowed) {
  auto m = mesh();
  // Narrowing draws cloth towards the body, and shortening slides the hem up to where the body may
  // be thicker, so both are tried besides the rest pose.
  EXPECT_EQ(PointsInsideSkin(*m, m->vertices()), 0);
  EXPECT_EQ(PointsInsideSkin(*m, Morphed(*m, kNarrowerShape)), 0);
  EXPECT_EQ(PointsInsideSkin(*m, Morphed(*m, kCutShorterShape)), 0);
}

TEST_P(EveryGarment, CutShorterRaisesTheHemAndLeavesTheTop) {
  auto m = mesh();
  const auto& base = m->vertices();
  const auto& d = m->GetBlendShape(kCutShorterShape)->deltaVertices;
  // With a top at 1.4 and a hem at 0.4 the extent is 1.0: points above 1.2 must stay still, and
  // the largest rise must lie between 0.22 and 0.45.
  const float top = MaxY(base), extent = top - MinY(base);
  float rise = 0.0f;
  for (size_t i = 0; i < base.size(); ++i) {
    EXPECT_GT(d[i].y, -1e-4f) << "nothing moves down";
    rise = std::max(rise, d[i].y);
    if (base[i].y > top - 0.2f * extent) {
      // Leaves the test at the first vertex that moved, instead of printing a failure for a whole
      // row of them.
      ASSERT_LT(glm::length(d[i]), 1e-4f) << "the top stays at " << base[i].y;
    }
  }
  EXPECT_GT(rise, 0.22f * extent);
  EXPECT_LT(rise, 0.45f * extent);
}

TEST_P(EveryGarment, WiderAndNarrowerWorkMostAtTheHem) {
  auto m = mesh();
  const auto& base = m->vertices();
  const float top = MaxY(base), bottom = MinY(base);
  for (int shape : {kWiderShape, kNarrowerShape}) {
    const auto& d = m->GetBlendShape(shape)->deltaVertices;
    float most = 0.0f, nearTop = 0.0f;
    for (size_t i = 0; i < base.size(); ++i) {
      // Radial: round the centre line or a leg, so level; sleeves widen round the slanted arm.
      if (!HugsAnArm(base[i], 0.09f)) {
        // HugsAnArm adds the 0.09 margin to the arm's own radius, so loose sleeves count as arm
        // cloth. Torso cloth within that reach is let off the level check too.
        ASSERT_LT(std::fabs(d[i].y), 1e-4f) << base[i].x << " " << base[i].y << " " << base[i].z;
      }
      most = std::max(most, glm::length(d[i]));
      // Looks at the top 6 percent of the height. On a garment 1 m tall, points in the top 6 cm
      // may move less than a quarter as far as the point that moves most.
      if (base[i].y > top - 0.06f * (top - bottom)) nearTop = std::max(nearTop, glm::length(d[i]));
    }
    // A quarter of a slim ankle is a centimetre; tight garments come in less before the skin.
    EXPECT_GT(most, shape == kWiderShape ? 0.009f : 0.006f) << kGarmentShapeNames[size_t(shape)];
    EXPECT_LT(most, 0.2f) << kGarmentShapeNames[size_t(shape)];
    EXPECT_LT(nearTop, 0.25f * most)
        << kGarmentShapeNames[size_t(shape)] << " leaves the neckline or waist";
  }
  // Wider grows the silhouette, narrower shrinks it.
  auto width = [](const std::vector<Vec3>& p) {
    float lo = 1e9f, hi = -1e9f, lz = 1e9f, hz = -1e9f;
    for (const Vec3& v : p)
      lo = std::min(lo, v.x), hi = std::max(hi, v.x), lz = std::min(lz, v.z),
      hz = std::max(hz, v.z);
    return (hi - lo) + (hz - lz);
  };
  EXPECT_GT(width(Morphed(*m, kWiderShape)), width(base));
  // Allows equality, since the outermost points may be ones the shape leaves alone; the sum of
  // width and depth then stays the same although the hem has come in.
  EXPECT_LT(width(Morphed(*m, kNarrowerShape)), width(base) + 1e-4f);
}

TEST_P(EveryGarment, FlyAwayLiftsOneFrontPanelAboutFifteenCentimetres) {
  auto m = mesh();
  const auto& base = m->vertices();
  const auto& d = m->GetBlendShape(kFlyAwayShape)->deltaVertices;
  size_t far = 0;
  int moved = 0;
  for (size_t i = 0; i < d.size(); ++i) {
    // Finds the vertex with the longest delta, which stands for the swinging edge of the panel in
    // the direction checks below. Vertices that move 1 cm or less are not counted as part of the
    // panel.
    if (glm::length(d[i]) > glm::length(d[far])) far = i;
    if (glm::length(d[i]) > 0.01f) ++moved;
  }
  EXPECT_GT(glm::length(d[far]), 0.1f);
  EXPECT_LT(glm::length(d[far]), 0.2f);
  EXPECT_LT(d[far].z, 0.0f) << "it swings forward";
  EXPECT_GT(d[far].y, -0.02f) << "and up, not down";
  EXPECT_LT(moved, int(d.size()) / 2) << "a panel, not the whole garment";
  for (size_t i = 0; i < d.size(); ++i)
    if (glm::length(d[i]) > 0.01f) {
      // The front is towards -Z, so the limit lets the panel reach 5 cm behind the centre line at
      // the side of the body.
      EXPECT_LT(base[i].z, 0.05f) << "only the front moves";
    }
}

TEST_P(EveryGarment, IsBuiltOnceAndShared) {
  // Compares the pointers, not the contents: two lookups must give the same mesh object.
  EXPECT_EQ(GarmentMesh(GetParam()), GarmentMesh(GetParam()));
}

TEST_P(EveryGarment, HangsFlatAndSmallFromItsTopOnAHanger) {
  auto m = mesh();
  auto h = HangerGarmentMesh(GetParam());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h, HangerGarmentMesh(HangerPieceName(GetParam()))) << "found by either name";
  EXPECT_EQ(h->name, HangerPieceName(GetParam()));
  EXPECT_EQ(MeshProblems(*h), "");
  EXPECT_EQ(h->vertexCount(), m->vertexCount());
  EXPECT_EQ(h->blendShapeCount(), 4);
  const auto& hb = h->bounds();
  // The piece's origin is its hanging point, so the cloth reaches down into negative y. The rack
  // test relies on this when it takes the height as the length below the hanger.
  EXPECT_NEAR(hb.max().y, 0.0f, 1e-3f) << "hung from its highest point";
  // Flattening may change the height, so anything from 0.65 to 1.35 times the scaled worn height
  // passes.
  EXPECT_NEAR(hb.size().y, kHangerScale * m->bounds().size().y,
              0.35f * kHangerScale * m->bounds().size().y);
  EXPECT_LT(hb.size().z, 0.5f * hb.size().x) << "pressed flat";
  EXPECT_LT(hb.size().x, 0.5f);
}

// The lambda uses the garment's name as the test's suffix. GoogleTest accepts only letters, digits
// and underscores there and needs unique names, so catalogue names must keep to that.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryGarment, ::testing::ValuesIn(AllGarments()),
                         [](const auto& info) { return info.param; });

TEST(Garments, UnknownNamesGiveNullAndALogLine) {
  engine::LogCapture log;
  EXPECT_EQ(GarmentMesh("Cape_Velvet"), nullptr);
  EXPECT_EQ(HangerGarmentMesh("Hanger_Cape_Velvet"), nullptr);
  EXPECT_EQ(ResizerPartMesh("Flip_Pockets"), nullptr);
  // Both the plain and the hanger lookup carry this text, so a line from either one satisfies the
  // check.
  EXPECT_TRUE(log.Contains("Cape_Velvet"));
  EXPECT_TRUE(log.Contains("Flip_Pockets"));
  EXPECT_EQ(HangerParentName("Cape_Velvet"), "");
}

TEST(Garments, NamesAreUniqueAndEachHasAHangerParent) {
  std::set<std::string_view> seen;
  for (std::string_view n : GarmentNames()) {
    EXPECT_TRUE(seen.insert(n).second) << n;
    EXPECT_TRUE(IsGarmentName(n));
    EXPECT_FALSE(HangerParentName(n).empty()) << n;
  }
  // A fixed count: adding or removing a garment means changing this number as well.
  EXPECT_EQ(GarmentNames().size(), 32u);
}

// The catalogue's own files name what the content layer must build.
nlohmann::json Levels() {
  // If the file can't be opened, parse meets an empty stream and throws, so the test fails rather
  // than passing over no levels.
  std::ifstream in(std::filesystem::path(HEMLOFT_ASSETS_DIR) / "catalogue" / "levels.json");
  return nlohmann::json::parse(in);
}

TEST(Garments, EverythingTheLevelsNameIsBuilt) {
  const auto levels = Levels();
  ASSERT_TRUE(levels.is_array());
  engine::LogCapture log;
  for (const auto& level : levels) {
    const auto& c = level["mainConfig"];
    // A level without this list falls back to an empty array and is skipped; the lists below work
    // the same way.
    for (const auto& n : c.value("clothesName", nlohmann::json::array()))
      EXPECT_NE(GarmentMesh(n.get<std::string>()), nullptr) << n;
    const auto hung = c.value("hangeredClothesName", nlohmann::json::array());
    const auto parents = c.value("hangeredParentName", nlohmann::json::array());
    // The two lists are parallel, parents[i] belonging to hung[i], so unequal lengths must stop
    // the test before the loop indexes both.
    ASSERT_EQ(hung.size(), parents.size());
    for (size_t i = 0; i < hung.size(); ++i) {
      const std::string piece = hung[i].get<std::string>();
      EXPECT_NE(HangerGarmentMesh(piece), nullptr) << piece;
      ASSERT_TRUE(piece.starts_with("Hanger_"));
      // Drops the seven characters of the prefix, which the line above has just confirmed, because
      // parents are looked up by the plain garment name.
      EXPECT_EQ(HangerParentName(piece.substr(7)), parents[i].get<std::string>()) << piece;
    }
    for (const auto& n : c.value("flipName", nlohmann::json::array()))
      EXPECT_NE(ResizerPartMesh(n.get<std::string>()), nullptr) << n;
  }
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(Garments, TheCatalogueReadmeListsExactlyTheseGarmentsAndParts) {
  std::ifstream in(std::filesystem::path(HEMLOFT_ASSETS_DIR) / "catalogue" / "README.md");
  std::string line;
  std::set<std::string> garments, flips;
  while (std::getline(in, line)) {
    // Table rows: | `Name` | `Hanger_Name` | `Parent` | ...
    if (!line.starts_with("| `")) continue;
    // The name starts at index 3, after the bar, space and backtick. In "| `Coat` | ..." the
    // closing backtick is at 7, which gives 7 - 3 = 4 characters, "Coat".
    const std::string first = line.substr(3, line.find('`', 3) - 3);
    if (first.starts_with("Flip_"))
      flips.insert(first);
    else if (line.find("`Hanger_") != std::string::npos)
      garments.insert(first);
  }
  // Set equality works both ways: a row without a garment fails, and so does a garment without a
  // row. A missing readme leaves the set empty and fails too.
  EXPECT_EQ(garments, std::set<std::string>(GarmentNames().begin(), GarmentNames().end()));
  EXPECT_EQ(flips, std::set<std::string>(ResizerPartNames().begin(), ResizerPartNames().end()));
}

TEST(ResizerParts, AreSmallWellFormedPiecesWithTheFourShapes) {
  for (std::string_view n : ResizerPartNames()) {
    auto m = ResizerPartMesh(n);
    ASSERT_NE(m, nullptr) << n;
    EXPECT_EQ(MeshProblems(*m), "") << n;
    EXPECT_EQ(m->blendShapeCount(), 4) << n;
    EXPECT_LT(m->vertexCount(), 3000) << n;
    EXPECT_GT(OutwardShare(*m, m->vertices()), 0.9f) << n;
    EXPECT_EQ(PointsInsideSkin(*m, m->vertices()), 0) << n;
    EXPECT_LT(m->bounds().size().y, 0.8f) << n;
  }
}

TEST(Hanger, HookOnTopShouldersBelowFacingTheCamera) {
  auto h = HangerMesh();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(MeshProblems(*h), "");
  EXPECT_NEAR(h->bounds().max().y, kHangerHookTop, 0.005f);
  EXPECT_NEAR(h->bounds().min().y, kHangerBarY, 0.005f);
  EXPECT_NEAR(h->bounds().size().x, 2.0f * kHangerHalfWidth, 0.01f);
  EXPECT_LT(h->bounds().size().z, 0.01f) << "a flat wire";
  EXPECT_EQ(HangerAnchor("HangerUpper"), HangerAnchor("HangerFull"));
  EXPECT_LT(HangerAnchor("HangerLower").y, HangerAnchor("HangerUpper").y);
  EXPECT_GT(HangerAnchor("HangerLower").z, 0.0f) << "bottoms hang behind the tops";
}

TEST(Rack, RingPoleAndBaseAreWhereTheConstantsSay) {
  auto r = RackMesh();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(MeshProblems(*r), "");
  // The ring radius runs to the middle of the tube, so the outer edge lies one tube radius further
  // out on both sides.
  EXPECT_NEAR(r->bounds().size().x, 2.0f * (kRackRingRadius + kRackTubeRadius), 0.01f);
  EXPECT_NEAR(r->bounds().min().y, 0.0f, 0.01f);
  EXPECT_GT(r->bounds().max().y, kRackRingHeight);
  // The longest piece on a hanger still clears the floor.
  float longest = 0.0f;
  for (std::string_view n : GarmentNames())
    longest = std::max(longest, HangerGarmentMesh(n)->bounds().size().y);
  // With the base at height 0 and the hook's top at ring height, a hook of 0.1 and a piece of 0.9
  // need a ring higher than 1.0.
  EXPECT_LT(longest + kHangerHookTop, kRackRingHeight);
}

}  // namespace
}  // namespace content::test

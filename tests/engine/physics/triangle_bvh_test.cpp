#include "engine/physics/triangle_bvh.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "engine/physics/geometry.h"

namespace engine {
namespace {

// Reference answer: every triangle, nearest front-facing hit.
bool BruteForce(const std::vector<Vec3>& v, const std::vector<std::uint32_t>& idx, const Vec3& o,
                const Vec3& d, bool backfaces, float& t, int& tri) {
  bool found = false;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    geom::TriangleHit h;
    if (!geom::RayTriangle(o, d, v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], geom::kInfinity, h))
      continue;
    if (!h.frontFacing && !backfaces) continue;
    if (!found || h.t < t) {
      t = h.t;
      tri = int(i / 3);
      found = true;
    }
  }
  return found;
}

struct Soup {
  std::vector<Vec3> v;
  std::vector<std::uint32_t> idx;
};

Soup RandomSoup(std::mt19937& rng, int triangles) {
  std::uniform_real_distribution<float> pos(-10.0f, 10.0f);
  std::uniform_real_distribution<float> off(-0.8f, 0.8f);
  Soup s;
  for (int i = 0; i < triangles; ++i) {
    const Vec3 c(pos(rng), pos(rng), pos(rng));
    for (int k = 0; k < 3; ++k) {
      s.idx.push_back(std::uint32_t(s.v.size()));
      s.v.push_back(c + Vec3(off(rng), off(rng), off(rng)));
    }
  }
  return s;
}

// Casts rays at the soup from all sides and checks the tree against the brute-force answer
// (nearest triangle and distance); returns how many rays hit.
int ExpectAgreesWithBruteForce(const TriangleBvh& bvh, const Soup& s, std::mt19937& rng) {
  std::uniform_real_distribution<float> pos(-10.0f, 10.0f);
  int hits = 0;
  for (bool backfaces : {false, true}) {
    for (int r = 0; r < 400; ++r) {
      const Vec3 o(pos(rng) * 2, pos(rng) * 2, pos(rng) * 2);
      const Vec3 target(pos(rng), pos(rng), pos(rng));
      const Vec3 d = glm::normalize(target - o);
      float bt = 0;
      int btri = -1;
      const bool expected = BruteForce(s.v, s.idx, o, d, backfaces, bt, btri);
      TriangleBvh::Hit h;
      EXPECT_EQ(bvh.Raycast(o, d, geom::kInfinity, backfaces, h), expected) << r;
      if (!expected) continue;
      ++hits;
      EXPECT_FLOAT_EQ(h.t, bt) << r;
      EXPECT_EQ(h.triangle, btri) << r;
      // A maxT just short of the answer must find nothing nearer.
      TriangleBvh::Hit none;
      EXPECT_FALSE(bvh.Raycast(o, d, bt * 0.999f, backfaces, none)) << r;
    }
  }
  return hits;
}

TEST(TriangleBvhTest, AgreesWithBruteForceOnARandomSoup) {
  std::mt19937 rng(1234);
  const Soup s = RandomSoup(rng, 6000);
  TriangleBvh bvh;
  bvh.Build(s.v, s.idx);
  ASSERT_EQ(bvh.triangleCount(), 6000);
  EXPECT_GT(bvh.nodeCount(), 1000);
  EXPECT_GT(ExpectAgreesWithBruteForce(bvh, s, rng), 200) << "the rays should mostly hit something";
}

// A refit keeps the tree's shape but must still find every triangle at its new place, even
// after vertices moved far across the tree.
TEST(TriangleBvhTest, RefitAfterMovingVerticesStillAgrees) {
  std::mt19937 rng(99);
  Soup s = RandomSoup(rng, 3000);
  TriangleBvh bvh;
  bvh.Build(s.v, s.idx);
  for (size_t i = 0; i < s.v.size(); ++i)
    s.v[i] = Vec3(s.v[i].y, -s.v[i].x, s.v[i].z * 0.5f) + Vec3(0.3f);
  ASSERT_TRUE(bvh.Refit(s.v));
  EXPECT_GT(ExpectAgreesWithBruteForce(bvh, s, rng), 100);

  // Refusals leave the tree as it was.
  std::vector<Vec3> shorter(s.v.begin(), s.v.end() - 1);
  EXPECT_FALSE(bvh.Refit(shorter));
  std::vector<Vec3> broken = s.v;
  broken[5] = Vec3(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(bvh.Refit(broken));
  EXPECT_GT(ExpectAgreesWithBruteForce(bvh, s, rng), 100);
}

// A partial refit of a few moved vertices (twice, so the cached maps are reused) must agree
// with the brute force as a full refit does, even when they moved far across the tree.
TEST(TriangleBvhTest, PartialRefitOfMovedVerticesStillAgrees) {
  std::mt19937 rng(7);
  Soup s = RandomSoup(rng, 3000);
  TriangleBvh bvh;
  bvh.Build(s.v, s.idx);
  for (int round = 0; round < 2; ++round) {
    std::vector<std::uint32_t> moved;
    for (std::uint32_t i = std::uint32_t(round); i < s.v.size(); i += 37) {
      s.v[i] = -s.v[i] + Vec3(1.5f * float(round + 1));
      moved.push_back(i);
    }
    ASSERT_TRUE(bvh.RefitVertices(s.v, moved));
    EXPECT_GT(ExpectAgreesWithBruteForce(bvh, s, rng), 100);
  }
  std::vector<Vec3> broken = s.v;
  broken[3] = Vec3(std::numeric_limits<float>::quiet_NaN());
  const std::uint32_t bad[] = {3};
  EXPECT_FALSE(bvh.RefitVertices(broken, bad));
}

// A triangle left out for a bad corner can only come back through a build.
TEST(TriangleBvhTest, RefitRefusedWhenTheBuildLeftTrianglesOut) {
  std::vector<Vec3> v = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  const std::vector<std::uint32_t> idx = {0, 1, 2, 0, 2, 3};
  v[3] = Vec3(std::numeric_limits<float>::infinity());
  TriangleBvh bvh;
  bvh.Build(v, idx);
  EXPECT_EQ(bvh.triangleCount(), 1);
  v[3] = Vec3(1, -1, 0);
  EXPECT_FALSE(bvh.Refit(v));
  bvh.Build(v, idx);
  EXPECT_EQ(bvh.triangleCount(), 2);
  EXPECT_TRUE(bvh.Refit(v));
}

// Many triangles at one spot give the splitter nothing to divide; it must still terminate and
// answer, and a damaged index list loses only its bad triangles.
TEST(TriangleBvhTest, DegenerateAndDamagedInput) {
  std::vector<Vec3> v = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
  std::vector<std::uint32_t> idx;
  for (int i = 0; i < 100; ++i) idx.insert(idx.end(), {0, 1, 2});
  idx.insert(idx.end(), {0, 1, 7});  // out of range
  idx.insert(idx.end(), {0, 1});     // a dangling pair
  TriangleBvh bvh;
  bvh.Build(v, idx);
  EXPECT_EQ(bvh.triangleCount(), 100);
  TriangleBvh::Hit h;
  ASSERT_TRUE(bvh.Raycast(Vec3(-0.5f, 0.5f, -1), Vec3(0, 0, 1), 10.0f, false, h));
  EXPECT_EQ(h.triangle, 0) << "equal distances keep the lowest index";

  bvh.Build({}, idx);
  EXPECT_TRUE(bvh.empty());
  EXPECT_FALSE(bvh.Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f, true, h));
}

}  // namespace
}  // namespace engine

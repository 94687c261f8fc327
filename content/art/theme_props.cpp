/*
 * Models two props from tinted ellipsoids and thin tubes and hands each out as a shared mesh. The
 * first call to either function runs its builder lambda, which fills a local MeshBuilder with the
 * help of small shape helpers; later calls return the same pointer from a function-local static.
 * Parts are overlapped rather than joined, so offsets and radii that meet have to be changed
 * together.
 */
#include "content/art/theme_props.h"

#include <array>
#include <cmath>
#include <vector>

#include "content/art/mesh_builder.h"
#include "engine/math/math.h"

namespace content {

using namespace engine;

namespace {

constexpr Rect kUv{0, 0, 1, 1};
const Color kGold(0.93f, 0.74f, 0.36f), kNavy(0.12f, 0.16f, 0.42f), kRed(0.86f, 0.12f, 0.24f),
    kWhite(0.97f, 0.96f, 0.98f), kPink(0.98f, 0.62f, 0.78f), kBlush(0.93f, 0.55f, 0.68f);

void Rod(MeshBuilder& mb, Vec3 from, Vec3 to, float radius, Color c, int sides = 8) {
  const std::array<Vec3, 2> path{from, to};
  const std::array<float, 2> radii{radius, radius};
  mb.AddTube(path, radii, sides, false, true, kUv, c);
}

// Offsets and radii are all multiplied by size, so the bow scales as a whole about `at`. With size
// 0.045 a loop's centre sits 0.0405 to the side and its half length is 0.045, so both loops run
// slightly past the middle, where the knot hides the overlap.
void Bow(MeshBuilder& mb, Vec3 at, float size) {
  const Quat left = QuatFromEuler({0, 0, 18}), right = QuatFromEuler({0, 0, -18});
  mb.AddEllipsoid(at + Vec3(-0.9f, 0, 0) * size, Vec3(1.0f, 0.6f, 0.25f) * size, 8, 12, kUv, kRed, left);
  mb.AddEllipsoid(at + Vec3(0.9f, 0, 0) * size, Vec3(1.0f, 0.6f, 0.25f) * size, 8, 12, kUv, kRed, right);
  mb.AddEllipsoid(at + Vec3(-0.4f, -1.1f, 0.05f) * size, Vec3(0.25f, 0.8f, 0.15f) * size, 6, 10, kUv, kRed,
                  QuatFromEuler({0, 0, -12}));
  mb.AddEllipsoid(at + Vec3(0.4f, -1.1f, 0.05f) * size, Vec3(0.25f, 0.8f, 0.15f) * size, 6, 10, kUv, kRed,
                  QuatFromEuler({0, 0, 12}));
  mb.AddEllipsoid(at + Vec3(0, 0, -0.15f) * size, Vec3(0.35f, 0.4f, 0.3f) * size, 6, 10, kUv, kGold);
}

}  // namespace

std::shared_ptr<Mesh> ThemeRailMesh() {
  static const std::shared_ptr<Mesh> mesh = [] {
    MeshBuilder mb;
    // The stand: a round foot, a gold pole and an arm reaching toward the model (+X).
    mb.AddEllipsoid({0, 0.012f, 0}, {0.15f, 0.012f, 0.15f}, 6, 20, kUv, kBlush);
    // The pole starts at 0.02, inside the foot whose top is at 0.024, so no gap shows.
    Rod(mb, {0, 0.02f, 0}, {0, 1.62f, 0}, 0.012f, kGold);
    Rod(mb, {0.0f, 1.6f, 0}, {0.3f, 1.6f, 0}, 0.01f, kGold);
    mb.AddEllipsoid({0, 1.63f, 0}, {0.02f, 0.02f, 0.02f}, 6, 10, kUv, kGold);
    // A hanger on the arm.
    const Vec3 hook{0.2f, 1.6f, 0};
    Rod(mb, hook + Vec3(0, 0.0f, 0), hook + Vec3(0, -0.06f, 0), 0.004f, kGold, 6);
    Rod(mb, hook + Vec3(0, -0.06f, 0), hook + Vec3(-0.17f, -0.16f, 0), 0.005f, kWhite, 6);
    Rod(mb, hook + Vec3(0, -0.06f, 0), hook + Vec3(0.17f, -0.16f, 0), 0.005f, kWhite, 6);
    Rod(mb, hook + Vec3(-0.17f, -0.16f, 0), hook + Vec3(0.17f, -0.16f, 0), 0.005f, kWhite, 6);
    // On it, the themed cape: white, with a broad navy collar, a red stripe and the big bow.
    const Vec3 cape = hook + Vec3(0, -0.36f, 0);
    // The centre is at y 1.24 and the half height is 0.22, so the top at 1.46 hides the middle of
    // the hanger's bar at 1.44.
    mb.AddEllipsoid(cape, {0.17f, 0.22f, 0.025f}, 12, 20, kUv, kWhite);
    // Each layer reaches further toward -Z than the one beneath: the cape to -0.025, the collar to
    // -0.032, the stripe to -0.036. Moving one back would sink it into its neighbour.
    mb.AddEllipsoid(cape + Vec3(0, 0.12f, -0.012f), {0.18f, 0.1f, 0.02f}, 10, 20, kUv, kNavy);
    mb.AddEllipsoid(cape + Vec3(0, 0.065f, -0.026f), {0.15f, 0.012f, 0.01f}, 4, 16, kUv, kRed);
    Bow(mb, cape + Vec3(0, 0.02f, -0.04f), 0.045f);
    // The skirt of the costume below it, pleated navy.
    for (int k = -3; k <= 3; ++k)
      mb.AddEllipsoid(cape + Vec3(0.045f * float(k), -0.3f, -0.004f * float(k % 2)), {0.03f, 0.1f, 0.015f}, 6,
                      10, kUv, kNavy, QuatFromEuler({0, 0, -4.0f * float(k)}));
    return mb.Build("ThemeRail");
  }();
  return mesh;
}

std::shared_ptr<Mesh> ThemeWandMesh() {
  static const std::shared_ptr<Mesh> mesh = [] {
    MeshBuilder mb;
    // A pink wand, leaning, with a gold star and a red heart stone at its head.
    const Vec3 top{0.0f, 0.72f, 0.0f};
    Rod(mb, {0, 0, 0}, top, 0.01f, kPink);
    mb.AddEllipsoid(top + Vec3(0, -0.04f, 0), {0.018f, 0.012f, 0.018f}, 6, 10, kUv, kGold);
    const Vec3 star = top + Vec3(0, 0.05f, 0);
    for (int p = 0; p < 5; ++p) {
      const float a = float(p) * 72.0f;
      const Vec3 tip(0.03f * std::sin(a * Mathf::Deg2Rad), 0.03f * std::cos(a * Mathf::Deg2Rad), 0);
      // Turning by -a points the long axis outward along the tip's direction. Centre distance and
      // half length are both 0.03, so the points meet in the middle and reach 0.06.
      mb.AddEllipsoid(star + tip, {0.014f, 0.03f, 0.008f}, 5, 8, kUv, kGold, QuatFromEuler({0, 0, -a}));
    }
    mb.AddEllipsoid(star + Vec3(0, 0, -0.01f), {0.018f, 0.018f, 0.01f}, 6, 10, kUv, kRed);
    return mb.Build("ThemeWand");
  }();
  return mesh;
}

}  // namespace content

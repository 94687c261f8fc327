// Accessories: necklaces, boots, bracelets and gloves, socks and garters. Each is one mesh with
// its colours per vertex, fitted over DefaultBody().

#include <array>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>

#include "content/art/body_proportions.h"
#include "content/art/character_internal.h"
#include "content/art/character_parts.h"
#include "content/art/mesh_builder.h"
#include "engine/core/log.h"

namespace content {
namespace {

constexpr float kPi = engine::Mathf::PI;
// Every piece uses the same full rectangle, because the look comes from vertex colours and
// AccessoryMaterial sets no texture.
constexpr engine::Rect kUv{0, 0, 1, 1};

// Eases from 0 to 1 with a flat slope at both ends, so radii blended with it join without a
// crease. Inputs outside 0..1 are clamped.
float Smooth(float t) {
  t = engine::Mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

const Color kGold(0.93f, 0.74f, 0.36f), kSilver(0.84f, 0.85f, 0.9f), kPearl(0.97f, 0.94f, 0.88f);

// The skin at a height and angle over the chest and neck, `offset` outside it.
Vec3 SkinAt(const BodyProportions& b, float y, float a, float offset) {
  const float top = b.torso.back().y;
  if (y <= top) return TorsoPoint(b, y, a, offset);
  // Over the 0.03 above the top torso ring the radius eases from torso to neck, the same blend
  // height that AddTorso uses for the body. Changing one without the other would let necklaces
  // sink into the neck or float off it.
  const float t = Smooth((y - top) / 0.03f);
  const float r = TorsoRadius(b, top, a) + (b.neckRadius - TorsoRadius(b, top, a)) * t + offset;
  return Vec3(0.0f, y, 0.0f) + AroundDir(a) * r;
}

// A loop round the neck that dips `drop` at the front.
std::vector<Vec3> NeckLoop(const BodyProportions& b, float baseY, float drop, float offset, int n) {
  std::vector<Vec3> pts;
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * kPi * float(i) / float(n);
    // Runs from 0 at the back (a = 0) to 1 at the front (a = pi). It is squared below to keep the
    // dip near the front: at the side, a = pi / 2, it is 0.5 and only a quarter of the drop
    // applies. For an even n, point n / 2 is the lowest one, and the pendants rely on that index.
    const float front = 0.5f * (1.0f - std::cos(a));
    pts.push_back(SkinAt(b, baseY - drop * front * front, a, offset));
  }
  return pts;
}

void Tube(MeshBuilder& mb, const std::vector<Vec3>& path, float radius, bool closed, Color c,
          int sides = 8) {
  std::vector<float> r(path.size(), radius);
  mb.AddTube(path, r, sides, closed, !closed, kUv, c);
}

void Beads(MeshBuilder& mb, const std::vector<Vec3>& loop, int count, float radius,
           const std::function<Color(int)>& color) {
  // arc[i] is the length along the loop up to point i. The extra last entry includes the segment
  // back to the first point, so arc.back() is the full circumference. The loop must not be empty.
  std::vector<float> arc(loop.size() + 1, 0.0f);
  for (size_t i = 1; i <= loop.size(); ++i)
    arc[i] = arc[i - 1] + glm::length(loop[i % loop.size()] - loop[i - 1]);
  for (int k = 0; k < count; ++k) {
    // Beads are spaced by length rather than by point index, so a deep dip does not spread them
    // out. Dividing by count leaves one gap between the last bead and the first instead of
    // stacking them.
    const float s = arc.back() * float(k) / float(count);
    size_t i = 0;
    while (i + 1 < loop.size() && arc[i + 1] < s) ++i;
    // The floor on the divisor covers repeated points, where the segment has no length.
    const float t = (s - arc[i]) / std::max(arc[i + 1] - arc[i], 1e-6f);
    const Vec3 p = loop[i] + (loop[(i + 1) % loop.size()] - loop[i]) * t;
    mb.AddEllipsoid(p, Vec3(radius), 6, 10, kUv, color(k));
  }
}

// A ring round the arm at distance s from the shoulder.
std::vector<Vec3> ArmLoop(const BodyProportions& b, Side side, float s, float offset, int n = 20) {
  // As in NeckLoop, the points stop one step short of a full turn. The first is not repeated; the
  // closed flag of Tube or the wrap in Beads joins the ends.
  std::vector<Vec3> pts;
  for (int i = 0; i < n; ++i)
    pts.push_back(body_shape::ArmPoint(b, side, s, 2.0f * kPi * float(i) / float(n), offset));
  return pts;
}

// A ring round a leg at height y.
std::vector<Vec3> LegLoop(const BodyProportions& b, Side side, float y, float offset, int n = 24) {
  std::vector<Vec3> pts;
  for (int i = 0; i < n; ++i)
    pts.push_back(LegPoint(b, side, y, 2.0f * kPi * float(i) / float(n), offset));
  return pts;
}

// A sleeve of skin-tight cover over part of a leg, coloured by height.
void LegCover(MeshBuilder& mb, const BodyProportions& b, Side side, float y0, float y1,
              float offset, const std::function<Color(float)>& color) {
  const std::vector<float> dirs = LegRingDirections(b, side, 12, 8);
  // Bands are about 0.01 high, with at least four: the garter's height of 0.035 would give 3 and
  // is raised to 4. The ring directions include both ends, hence one column fewer than directions.
  const int cols = int(dirs.size()) - 1, rows = std::max(4, int((y1 - y0) / 0.01f));
  for (int j = 0; j < rows; ++j) {
    // One grid per band so every band keeps its own flat colour.
    const float ya = y0 + (y1 - y0) * float(j) / float(rows),
                yb = y0 + (y1 - y0) * float(j + 1) / float(rows);
    // r is 0 on the lower edge and 1 on the upper. A band's yb and the next band's ya come from
    // the same expression, so their edges meet without a gap. The colour is taken at the middle
    // height, so a colour change in `color` lands on a band edge.
    mb.AddGrid(
        cols, 1,
        [&](int i, int r) { return LegPoint(b, side, r ? yb : ya, dirs[size_t(i)], offset); }, kUv,
        false, color(0.5f * (ya + yb)));
  }
}

// A shell `inflate` outside the foot, with everything above maxY pressed flat to that height. A
// low maxY leaves only a sole, while 1.0 lies far above the foot and leaves the shape whole.
void FootCover(MeshBuilder& mb, const BodyProportions& b, Side side, float inflate, float maxY,
               Color c) {
  constexpr int kCols = 20, kRows = 18;
  auto point = [&](float f, float beta) {
    Vec3 p = body_shape::FootPoint(b, side, f, beta, inflate);
    p.y = std::min(p.y, maxY);
    return p;
  };
  const auto base = mb.AddGrid(
      kCols, kRows,
      [&](int i, int j) { return point(float(j) / kRows, 2.0f * kPi * float(i % kCols) / kCols); },
      kUv, false, c);
  // The middle of the foot at f, halfway between the sole (beta = 0) and the top (beta = pi).
  auto mid = [&](float f) { return 0.5f * (point(f, 0.0f) + point(f, kPi)); };
  // FootPoint narrows the end rings but inflation keeps them open, so a fan closes each one. The
  // centres move outwards by inflate, towards +z at the heel and -z at the toe, which bulges the
  // caps slightly.
  mb.AddFan(base, kCols, mid(0.0f) + Vec3(0, 0, inflate), {0.5f, 0.0f}, true, c);
  // Each row holds kCols + 1 vertices because the seam column is stored twice, so the toe ring
  // starts at 18 * 21 = 378 after base.
  mb.AddFan(base + std::uint32_t(kRows * (kCols + 1)), kCols, mid(1.0f) - Vec3(0, 0, inflate),
            {0.5f, 1.0f}, false, c);
}

// ---- necklaces --------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> BuildNecklace(int index) {
  const BodyProportions& b = DefaultBody();
  MeshBuilder mb;
  // The body faces -z, so a piece moved along this vector comes forward from the chest.
  const Vec3 front(0.0f, 0.0f, -1.0f);
  switch (index) {
    case 1: {  // velvet choker with a small gold charm
      const auto loop = NeckLoop(b, 1.455f, 0.004f, 0.005f, 40);
      Tube(mb, loop, 0.006f, true, Color(0.12f, 0.08f, 0.12f));
      // Point 20 of 40 is the front of the loop. The other pendants use half their point count in
      // the same way, so changing a loop's n means changing its index too.
      const Vec3 at = loop[20] + front * 0.006f + Vec3(0, -0.012f, 0);
      mb.AddEllipsoid(at, {0.007f, 0.008f, 0.003f}, 6, 10, kUv, kGold);
      break;
    }
    case 2: {  // fine gold chain with a round pendant and a red stone
      const auto loop = NeckLoop(b, 1.43f, 0.085f, 0.02f, 64);
      Tube(mb, loop, 0.0022f, true, kGold, 6);
      const Vec3 at = loop[32] + Vec3(0, -0.016f, -0.004f);
      mb.AddEllipsoid(at, {0.013f, 0.013f, 0.003f}, 8, 14, kUv, kGold);
      // The stone is as thick as the disc, so moving it forward by 0.003 leaves it standing 0.003
      // proud; without that its front would be level with the gold.
      mb.AddEllipsoid(at + front * 0.003f, {0.006f, 0.006f, 0.003f}, 6, 10, kUv,
                      Color(0.8f, 0.1f, 0.2f));
      break;
    }
    case 3: {  // pearls
      const auto loop = NeckLoop(b, 1.432f, 0.065f, 0.022f, 64);
      Beads(mb, loop, 44, 0.0065f, [](int) { return kPearl; });
      break;
    }
    case 4: {  // two layered silver chains
      // The lower chain has the larger offset, 0.024 against 0.016, which keeps the two apart
      // where they run close together at the back and sides.
      const auto high = NeckLoop(b, 1.44f, 0.04f, 0.016f, 56),
                 low = NeckLoop(b, 1.43f, 0.11f, 0.024f, 64);
      Tube(mb, high, 0.002f, true, kSilver, 6);
      Tube(mb, low, 0.002f, true, kSilver, 6);
      mb.AddEllipsoid(high[28] + Vec3(0, -0.008f, 0), {0.004f, 0.006f, 0.003f}, 6, 8, kUv, kSilver);
      mb.AddEllipsoid(low[32] + Vec3(0, -0.012f, -0.002f), {0.007f, 0.011f, 0.003f}, 6, 10, kUv,
                      Color(0.45f, 0.75f, 0.95f));
      break;
    }
    case 5: {  // chunky beads, turquoise and gold
      const auto loop = NeckLoop(b, 1.435f, 0.05f, 0.024f, 64);
      // An even bead count keeps the colours alternating across the join: bead 29 is gold and bead
      // 0 turquoise.
      Beads(mb, loop, 30, 0.0085f, [](int k) { return k % 2 ? kGold : Color(0.2f, 0.72f, 0.7f); });
      break;
    }
    case 6: {  // long chain with a crystal drop
      const auto loop = NeckLoop(b, 1.43f, 0.17f, 0.03f, 72);
      Tube(mb, loop, 0.002f, true, kGold, 6);
      const Vec3 at = loop[36] + Vec3(0, -0.024f, -0.006f);
      mb.AddEllipsoid(at, {0.009f, 0.02f, 0.006f}, 8, 12, kUv, Color(0.62f, 0.4f, 0.9f));
      break;
    }
    default:
      // CachedPart does not remember a null result, so an index within range but without a case
      // here would run this builder again on every request.
      return nullptr;
  }
  return mb.Build("Necklace" + std::to_string(index));
}

// ---- boots
// ---------------------------------------------------------------------------------------

struct BootStyle {
  // The height of the shaft's upper end, measured from the floor like every y here.
  float shaftTop;
  Color upper, sole, trim;
  bool laces;
  // Passed to FootCover as maxY, so it sets how far up the side of the foot the sole shows.
  float soleHeight;
};

// Entry 0 is variant 1. The array length comes from kBootsCount, so raising that count without
// adding an entry gives a zeroed style, not a compile error.
const std::array<BootStyle, kBootsCount> kBoots{{
    {0.17f, Color(0.1f, 0.09f, 0.1f), Color(0.2f, 0.18f, 0.17f), Color(0.5f, 0.5f, 0.52f), false,
     0.014f},
    {0.44f, Color(0.55f, 0.32f, 0.16f), Color(0.25f, 0.15f, 0.09f), Color(0.7f, 0.5f, 0.3f), false,
     0.014f},
    {0.095f, Color(0.97f, 0.97f, 0.96f), Color(0.95f, 0.95f, 0.95f), Color(0.96f, 0.45f, 0.6f),
     true, 0.022f},
    {0.3f, Color(0.45f, 0.1f, 0.16f), Color(0.1f, 0.09f, 0.1f), Color(0.12f, 0.1f, 0.1f), true,
     0.02f},
}};

std::shared_ptr<engine::Mesh> BuildBoots(int index) {
  const BodyProportions& b = DefaultBody();
  // Relies on CachedPart having checked that index lies in 1..kBootsCount; there is no check here.
  const BootStyle& s = kBoots[size_t(index - 1)];
  MeshBuilder mb;
  for (Side side : {Side::Left, Side::Right}) {
    FootCover(mb, b, side, 0.008f, 1.0f, s.upper);
    // The sole is inflated more than the upper, 0.012 against 0.008, so it sticks out around and
    // below it instead of being hidden inside.
    FootCover(mb, b, side, 0.012f, s.soleHeight, s.sole);
    // The shaft follows the leg up from inside the foot.
    std::vector<Vec3> path;
    std::vector<float> radii;
    // Rings are about 0.02 apart, with at least three steps: a shaftTop of 0.095 gives 2 and is
    // raised to 3, while 0.44 gives 19.
    const int n = std::max(3, int((s.shaftTop - 0.05f) / 0.02f));
    for (int i = 0; i <= n; ++i) {
      const float y = 0.05f + (s.shaftTop - 0.05f) * float(i) / float(n);
      const Vec2 c = LegCenter(b, side, y);
      path.push_back({c.x, y, c.y});
      // The shaft clears the leg by 0.009 and widens by up to 0.004 more between heights 0.3 and
      // 0.4, so only a shaft taller than 0.3 flares.
      radii.push_back(LegRadius(b, y) + 0.009f + 0.004f * Smooth((y - 0.3f) / 0.1f));
    }
    mb.AddTube(path, radii, 16, false, false, kUv, s.upper);
    // A rolled top edge.
    std::vector<Vec3> rim;
    const Vec2 c = LegCenter(b, side, s.shaftTop);
    for (int i = 0; i < 24; ++i) {
      const Vec3 d = AroundDir(2.0f * kPi * float(i) / 24.0f);
      // radii.back() is the shaft's radius at its last ring, so the rim sits exactly on the edge.
      // This has to run after the loop that fills radii.
      rim.push_back(Vec3(c.x, s.shaftTop, c.y) + d * radii.back());
    }
    Tube(mb, rim, 0.004f, true, s.trim, 6);
    if (s.laces) {
      for (int k = 0; k < 4; ++k) {
        // Four crosses at f = 0.32, 0.42, 0.52 and 0.62. The two strands of each run between 0.45
        // radians left and right of the top line, moving 0.05 towards the toe. Their inflate of
        // 0.011 exceeds the upper's 0.008, which keeps them on its surface.
        const float f = 0.32f + 0.1f * float(k);
        const Vec3 l = body_shape::FootPoint(b, side, f, kPi - 0.45f, 0.011f);
        const Vec3 r = body_shape::FootPoint(b, side, f + 0.05f, kPi + 0.45f, 0.011f);
        Tube(mb, {l, r}, 0.0025f, false, s.trim, 5);
        Tube(mb,
             {body_shape::FootPoint(b, side, f, kPi + 0.45f, 0.011f),
              body_shape::FootPoint(b, side, f + 0.05f, kPi - 0.45f, 0.011f)},
             0.0025f, false, s.trim, 5);
      }
    }
  }
  return mb.Build("Boots" + std::to_string(index));
}

// ---- arms
// ------------------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> BuildArmAccessory(int index) {
  const BodyProportions& b = DefaultBody();
  MeshBuilder mb;
  // Distances along the arm start at the shoulder, so this lies 0.03 before the hand begins.
  const float wrist = b.armLength() - 0.03f;
  switch (index) {
    case 1: {  // gold bangles, three on the left wrist and one on the right
      for (float s : {wrist - 0.02f, wrist - 0.005f, wrist + 0.01f})
        Tube(mb, ArmLoop(b, Side::Left, s, 0.008f, 28), 0.0032f, true, kGold, 6);
      Tube(mb, ArmLoop(b, Side::Right, wrist, 0.008f, 28), 0.004f, true, kGold, 6);
      break;
    }
    case 2: {  // long satin gloves over the hands
      for (Side side : {Side::Left, Side::Right}) {
        // Starts 0.07 past the elbow and stops just short of the fingertips, at 98.5% of the hand.
        const float s0 = b.upperArmLength + 0.07f, s1 = b.armLength() + b.handLength * 0.985f;
        constexpr int kCols = 16, kRows = 24;
        mb.AddGrid(
            kCols, kRows,
            [&](int i, int j) {
              const float s = s0 + (s1 - s0) * float(j) / kRows;
              // Taking i modulo kCols puts the last column exactly on the first, which closes the
              // sleeve without a rounding gap.
              return body_shape::ArmPoint(b, side, s, 2.0f * kPi * float(i % kCols) / kCols,
                                          0.003f);
            },
            kUv, false, Color(0.08f, 0.07f, 0.1f));
        Tube(mb, ArmLoop(b, side, s0, 0.004f), 0.003f, true, Color(0.12f, 0.1f, 0.14f), 6);
      }
      break;
    }
    case 3: {  // beaded bracelets
      for (Side side : {Side::Left, Side::Right})
        for (int k = 0; k < 2; ++k)
          Beads(mb, ArmLoop(b, side, wrist - 0.012f * float(k), 0.009f, 24), 16, 0.0045f,
                [k](int i) {
                  // Adding k shifts the sequence, so the second bracelet starts one colour further
                  // on than the first.
                  const Color c[] = {Color(0.95f, 0.5f, 0.6f), Color(0.98f, 0.9f, 0.5f),
                                     Color(0.5f, 0.8f, 0.95f)};
                  return c[(i + k) % 3];
                });
      break;
    }
    case 4: {  // a watch on the left wrist and a cuff round the right arm
      Tube(mb, ArmLoop(b, Side::Left, wrist, 0.006f, 28), 0.0045f, true, Color(0.3f, 0.2f, 0.15f),
           6);
      const ArmFrame f = ArmAt(b, Side::Left, wrist);
      // Beta 1.5 pi is a quarter turn from the seam under the arm. The 0.01 offset lifts the face
      // above the strap.
      const Vec3 top = body_shape::ArmPoint(b, Side::Left, wrist, 1.5f * kPi, 0.01f);
      // The ellipsoid is thin in its third axis. The rotation points that axis away from the arm's
      // centre, so the dial lies flat on the wrist.
      mb.AddEllipsoid(top, {0.012f, 0.012f, 0.004f}, 6, 12, kUv, kGold,
                      engine::QuatLookRotation(glm::normalize(top - f.center), f.axis));
      for (float s : {0.13f, 0.15f, 0.17f})
        Tube(mb, ArmLoop(b, Side::Right, s, 0.007f, 28), 0.005f, true, kSilver, 6);
      break;
    }
    case 5: {  // striped knit arm warmers
      for (Side side : {Side::Left, Side::Right}) {
        const float s0 = b.upperArmLength + 0.04f, s1 = wrist + 0.015f;
        constexpr int kCols = 16, kBands = 8;
        for (int k = 0; k < kBands; ++k) {
          const float sa = s0 + (s1 - s0) * float(k) / kBands,
                      sb = s0 + (s1 - s0) * float(k + 1) / kBands;
          // Each stripe is its own grid, because vertices shared between stripes would blend the
          // two colours.
          mb.AddGrid(
              kCols, 1,
              [&](int i, int j) {
                return body_shape::ArmPoint(b, side, j ? sb : sa,
                                            2.0f * kPi * float(i % kCols) / kCols, 0.007f);
              },
              kUv, false, k % 2 ? Color(0.98f, 0.96f, 0.94f) : Color(0.95f, 0.55f, 0.7f));
        }
      }
      break;
    }
    default:
      return nullptr;
  }
  return mb.Build("ArmAccessory" + std::to_string(index));
}

// ---- legs
// ------------------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> BuildLegAccessory(int index) {
  const BodyProportions& b = DefaultBody();
  MeshBuilder mb;
  switch (index) {
    case 1: {  // striped knee socks
      const Color white(0.97f, 0.96f, 0.95f), pink(0.95f, 0.5f, 0.66f);
      for (Side side : {Side::Left, Side::Right}) {
        FootCover(mb, b, side, 0.003f, 1.0f, white);
        LegCover(mb, b, side, 0.05f, b.kneeY - 0.05f, 0.003f, [&](float y) {
          // The top 0.03 of the sock is a plain pink cuff that overrides the stripes.
          if (y > b.kneeY - 0.08f) return pink;
          // Stripes are 0.03 high, or about three bands of LegCover. The lowest bands, near y =
          // 0.055, give int(1.83) = 1 and so white, which matches the foot.
          return int(y / 0.03f) % 2 ? white : pink;
        });
      }
      break;
    }
    case 2: {  // a lace garter on the left thigh and a gold anklet on the right
      LegCover(mb, b, Side::Left, 0.6f, 0.635f, 0.003f,
               [](float) { return Color(0.98f, 0.88f, 0.92f); });
      // The trim is centred 0.002 above the band's upper edge with a radius of 0.003, so it
      // overlaps the edge and covers it.
      const auto top = LegLoop(b, Side::Left, 0.637f, 0.004f);
      Tube(mb, top, 0.003f, true, Color(0.9f, 0.45f, 0.6f), 6);
      // A bow on the front of the band: two loops along the band, a little off it.
      const float at = engine::Mathf::PI + 0.9f;
      // A quarter turn on from `at` gives the horizontal direction that runs along the band there.
      const Vec3 along = AroundDir(at + 0.5f * kPi);
      for (float s : {-1.0f, 1.0f}) {
        const Vec3 lobe = LegPoint(b, Side::Left, 0.62f, at + s * 0.16f, 0.008f);
        // The cross product is horizontal and at right angles to the band, so the thin axis points
        // out of the leg and the long one, 0.008, follows the band.
        mb.AddEllipsoid(lobe, {0.008f, 0.005f, 0.003f}, 6, 8, kUv, Color(0.9f, 0.45f, 0.6f),
                        engine::QuatLookRotation(glm::cross(along, Vec3(0, 1, 0)), Vec3(0, 1, 0)));
      }
      Beads(mb, LegLoop(b, Side::Right, 0.095f, 0.006f, 32), 22, 0.0032f,
            [](int) { return kGold; });
      break;
    }
    default:
      return nullptr;
  }
  return mb.Build("LegAccessory" + std::to_string(index));
}

// Builds each variant on first request and then returns the same shared mesh, so a change made by
// one caller shows up for all of them. Variants count from 1; an index out of range is logged and
// gives null.
template <size_t N>
std::shared_ptr<engine::Mesh> CachedPart(std::array<std::shared_ptr<engine::Mesh>, N>& cache,
                                         int index, const char* what,
                                         std::shared_ptr<engine::Mesh> (*build)(int)) {
  // There is one mutex for each value of N, so caches of equal size share it. It is held while
  // build runs and is not recursive, so a builder must not request a part from such a cache.
  static std::mutex mutex;
  if (index < 1 || index > int(N)) {
    engine::Log(std::string(what) + ": no variant " + std::to_string(index) + " (1.." +
                std::to_string(N) + ")");
    return nullptr;
  }
  std::lock_guard lock(mutex);
  auto& slot = cache[size_t(index - 1)];
  if (!slot) slot = build(index);
  return slot;
}

}  // namespace

std::shared_ptr<engine::Mesh> ThemeTiaraMesh() {
  // The static is initialised once, even with several threads calling, and later calls return the
  // same mesh.
  static const std::shared_ptr<engine::Mesh> mesh = [] {
    const BodyProportions& b = DefaultBody();
    MeshBuilder mb;
    // A band over the brow, clear of the hair, rising a little to a point at the front.
    const float y = b.headCenter.y + 0.072f;
    const float rx = b.headRadii.x * 0.83f + 0.02f, rz = b.headRadii.z * 0.83f + 0.022f;
    std::vector<Vec3> band;
    // An open arc of 25 points from -80 to 80 degrees; point 12 is at 0 degrees, the front.
    for (int i = 0; i <= 24; ++i) {
      const float a = (-80.0f + 160.0f * float(i) / 24.0f) * engine::Mathf::Deg2Rad;
      // Squared cosine raises the front by the full 0.012 and fades to about 3% of that at the
      // ends.
      const float peak = std::cos(a) * std::cos(a);
      band.push_back({b.headCenter.x + rx * std::sin(a), y + 0.012f * peak, b.headCenter.z - rz * std::cos(a)});
    }
    Tube(mb, band, 0.0035f, false, kGold, 6);
    const Vec3 front = band[12] + Vec3(0.0f, 0.012f, -0.004f);
    mb.AddEllipsoid(front, {0.014f, 0.016f, 0.005f}, 8, 12, kUv, kGold);
    mb.AddEllipsoid(front + Vec3(0, 0, -0.004f), {0.008f, 0.009f, 0.004f}, 6, 10, kUv, Color(0.85f, 0.1f, 0.2f));
    // Points 8 and 16 lie about 26.7 degrees to either side of the front, so the two side stones
    // are symmetric.
    for (int side : {-1, 1})
      mb.AddEllipsoid(band[size_t(12 + side * 4)] + Vec3(0, 0.006f, -0.002f), {0.005f, 0.008f, 0.003f}, 5, 8, kUv,
                      Color(0.35f, 0.6f, 0.95f));
    return mb.Build("ThemeTiara");
  }();
  return mesh;
}

std::shared_ptr<engine::Mesh> ThemeChokerMesh() {
  static const std::shared_ptr<engine::Mesh> mesh = [] {
    const BodyProportions& b = DefaultBody();
    MeshBuilder mb;
    const auto loop = NeckLoop(b, 1.452f, 0.004f, 0.006f, 40);
    Tube(mb, loop, 0.0065f, true, Color(0.86f, 0.12f, 0.24f));
    // A crescent: a gold disc with a red one over its upper side.
    const Vec3 at = loop[20] + Vec3(0.0f, -0.02f, -0.008f);
    mb.AddEllipsoid(at, {0.012f, 0.012f, 0.003f}, 8, 12, kUv, kGold);
    // Set 0.002 further forward and coloured like the band, this disc hides the gold behind it.
    // Its shift of 0.004 each way carries it past the gold's rim on that side, which leaves the
    // crescent open there.
    mb.AddEllipsoid(at + Vec3(0.004f, 0.004f, -0.002f), {0.009f, 0.009f, 0.003f}, 8, 12, kUv,
                    Color(0.86f, 0.12f, 0.24f));
    return mb.Build("ThemeChoker");
  }();
  return mesh;
}

std::shared_ptr<engine::Mesh> NecklaceMesh(int index) {
  // The cache is local to this function, so the other part functions, built the same way, never
  // mix their variants with these.
  static std::array<std::shared_ptr<engine::Mesh>, kNecklaceCount> cache;
  return CachedPart(cache, index, "NecklaceMesh", BuildNecklace);
}

std::shared_ptr<engine::Mesh> BootsMesh(int index) {
  static std::array<std::shared_ptr<engine::Mesh>, kBootsCount> cache;
  return CachedPart(cache, index, "BootsMesh", BuildBoots);
}

std::shared_ptr<engine::Mesh> ArmAccessoryMesh(int index) {
  static std::array<std::shared_ptr<engine::Mesh>, kArmAccessoryCount> cache;
  return CachedPart(cache, index, "ArmAccessoryMesh", BuildArmAccessory);
}

std::shared_ptr<engine::Mesh> LegAccessoryMesh(int index) {
  static std::array<std::shared_ptr<engine::Mesh>, kLegAccessoryCount> cache;
  return CachedPart(cache, index, "LegAccessoryMesh", BuildLegAccessory);
}

// All accessories can share this one material, so changing a property on it changes every piece
// that uses it.
std::shared_ptr<engine::Material> AccessoryMaterial() {
  static const std::shared_ptr<engine::Material> m = [] {
    auto mat = engine::Material::Create(engine::shaders::kLit, "Accessory");
    // White leaves the vertex colours as they are.
    mat->SetColor("_BaseColor", Color::white());
    mat->SetFloat("_Smoothness", 0.7f);
    // Sleeves, socks and boot shafts are open shells one layer thick, so their inner faces have to
    // be drawn as well.
    mat->SetCullMode(engine::CullMode::Off);
    return mat;
  }();
  return m;
}

}  // namespace content

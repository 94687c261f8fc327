/*
 * Paints fabric tiles and coloured pattern art procedurally, pixel by pixel or shape by shape.
 * MakeFabricTile and MakePatternTexture choose a painter by kind. Each fabric painter fills a
 * Canvas with tint or alpha detail and a HeightField with relief for the same pixels, and returns
 * the two together; the pattern painters return a texture alone. NormalMapFromHeight is a separate
 * step that the caller runs on the heights with a strength of its choice. Nothing is kept between
 * calls, so each request paints again.
 */
#include "content/art/fabric_textures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/canvas.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec3;
// The layouts below lean on 256: weave and stripe repeats of 4, 8, 16, 32 and 64 px divide it
// evenly, and the flower grids are written as 4 cells of 64 px. Another size would cut repeats at
// the tile edge or leave part of the tile without flowers.
constexpr int N = kFabricTileSize;
constexpr float kPi = engine::Mathf::PI;

// Cubic ease from 0 at e0 to 1 at e1, flat at both ends. Smooth(0.4, 0.8, 0.5) has t = 0.25 and
// gives 0.0625 * 2.5 = 0.156. The edges must differ, since their difference is the divisor.
float Smooth(float e0, float e1, float x) {
  const float t = engine::Mathf::Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

// Sizes the storage up front, because the writing At indexes straight into h without growing it.
HeightField MakeField() {
  HeightField f;
  f.width = f.height = N;
  f.h.assign(size_t(N) * N, 0.0f);
  return f;
}

Color Grey(float v, float a = 1.0f) {
  return {v, v, v, a};
}

// Distances to the nearest and second-nearest feature point of a tileable cell grid
// (`cells` across), in cell units.
Vec2 Worley(float x, float y, int cells, int seed) {
  const int cx = int(std::floor(x)), cy = int(std::floor(y));
  // Any start value above the reach of the 3 x 3 search works; with offsets in 0..1 no point in it
  // is farther than about 2.83.
  float f1 = 9.0f, f2 = 9.0f;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int gx = cx + dx, gy = cy + dy;
      // The hash takes the wrapped cell while the position keeps the unwrapped one. With 32 cells,
      // gx = -1 hashes as cell 31 but its point still lies left of 0, so distances run on smoothly
      // across the tile edge. Adding cells before the second % is needed because % keeps the sign
      // of a negative left side.
      const int wx = ((gx % cells) + cells) % cells, wy = ((gy % cells) + cells) % cells;
      const float px = float(gx) + Hash01(wx, wy, seed), py = float(gy) + Hash01(wx, wy, seed + 7);
      const float d = std::hypot(px - x, py - y);
      if (d < f1) {
        // The old nearest point becomes the second nearest; it has to be saved before f1 is
        // overwritten.
        f2 = f1;
        f1 = d;
      } else if (d < f2) {
        f2 = d;
      }
    }
  // x is the nearest distance and y the second, so y - x falls to zero on the border between two
  // cells and x falls to zero at a feature point.
  return {f1, f2};
}

// ---- woven and knitted -----------------------------------------------------------------------

FabricTile Denim() {
  // 3/1 twill: each warp thread floats over three wefts, stepping one thread per row, so the
  // dark warp makes diagonal ribs over the pale weft.
  constexpr int p = 4;
  HeightField hf = MakeField();
  Canvas c(N, N);
  c.SetWrap(true);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const int cx = x / p, cy = y / p;
      const float fx = float(x % p + 0.5f) / p, fy = float(y % p + 0.5f) / p;
      // The diagonal repeats every 4 threads, or 16 px. The extra + 4 keeps the remainder
      // positive: cx = 0, cy = 1 gives -1, then 3, so the warp is up. Only a remainder of 0 shows
      // the weft.
      const bool warpUp = ((cx - cy) % 4 + 4) % 4 != 0;
      // Hash01 depends on cx alone, so a warp thread keeps one shade along its whole length. The
      // noise is stretched 8 times longer in y than in x for streaks along the thread, and its
      // periods (64 and 8) are the tile size divided by those steps, which makes it meet itself at
      // the edges.
      const float slub =
          0.88f + 0.18f * Hash01(cx, 0, 3) +
          0.08f * (PeriodicNoise(float(x) / 4.0f, float(y) / 32.0f, N / 4, N / 32, 5) - 0.5f);
      const float fade = PeriodicFbm(float(x) / 64.0f, float(y) / 64.0f, 4, 3, 9);
      float h, v;
      if (warpUp) {
        // The half sine rounds the thread across its width. Sampled at pixel centres, fx runs
        // 0.125 to 0.875, so a warp thread is about 0.60 high at its sides and 0.95 in the middle.
        h = 0.35f + 0.65f * std::sin(kPi * fx);
        v = 0.58f * slub + 0.08f * Smooth(0.4f, 0.8f, fade);
      } else {
        h = 0.25f + 0.55f * std::sin(kPi * fy);
        v = 0.93f;
      }
      hf.At(x, y) = h;
      c.Set(x, y, Grey(v * (0.9f + 0.1f * h)));
    }
  // A double row of topstitching, like the seams running down a pair of jeans.
  for (float x0 : {196.0f, 203.0f})
    for (int y = 0; y < N; y += 8) {
      c.Line({x0, float(y) + 1.0f}, {x0 + 0.4f, float(y) + 6.0f}, 1.8f, Color(1.0f, 0.97f, 0.9f));
      // Raises one column to full height, so the thread stands above the weave in the normal map
      // too. This At does not wrap, so the indices must already be inside the tile.
      for (int yy = y + 1; yy < y + 7; ++yy) hf.At(int(x0), yy % N) = 1.0f;
    }
  return {c.ToTexture(), hf};
}

FabricTile Cotton() {
  // Plain weave: over one, under one.
  constexpr int p = 4;
  HeightField hf = MakeField();
  Canvas c(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const int cx = x / p, cy = y / p;
      const float fx = (float(x % p) + 0.5f) / p, fy = (float(y % p) + 0.5f) / p;
      // A checkerboard of 4 px threads: the pattern repeats every 8 px, and the warp crests (0.7)
      // rise a little higher than the weft (0.6).
      const bool warpUp = (cx + cy) % 2 == 0;
      const float h = warpUp ? 0.3f + 0.7f * std::sin(kPi * fx) : 0.3f + 0.6f * std::sin(kPi * fy);
      const float n = PeriodicFbm(float(x) / 32.0f, float(y) / 32.0f, 8, 3, 21);
      hf.At(x, y) = h;
      c.Set(x, y, Grey(0.86f + 0.1f * h + 0.04f * (n - 0.5f)));
    }
  return {c.ToTexture(), hf};
}

FabricTile Knit() {
  // Repeats of 64 px: purl | stockinette | purl | cable | purl.
  HeightField hf = MakeField();
  Canvas c(N, N);
  auto stitchV = [](float lx, float ly) {
    // One knit stitch in a 8 x 8 cell: two slanted legs meeting at the bottom (a V).
    float best = 0.0f;
    for (float side : {-1.0f, 1.0f}) {
      const float ax = 4.0f + side * 2.2f, ay = 4.6f;
      const float ang = side * 0.6f;
      const float dx = lx - ax, dy = ly - ay;
      // Turns the offset into the leg's own axes: u across it and v along it, with half-widths 1.7
      // and 4.2 px. The height is then that of an ellipsoid, 1 at the leg's centre and 0 at its
      // rim, and max joins the two legs without adding them up where they overlap.
      const float u = dx * std::cos(ang) + dy * std::sin(ang),
                  v = -dx * std::sin(ang) + dy * std::cos(ang);
      const float d = (u * u) / (1.7f * 1.7f) + (v * v) / (4.2f * 4.2f);
      best = std::max(best, d < 1.0f ? std::sqrt(1.0f - d) : 0.0f);
    }
    return best;
  };
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Column bands are 0-7, 24-31 and 56-63 purl, 8-23 two 8 px knit stitches, and 32-55 cable.
      const int rx = x % 64;
      float h;
      if (rx < 8 || (rx >= 24 && rx < 32) || rx >= 56) {
        // Purl: small bumps, sunk back.
        const float lx = float(x % 4) + 0.5f, ly = float(y % 4) + 0.5f;
        const float d = std::hypot(lx - 2.0f, ly - 2.0f) / 2.0f;
        // Peaks at 0.35, while a knit stitch reaches up to 0.9, so the purl bands read as
        // recessed. The max cuts off the cell corners, where d goes just past 1.
        h = 0.15f + 0.2f * std::max(0.0f, 1.0f - d * d);
      } else if (rx < 24) {
        h = 0.25f + 0.65f * stitchV(float(x % 8) + 0.5f, float(y % 8) + 0.5f);
      } else {
        // Cable: two ropes twisting round each other every 32 rows.
        const float cx = 44.0f, w = 5.0f, r = 6.5f;
        const float ph = 2.0f * kPi * float(y) / 32.0f;
        const float xa = cx + w * std::sin(ph), xb = cx - w * std::sin(ph);
        // The ropes cross where sin is 0, at y = 0 and y = 16, and cos has opposite signs there,
        // so they take turns on top. The swap itself falls where cos is 0 and the ropes are
        // farthest apart, which hides the change.
        const bool aOnTop = std::cos(ph) > 0.0f;
        auto rope = [&](float xs) {
          const float d = std::fabs(float(rx) + 0.5f - xs) / r;
          return d < 1.0f ? std::sqrt(1.0f - d * d) : 0.0f;
        };
        // The rope underneath is lowered to 0.8, so max picks the upper one where both have the
        // same profile.
        const float ha = rope(xa) * (aOnTop ? 1.0f : 0.8f), hb = rope(xb) * (aOnTop ? 0.8f : 1.0f);
        // A twist groove across each rope keeps them reading as plied yarn.
        const float groove =
            0.85f + 0.15f * std::sin(float(y) * 2.0f * kPi / 6.0f + float(rx) * 0.6f);
        h = 0.2f + 0.8f * std::max(ha, hb) * groove;
      }
      hf.At(x, y) = h;
      c.Set(x, y, Grey(0.62f + 0.38f * h));
    }
  return {c.ToTexture(), hf};
}

FabricTile Leather() {
  HeightField hf = MakeField();
  Canvas c(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const Vec2 w = Worley(float(x) / 8.0f, float(y) / 8.0f, N / 8, 31);
      // Creases along cell borders and a pore at each cell centre.
      const float crease = 1.0f - Smooth(0.0f, 0.18f, w.y - w.x);
      const float pore = 1.0f - Smooth(0.0f, 0.12f, w.x);
      const float wrinkle = PeriodicFbm(float(x) / 48.0f, float(y) / 48.0f, 5, 4, 33);
      const float h = 0.7f - 0.35f * crease - 0.25f * pore + 0.3f * (wrinkle - 0.5f);
      hf.At(x, y) = h;
      c.Set(x, y, Grey(0.8f + 0.2f * h));
    }
  return {c.ToTexture(), hf};
}

FabricTile Silk() {
  HeightField hf = MakeField();
  Canvas c(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float n = PeriodicFbm(float(x) / 128.0f, float(y) / 128.0f, 2, 3, 41);
      // One diagonal wave per tile: moving 256 px along x or y adds a full turn, so it meets
      // itself at the edges. It brightens the colour only; the relief comes from the noise alone.
      const float sheen = 0.5f + 0.5f * std::sin(2.0f * kPi * (float(x) + float(y)) / float(N));
      hf.At(x, y) = 0.5f + 0.5f * (n - 0.5f);
      c.Set(x, y, Grey(0.9f + 0.06f * n + 0.04f * sheen));
    }
  return {c.ToTexture(), hf};
}

FabricTile Lace() {
  // A faint tulle, a hexagonal net, and flowers with a cord outline on it.
  Canvas c(N, N, Color(1, 1, 1, 0.14f));
  // Net lines and petals run past the tile border, and wrapping brings those parts back in on the
  // opposite side.
  c.SetWrap(true);
  const Color thread(1, 1, 1, 0.95f);
  constexpr float s = 16.0f;  // net cell
  for (int row = 0; row < int(N / (s * 0.866f)) + 1; ++row)
    for (int col = 0; col < int(N / s) + 1; ++col) {
      // Odd rows shift by half a cell so that the tips of one row's triangles land on the corners
      // of the next row.
      const float cx = float(col) * s + (row % 2 ? s * 0.5f : 0.0f);
      const float cy = float(row) * s * 0.866f;
      c.Line({cx, cy}, {cx + s, cy}, 1.2f, thread);
      c.Line({cx, cy}, {cx + s * 0.5f, cy + s * 0.866f}, 1.2f, thread);
      c.Line({cx + s, cy}, {cx + s * 0.5f, cy + s * 0.866f}, 1.2f, thread);
    }
  const Color petal(1, 1, 1, 0.85f), cord(1, 1, 1, 1.0f);
  for (int gy = 0; gy < 4; ++gy)
    for (int gx = 0; gx < 4; ++gx) {
      // Odd rows of flowers shift by 32 px, half their spacing. With four rows the stagger also
      // carries on from the top row to the bottom one.
      const Vec2 centre(float(gx) * 64.0f + (gy % 2 ? 32.0f : 0.0f) + 32.0f,
                        float(gy) * 64.0f + 32.0f);
      const float turn = Hash01(gx, gy, 51) * kPi;
      for (int k = 0; k < 6; ++k) {
        const float a = turn + float(k) * kPi / 3.0f;
        const Vec2 d(std::cos(a), std::sin(a));
        c.FillEllipse(centre + d * 11.0f, {9.0f, 5.0f}, a, petal);
        std::vector<Vec2> outline;
        // Seventeen points for sixteen segments: the last repeats the first, so the outline ends
        // where it began.
        for (int i = 0; i <= 16; ++i) {
          const float t = 2.0f * kPi * float(i) / 16.0f;
          const Vec2 e(9.0f * std::cos(t), 5.0f * std::sin(t));
          // Rotates the ellipse point by the petal's angle, with d as its cosine and sine, so the
          // cord follows the rim of the filled petal.
          outline.push_back(centre + d * 11.0f +
                            Vec2(e.x * d.x - e.y * d.y, e.x * d.y + e.y * d.x));
        }
        c.Polyline(outline, 1.8f, cord, true);
      }
      // Drawn after the petals, which start 2 px from the centre, to cover their inner ends.
      c.FillCircle(centre, 4.5f, cord);
      // Leaves towards the next flower.
      const Vec2 leaf = centre + Vec2(32.0f, 0.0f);
      c.FillEllipse(leaf + Vec2(0, 5), {7.0f, 3.0f}, 0.5f, petal);
      c.FillEllipse(leaf - Vec2(0, 5), {7.0f, 3.0f}, -0.5f, petal);
    }
  HeightField hf = MakeField();
  // Heights are read back from the finished canvas, so this must follow all drawing: dense thread
  // stands high and the faint tulle low.
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) hf.At(x, y) = c.Get(x, y).a;
  return {c.ToTexture(), hf};
}

// Hue wraps, so 1.25 equals 0.25. Each channel is a clamped ramp around the colour wheel; hue 0
// gives ramps 2, 0 and -2, which clamp to pure red. Saturation s lets the weakest channel fall no
// lower than v * (1 - s).
Color Hsv(float h, float s, float v) {
  h = h - std::floor(h);
  const float r = std::fabs(h * 6.0f - 3.0f) - 1.0f, g = 2.0f - std::fabs(h * 6.0f - 2.0f),
              b = 2.0f - std::fabs(h * 6.0f - 4.0f);
  auto mix = [&](float k) { return v * (1.0f - s + s * engine::Mathf::Clamp01(k)); };
  return {mix(r), mix(g), mix(b), 1.0f};
}

FabricTile Organza(bool iridescent) {
  // Sheer: a fine open weave whose alpha shows what is behind it.
  HeightField hf = MakeField();
  Canvas c(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const bool up = ((x / 2) + (y / 2)) % 2 == 0;
      const float n = PeriodicFbm(float(x) / 64.0f, float(y) / 64.0f, 4, 3, 61);
      // Threads and gaps differ by 0.09 in alpha; for noise in 0..1 the result stays between 0.68
      // and 0.85.
      const float alpha = 0.76f + (up ? 0.05f : -0.04f) + 0.08f * (n - 0.5f);
      Color col = Grey(0.94f + 0.06f * n, alpha);
      if (iridescent) {
        // A soft shift through the pastels, finer than the folds so it reads as shimmer.
        const float shimmer = PeriodicFbm(float(x) / 32.0f, float(y) / 32.0f, 8, 2, 62);
        const Color h = Hsv(0.55f + 0.5f * shimmer + float(x + y) / float(2 * N), 0.16f, 1.0f);
        // Replaces the grey but keeps the alpha, so both variants are equally sheer.
        col = {h.r, h.g, h.b, alpha};
      }
      hf.At(x, y) = up ? 0.6f : 0.4f;
      c.Set(x, y, col);
    }
  return {c.ToTexture(), hf};
}

FabricTile GlitterBase() {
  HeightField hf = MakeField();
  Canvas c(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // One random value per 2 x 2 px block serves as both height and brightness, so raised flakes
      // are also the lighter ones.
      const float g = Hash01(x / 2, y / 2, 71);
      hf.At(x, y) = g;
      c.Set(x, y, Grey(0.82f + 0.18f * g));
    }
  return {c.ToTexture(), hf};
}

// ---- patterns -----------------------------------------------------------------------------------

std::shared_ptr<engine::Texture2D> Checked() {
  // A tartan: red bands both ways over cream, darker where they cross, with fine dark lines.
  Canvas c(N, N, Color::FromBytes(242, 234, 214));
  const Color red = Color::FromBytes(186, 40, 48), dark = Color::FromBytes(40, 34, 52);
  c.Apply([&](int x, int y, const Color& base) {
    auto band = [](int v) { return (v % 64) < 28 ? 1.0f : 0.0f; };
    auto line = [](int v) { return std::abs((v % 64) - 46) < 2 ? 1.0f : 0.0f; };
    // k is 0 on cream, 0.5 under one band and 1 where two bands cross; the crossing then gets a
    // further quarter of dark.
    const float k = 0.5f * (band(x) + band(y));
    Color col = Color::Lerp(base, red, k);
    if (band(x) > 0.0f && band(y) > 0.0f) col = Color::Lerp(col, dark, 0.25f);
    const float l = std::max(line(x), line(y));
    col = Color::Lerp(col, dark, 0.8f * l);
    // Twill texture across the weave.
    const float tw = ((x + y) % 4 < 2) ? 1.0f : 0.94f;
    return Color(col.r * tw, col.g * tw, col.b * tw, 1.0f);
  });
  return c.ToTexture();
}

std::shared_ptr<engine::Texture2D> Floral() {
  Canvas c(N, N, Color::FromBytes(34, 52, 92));
  // The largest leaves reach about 31 px from a centre that can sit 14 px from the tile edge, so
  // shapes spill over and need wrapping.
  c.SetWrap(true);
  const std::array<Color, 3> petals{Color::FromBytes(247, 196, 206),
                                    Color::FromBytes(252, 240, 222),
                                    Color::FromBytes(246, 170, 120)};
  const Color leafC = Color::FromBytes(96, 150, 110), heart = Color::FromBytes(250, 210, 90);
  for (int gy = 0; gy < 4; ++gy)
    for (int gx = 0; gx < 4; ++gx) {
      const Vec2 centre(float(gx) * 64.0f + 14.0f + 36.0f * Hash01(gx, gy, 81),
                        float(gy) * 64.0f + 14.0f + 36.0f * Hash01(gx, gy, 82));
      const float turn = Hash01(gx, gy, 83) * kPi;
      const float size = 9.0f + 5.0f * Hash01(gx, gy, 84);
      // Leaves first, then petals, then the heart: each layer covers the inner ends of the one
      // before.
      for (int k = 0; k < 2; ++k) {
        const float a = turn + 1.3f + float(k) * 2.6f;
        c.FillEllipse(centre + Vec2(std::cos(a), std::sin(a)) * size * 1.5f,
                      {size * 0.7f, size * 0.3f}, a, leafC);
      }
      const Color pc = petals[size_t(gx + gy * 3) % petals.size()];
      for (int k = 0; k < 5; ++k) {
        const float a = turn + float(k) * 2.0f * kPi / 5.0f;
        c.FillEllipse(centre + Vec2(std::cos(a), std::sin(a)) * size * 0.6f,
                      {size * 0.55f, size * 0.38f}, a, pc);
      }
      c.FillCircle(centre, size * 0.28f, heart);
      // Small buds between.
      const Vec2 bud(float(gx) * 64.0f + 60.0f * Hash01(gx, gy, 85),
                     float(gy) * 64.0f + 60.0f * Hash01(gx, gy, 86));
      c.FillCircle(bud, 2.5f, petals[size_t(gx + 1) % petals.size()]);
    }
  return c.ToTexture();
}

std::shared_ptr<engine::Texture2D> Leopard() {
  const Color base = Color::FromBytes(214, 160, 92), inner = Color::FromBytes(180, 118, 60),
              spot = Color::FromBytes(44, 28, 20);
  Canvas c(N, N, base);
  c.Apply([&](int x, int y, const Color&) {
    constexpr int cells = 8;
    const float fx = float(x) / float(N) * cells, fy = float(y) / float(N) * cells;
    const Vec2 w = Worley(fx, fy, cells, 91);
    // Rosettes: a broken dark ring round a darker centre; broken by a wobble round the ring.
    const float wob = PeriodicNoise(fx * 3.0f, fy * 3.0f, cells * 3, 92);
    // The ring rises at about 0.2 of a 32 px cell and ends before 0.4; the noise pulls its outer
    // edge in by up to 0.08. The same noise then drives gap, which drops whole stretches of the
    // ring where it is low.
    const float ring = Smooth(0.18f, 0.24f, w.x) * (1.0f - Smooth(0.34f, 0.4f, w.x + 0.08f * wob));
    const float gap = Smooth(0.35f, 0.55f, wob);
    const float centre = 1.0f - Smooth(0.16f, 0.22f, w.x);
    Color col = Color::Lerp(base, inner, centre);
    col = Color::Lerp(col, spot, ring * gap);
    // Small single spots between rosettes.
    const Vec2 s = Worley(fx * 2.5f, fy * 2.5f, int(cells * 2.5f), 93);
    // Starts beyond the ring's outer edge, so small spots stay off the rosettes. Their grid has 20
    // cells across the tile, a whole number, as Worley needs to wrap.
    if (w.x > 0.42f) col = Color::Lerp(col, spot, 1.0f - Smooth(0.12f, 0.18f, s.x));
    return col;
  });
  return c.ToTexture();
}

std::shared_ptr<engine::Texture2D> Stripes() {
  // Breton stripes: navy bands on off-white.
  Canvas c(N, N, Color::FromBytes(246, 244, 238));
  const Color navy = Color::FromBytes(28, 40, 88);
  c.Apply([&](int x, int y, const Color& base) {
    const float f = float(y % 32);
    // Rows 0-19 of each 32 stay off-white, 20-30 are full navy and 31 is half blended: 31.5 lies
    // midway between 31 and 32. That softens the edge where the stripe meets the next repeat.
    const float k = Smooth(19.0f, 20.0f, f) * (1.0f - Smooth(31.0f, 32.0f, f + 0.5f));
    const float knit = ((x / 2 + y / 2) % 2) ? 1.0f : 0.96f;
    const Color col = Color::Lerp(base, navy, k);
    return Color(col.r * knit, col.g * knit, col.b * knit, 1.0f);
  });
  return c.ToTexture();
}

}  // namespace

// Accepts coordinates off the tile, so x = -1 with width 256 reads column 255. A non-const field
// picks the other overload, which does not wrap, so read neighbours through a const reference. An
// empty field would divide by zero.
float HeightField::At(int x, int y) const {
  x = ((x % width) + width) % width;
  y = ((y % height) + height) % height;
  return h[size_t(y) * size_t(width) + size_t(x)];
}

// Takes the slope from the neighbours on either side and leans the normal away from the rise, then
// packs -1..1 into 0..1. Flat ground gives (0.5, 0.5, 1). With a slope of 0.1 and strength 5 the
// vector is (-0.5, 0, 1), which normalizes to (-0.447, 0, 0.894) and is stored as about (0.28,
// 0.5, 0.95). Since f is const, the wrapping At is used and the map joins at the edges.
std::shared_ptr<engine::Texture2D> NormalMapFromHeight(const HeightField& f, float strength) {
  Canvas c(f.width, f.height);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const float dx = (f.At(x + 1, y) - f.At(x - 1, y)) * 0.5f;
      const float dy = (f.At(x, y + 1) - f.At(x, y - 1)) * 0.5f;
      const Vec3 n = glm::normalize(Vec3(-dx * strength, -dy * strength, 1.0f));
      c.Set(x, y, Color(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1.0f));
    }
  return c.ToTexture();
}

FabricTile MakeFabricTile(FabricKind kind) {
  switch (kind) {
    case FabricKind::Denim:
      return Denim();
    case FabricKind::Cotton:
      return Cotton();
    case FabricKind::Knit:
      return Knit();
    case FabricKind::Leather:
      return Leather();
    case FabricKind::Silk:
      return Silk();
    case FabricKind::Lace:
      return Lace();
    case FabricKind::Organza:
      return Organza(false);
    case FabricKind::OrganzaIridescent:
      return Organza(true);
    case FabricKind::Glitter:
      return GlitterBase();
  }
  // Reached only by a value outside the enumerators, such as a bad cast. With no default in the
  // switch, compilers can warn when a new kind is not handled.
  return Cotton();
}

std::shared_ptr<engine::Texture2D> MakePatternTexture(PatternKind kind) {
  switch (kind) {
    case PatternKind::Checked:
      return Checked();
    case PatternKind::Floral:
      return Floral();
    case PatternKind::Leopard:
      return Leopard();
    case PatternKind::Stripes:
      return Stripes();
  }
  return Checked();
}

}  // namespace content

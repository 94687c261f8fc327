/*
 * Builds garment pieces as surfaces that are computed on demand: a builder fills in a Part whose
 * closure maps (u, v) and a Morph to a point, plus a uv size measured once with no morph applied.
 * Torso pieces go through Shell, which turns u into an angle, v into a height and the two into a
 * radius read from tables of the body's outline. Collars, hoods and ruffles query a Shell in the
 * same way, so they sit on its cloth, while sleeves, legs and straps measure the body directly.
 * Closures keep what they need alive, by copy or by shared pointer, so a Shell must already be
 * owned by a shared_ptr before pieces are made from it. The outline tables are cached per body
 * behind a mutex.
 */
#include "content/art/garment_parts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace content::garment {
namespace {

constexpr float kPi = engine::Mathf::PI;
constexpr float kTwoPi = 2.0f * kPi;

float Smooth(float t) {
  t = engine::Mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

// The remainder lies within half a turn either way, so angles on both sides of the wrap compare
// correctly: 0.1 and kTwoPi - 0.1 are 0.2 apart. AngleAt can return angles beyond a full turn, and
// they work here too.
float AngleDistance(float a, float b) {
  return std::fabs(std::remainder(a - b, kTwoPi));
}

// Quarter circle for x >= 0: 1 in the middle, 0.8 at x = 0.6 and 0 from x = 1 on, where it arrives
// steeply and gives a dip a round edge.
float RoundBump(float x) {
  return x < 1.0f ? std::sqrt(1.0f - x * x) : 0.0f;
}

// v after a cut: rows above `from` stay, the rest close up until the hem has risen by the cut
// share of the whole length.
float CutV(float v, float from, float cut) {
  // With from = 0.35 and cut = 1, keep is 1 - 0.35 / 0.65 = 0.46, so the hem at v = 1 lands on
  // 0.65. Returning first for v <= from also avoids the division by zero at from = 1.
  if (v <= from || cut <= 0.0f) return v;
  const float keep = 1.0f - cut * kCutShare / (1.0f - from);
  return from + (v - from) * keep;
}

// Radial change of the width morph: out to +25 % at the hem, in to -25 % but never closer to
// the skin than kMinEase.
float MorphRadius(float r, float skin, float ramp, float width) {
  if (width >= 0.0f) return r * (1.0f + kWidthShare * width * ramp);
  // The inner min keeps cloth that already lies closer than kMinEase where it is instead of
  // pushing it out. With r = 0.15, skin = 0.14 and a full narrowing at the hem, the scaled 0.1125
  // is raised to 0.144.
  return std::max(r * (1.0f + kWidthShare * width * ramp), std::min(r, skin + kMinEase));
}

// Upper hull of (x ascending, y) points, evaluated back at every x: the profile a taut cloth
// would make over the samples.
std::vector<float> UpperHull(const std::vector<float>& xs, const std::vector<float>& ys) {
  std::vector<size_t> hull;
  for (size_t i = 0; i < xs.size(); ++i) {
    while (hull.size() >= 2) {
      const size_t o = hull[hull.size() - 2], a = hull.back();
      const float cross = (xs[a] - xs[o]) * (ys[i] - ys[o]) - (ys[a] - ys[o]) * (xs[i] - xs[o]);
      // A cross product of zero or more means the middle point lies on or below the chord from its
      // neighbour to the new point, so taut cloth would pass over it.
      if (cross >= 0.0f)
        hull.pop_back();
      else
        break;
    }
    hull.push_back(i);
  }
  std::vector<float> out(xs.size());
  size_t k = 0;
  for (size_t i = 0; i < xs.size(); ++i) {
    while (k + 1 < hull.size() && xs[hull[k + 1]] < xs[i]) ++k;
    // Reached only with a single sample; with two or more, the last hull point is the last sample
    // and k stops one segment before it.
    if (k + 1 >= hull.size()) {
      out[i] = ys[hull.back()];
      continue;
    }
    const size_t a = hull[k], b = hull[k + 1];
    const float t = xs[b] > xs[a] ? (xs[i] - xs[a]) / (xs[b] - xs[a]) : 0.0f;
    // The max keeps rounding in the interpolation from putting the cloth below the sample it
    // spans.
    out[i] = std::max(ys[i], ys[a] + (ys[b] - ys[a]) * t);
  }
  return out;
}

// Convex hull of 2D points (counter-clockwise, monotone chain).
std::vector<Vec2> ConvexHull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  std::vector<Vec2> h(2 * p.size());
  size_t k = 0;
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  // Lower chain, left to right. Popping on <= 0 also drops duplicate and collinear points.
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // Upper chain, right to left. The bound t stops its pops from eating into the finished lower
  // chain, and indexing with i - 1 lets the unsigned counter stop at 0.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The upper chain ends on the starting point again, so the last entry is dropped.
  h.resize(k - 1);
  return h;
}

// Farthest crossing of a ray from the origin with a closed polygon; 0 when it misses.
float RayToPolygon(const std::vector<Vec2>& poly, Vec2 d) {
  float best = 0.0f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 p = poly[i], e = poly[(i + 1) % poly.size()] - p;
    const float den = d.x * e.y - d.y * e.x;
    if (std::fabs(den) < 1e-12f) continue;
    // Solves s * d = p + w * e with cross products: s is the distance along the ray in lengths of
    // d, w the position along the edge.
    const float s = (p.x * e.y - p.y * e.x) / den;
    const float w = (p.x * d.y - p.y * d.x) / den;
    // The small tolerance on w keeps a ray through a corner from slipping between the two edges
    // that meet there.
    if (s > 0.0f && w >= -1e-4f && w <= 1.0f + 1e-4f) best = std::max(best, s);
  }
  return best;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shell

namespace {

// The body's convex outline, radius by angle and height, over every height a shell can reach.
// Every shell on the same body shares it.
constexpr int kAngleSamples = 96;
constexpr float kTableLow = 0.0f, kTableHigh = 1.43f, kTableStep = 0.01f;
constexpr int kHeightSamples = int((kTableHigh - kTableLow) / kTableStep) + 1;

// Heights are contiguous within each angle, at index k * kHeightSamples + h; ProfileSample and the
// Shell constructor rely on this layout.
std::vector<float> BuildBodyTable(const BodyProportions& body) {
  std::vector<float> table(size_t(kAngleSamples * kHeightSamples), 0.0f);
  for (int h = 0; h < kHeightSamples; ++h) {
    const float y = kTableLow + kTableStep * float(h);
    // Cloth wraps the convex outline of the section: across the gap between the legs too.
    std::vector<Vec2> section;
    if (y >= body.hipY) {
      for (int k = 0; k < 64; ++k) {
        // Heights above the last torso section reuse that section, so the table has a radius right
        // up to kTableHigh.
        const Vec3 p =
            TorsoPoint(body, std::min(y, body.torso.back().y), kTwoPi * float(k) / 64.0f);
        section.push_back({p.x, p.z});
      }
    } else {
      // Both legs go into one point set, so a single hull encloses them.
      for (Side side : {Side::Left, Side::Right})
        for (int k = 0; k < 40; ++k) {
          const Vec3 p = LegPoint(body, side, y, kTwoPi * float(k) / 40.0f);
          section.push_back({p.x, p.z});
        }
    }
    const std::vector<Vec2> hull = ConvexHull(section);
    for (int k = 0; k < kAngleSamples; ++k) {
      const Vec3 d = AroundDir(kTwoPi * float(k) / float(kAngleSamples));
      table[size_t(k * kHeightSamples + h)] = RayToPolygon(hull, {d.x, d.z});
    }
  }
  return table;
}

// Finds the table by comparing the body byte for byte and builds it on a miss. The lock is held
// during the build, so threads asking for the same body don't build it twice. Entries live on the
// heap and are not removed, so a returned reference stays valid while the cache vector grows.
const std::vector<float>& SharedBodyTable(const BodyProportions& body) {
  struct Entry {
    BodyProportions body;
    std::vector<float> table;
  };
  static std::mutex mutex;
  static std::vector<std::unique_ptr<Entry>> cache;
  std::lock_guard lock(mutex);
  for (const auto& e : cache)
    if (std::memcmp(&e->body, &body, sizeof body) == 0) return e->table;
  cache.push_back(std::make_unique<Entry>(Entry{body, BuildBodyTable(body)}));
  return cache.back()->table;
}

}  // namespace

Shell::Shell(const BodyProportions& body, const ShellStyle& style) : body_(body), style_(style) {
  yLow_ = kTableLow;
  yHigh_ = kTableHigh;
  angleSamples_ = kAngleSamples;
  heightSamples_ = kHeightSamples;
  bodyTable_ = SharedBodyTable(body);
  // Below the bust the cloth spans hollows (under the bust, the small of the back, between
  // hips and knees) instead of following them: the upper hull of the profile over the
  // garment's own length.
  drapeTable_ = bodyTable_;
  const float drapeTop = std::min(body.bustY, style.neck.top);
  // The range starts 0.02 below the hem, so interpolation at the hem row reads spanned values on
  // both sides. If the range is empty, because the hem lies above drapeTop, the hull is empty too
  // and the drape table stays equal to the body table.
  const int h0 = std::max(0, int((style.hemY - 0.02f - kTableLow) / kTableStep));
  const int h1 = std::min(kHeightSamples - 1, int((drapeTop - kTableLow) / kTableStep));
  for (int k = 0; k < angleSamples_; ++k) {
    std::vector<float> xs, ys;
    for (int h = h0; h <= h1; ++h) {
      xs.push_back(kTableLow + kTableStep * float(h));
      ys.push_back(bodyTable_[size_t(k * heightSamples_ + h)]);
    }
    const std::vector<float> hull = UpperHull(xs, ys);
    for (size_t i = 0; i < hull.size(); ++i)
      drapeTable_[size_t(k * heightSamples_ + h0) + i] = hull[i];
  }
}

// Bilinear lookup that wraps around in angle and clamps in height. An angle of -pi/2 becomes 3/4
// of a turn, which is column 72 of 96.
float Shell::ProfileSample(const std::vector<float>& table, float y, float a) const {
  float fa = std::fmod(a, kTwoPi);
  if (fa < 0.0f) fa += kTwoPi;
  fa = fa / kTwoPi * float(angleSamples_);
  // The modulo matters for k0 as well: a tiny negative angle plus a full turn can round to exactly
  // a full turn, which would index one column past the end.
  const int k0 = int(std::floor(fa)) % angleSamples_, k1 = (k0 + 1) % angleSamples_;
  const float ta = fa - std::floor(fa);
  float fh = (y - yLow_) / (yHigh_ - yLow_) * float(heightSamples_ - 1);
  fh = engine::Mathf::Clamp(fh, 0.0f, float(heightSamples_ - 1));
  // Capping h0 one below the last row keeps h1 valid; at the very top th becomes 1 and picks the
  // last row.
  const int h0 = std::min(int(fh), heightSamples_ - 2), h1 = h0 + 1;
  const float th = fh - float(h0);
  auto at = [&](int k, int h) { return table[size_t(k * heightSamples_ + h)]; };
  const float lo = at(k0, h0) + (at(k1, h0) - at(k0, h0)) * ta;
  const float hi = at(k0, h1) + (at(k1, h1) - at(k0, h1)) * ta;
  return lo + (hi - lo) * th;
}

float Shell::BodyAt(float y, float a) const {
  return ProfileSample(bodyTable_, y, a);
}

float Shell::DrapedAt(float y, float a) const {
  const float skin = BodyAt(y, a);
  return skin + (ProfileSample(drapeTable_, y, a) - skin) * style_.drape;
}

// Angle 0 is the back, pi the front, and a quarter turn either way the sides. Dips add up where
// they overlap. With top 1.40, frontDrop 0.03 and frontWidth 0.9, the centre front lies at 1.37;
// 0.54 radians away a round neckline has dipped 0.024 and a V 0.012.
float Shell::TopY(float a) const {
  const Neckline& n = style_.neck;
  float y = n.top;
  const float df = AngleDistance(a, kPi) / n.frontWidth;
  y -= n.frontDrop * (n.vShape ? std::max(0.0f, 1.0f - df) : RoundBump(df));
  y -= n.backDrop * RoundBump(AngleDistance(a, 0.0f) / n.backWidth);
  const float ds = std::min(AngleDistance(a, 0.5f * kPi), AngleDistance(a, 1.5f * kPi));
  y -= n.sideDrop * RoundBump(ds / n.sideWidth);
  return y;
}

// A closed shell starts and ends at the back. An open one starts at one front edge and runs round
// the back to the other, so u = 0.5 is the back there but the front on a closed shell; patch
// ranges in u depend on which it is.
float Shell::AngleAt(float u) const {
  if (style_.openFront <= 0.0f) return kTwoPi * u;
  return kPi + style_.openFront + u * (kTwoPi - 2.0f * style_.openFront);
}

float Shell::YAt(float v, float a, const Morph& m) const {
  const float top = TopY(a);
  const float y = top + (style_.hemY - top) * v;
  if (m.cut <= 0.0f) return y;
  // A level cut: below a fixed height every column closes up by the same share, so the hem
  // rises by 35 % of the full length everywhere, whatever the neckline does above.
  const float length = style_.neck.top - style_.hemY;
  // Example: top 1.40, hem 0.90, cutFrom 0.3 gives from = 1.25, newHem = 1.075 and keep = 0.5, so
  // a full cut moves the hem from 0.90 to 1.075. The min with top holds the upper edge still under
  // a deep neckline. With cutFrom = 1, from is the hem itself and the next line returns for every
  // row.
  const float from = std::min(style_.hemY + length * (1.0f - style_.cutFrom), top);
  if (y >= from) return y;
  const float newHem = style_.hemY + kCutShare * length;
  const float keep = (from - newHem) / std::max(from - style_.hemY, 1e-4f);
  return from - (from - y) * (1.0f + (keep - 1.0f) * m.cut);
}

// Layers are added in order: draped body and ease, then the style's details, then the width morph,
// then `extra`. Keeping `extra` last holds a patch at a constant lift however the width changes. y
// and v are separate because after a cut the height no longer tells which row it was.
float Shell::Radius(float y, float a, float v, const Morph& m, float extra) const {
  const ShellStyle& s = style_;
  float r = DrapedAt(y, a) + s.ease;
  const float top = TopY(a);
  if (s.flare > 0.0f && y < s.flareFromY) {
    const float t =
        engine::Mathf::Clamp01((s.flareFromY - y) / std::max(s.flareFromY - s.hemY, 0.01f));
    // The flare depends on the height after the cut, so a shortened skirt ends where the flare is
    // still smaller.
    r += s.flare * std::pow(t, s.flarePower);
  }
  if (s.pleats > 0) {
    // Crisp pleats: a slow rise and a quick fold back, fading in below the waistband.
    const float ph = a * float(s.pleats) / kTwoPi;
    const float f = ph - std::floor(ph);
    // The wave climbs over 80 % of each pleat and drops over the last 20 %. It averages 0.5, which
    // is subtracted below so that pleats leave the mean radius unchanged. A whole number of pleats
    // makes the pattern meet itself after a full turn.
    const float wave = f < 0.8f ? f / 0.8f : (1.0f - f) / 0.2f;
    r += s.pleatDepth * Smooth((std::min(top, s.pleatsFromY) - y) / 0.07f) * (wave - 0.5f);
  }
  if (s.folds > 0) {
    const float t = engine::Mathf::Clamp01((top - y) / std::max(top - s.hemY, 0.01f));
    r += s.foldDepth * t * t * std::sin(a * float(s.folds) + 0.7f);
  }
  if (s.tiers > 0) {
    // Each tier flares out and the next starts back in, like layered frills.
    const float t = engine::Mathf::Clamp01((top - y) / std::max(top - s.hemY, 0.01f));
    const float tierT = t * float(s.tiers);
    const float f = tierT - std::floor(tierT);
    // With three tiers, halfway down is tierT = 1.5 and f = 0.5, which adds a quarter of
    // tierDepth. The Smooth factor eases the first tier in over its upper half.
    r += s.tierDepth * f * f * Smooth(tierT * 2.0f);
  }
  if (s.armWrap > 0.0f) {
    const float ds = std::min(AngleDistance(a, 0.5f * kPi), AngleDistance(a, 1.5f * kPi));
    r += s.armWrap * Smooth(1.0f - ds / 0.8f) * Smooth((y - (top - 0.1f)) / 0.1f);
  }
  // The ramp is 0 at the top edge, so the neckline holds still under the width morph, and grows to
  // 1 at the hem.
  const float ramp = std::pow(engine::Mathf::Clamp01(v), 1.2f);
  r = MorphRadius(r, BodyAt(y, a), ramp, m.width);
  return r + extra;
}

// The height comes first because the radius is read at the morphed height: a raised hem fits the
// body where it now lies.
Vec3 Shell::Point(float u, float v, const Morph& m, float extra) const {
  const float a = AngleAt(u);
  const float y = YAt(v, a, m);
  return Vec3(0.0f, y, 0.0f) + AroundDir(a) * Radius(y, a, v, m, extra);
}

float Shell::FrontLength() const {
  return TopY(kPi) - style_.hemY;
}

Part Shell::MakePart(std::string name) const {
  Part p;
  p.name = std::move(name);
  p.columns = style_.columns;
  p.rows = style_.rows;
  // Capturing shared_from_this keeps the shell alive as long as the surface. It throws
  // std::bad_weak_ptr if no shared_ptr owns the shell.
  p.surface = [self = shared_from_this()](float u, float v, const Morph& m) {
    return self->Point(u, v, m);
  };
  float around = 0.0f;
  const float midY = 0.5f * (TopY(kPi) + style_.hemY);
  for (int k = 0; k < 32; ++k) {
    const float a0 = AngleAt(float(k) / 32.0f), a1 = AngleAt(float(k + 1) / 32.0f);
    const Vec3 p0 = AroundDir(a0) * Radius(midY, a0, 0.5f, {}),
               p1 = AroundDir(a1) * Radius(midY, a1, 0.5f, {});
    around += glm::length(p1 - p0);
  }
  p.uvSize = {around, TopY(0.0f) - style_.hemY};
  return p;
}

Part Shell::Patch(std::string name, float u0, float u1, float v0, float v1, float lift, int columns,
                  int rows) const {
  Part p;
  p.name = std::move(name);
  p.columns = columns;
  p.rows = rows;
  // Going through Point with the caller's morph makes the patch move with the shell under both cut
  // and width.
  p.surface = [self = shared_from_this(), u0, u1, v0, v1, lift](float u, float v, const Morph& m) {
    return self->Point(u0 + (u1 - u0) * u, v0 + (v1 - v0) * v, m, lift);
  };
  // Sizes along the surface, not chords (a band round the whole body starts where it ends).
  float across = 0.0f, along = 0.0f;
  for (int k = 0; k < 32; ++k) {
    const float t0 = float(k) / 32.0f, t1 = float(k + 1) / 32.0f, vm = 0.5f * (v0 + v1),
                um = 0.5f * (u0 + u1);
    across += glm::length(Point(u0 + (u1 - u0) * t1, vm, {}) - Point(u0 + (u1 - u0) * t0, vm, {}));
    along += glm::length(Point(um, v0 + (v1 - v0) * t1, {}) - Point(um, v0 + (v1 - v0) * t0, {}));
  }
  // The floor keeps the uv size positive for a patch with no extent.
  p.uvSize = {std::max(across, 0.01f), std::max(along, 0.01f)};
  return p;
}

Part Shell::PatchY(std::string name, float u0, float u1, float y0, float y1, float lift,
                   int columns, int rows) const {
  Part p;
  p.name = std::move(name);
  p.columns = columns;
  p.rows = rows;
  p.surface = [self = shared_from_this(), u0, u1, y0, y1, lift](float u, float v, const Morph& m) {
    const float uu = u0 + (u1 - u0) * u;
    const float a = self->AngleAt(uu);
    const float top = self->TopY(a);
    const float y = y0 + (y1 - y0) * v;
    // Turns the fixed height into the row of this column that has it before any cut; Point then
    // applies the morph. With the hem at 0.90, height 1.0 is row 0.8 under a top of 1.40 but 0.79
    // under 1.37. Heights above the top edge collapse onto it.
    const float sv = engine::Mathf::Clamp01((top - y) / std::max(top - self->style().hemY, 0.01f));
    return self->Point(uu, sv, m, lift);
  };
  float around = 0.0f;
  for (int k = 0; k < 32; ++k) {
    const float a0 = AngleAt(u0 + (u1 - u0) * float(k) / 32.0f);
    const float a1 = AngleAt(u0 + (u1 - u0) * float(k + 1) / 32.0f);
    around += std::fabs(a1 - a0) * Radius(y0, a0, 0.5f, {});
  }
  p.uvSize = {std::max(around, 0.01f), std::max(y0 - y1, 0.01f)};
  return p;
}

// ---------------------------------------------------------------------------------------------
// Sleeves

Part MakeSleeve(const BodyProportions& body, Side side, const SleeveStyle& style,
                std::string name) {
  Part p;
  p.name = std::move(name);
  p.columns = style.columns;
  p.rows = style.rows;
  const float r0 = ArmRadius(body, 0.0f) + style.ease;
  const float length = style.length;
  p.surface = [body, side, style, r0, length](float u, float v, const Morph& m) {
    // s is the distance along the arm from the shoulder joint, and the rows before it form the
    // cap. With r0 = 0.06 and length 0.24 the joint falls at v = 0.2.
    const float s = -r0 + v * (length + r0);
    const ArmFrame f = ArmAt(body, side, s);
    // Seam under the arm; rows run out along the arm, columns to the right seen from outside.
    const Vec3 A = -f.outward;
    const Vec3 B = glm::cross(f.axis, A);
    const float beta = kTwoPi * u;
    const Vec3 e = A * std::cos(beta) + B * std::sin(beta);
    // The cap is round: radius 0 at the first row and r0 at the joint, where the tube below also
    // starts at r0, so there is no step. It returns before the width morph, and `cut` is not used
    // on sleeves at all.
    if (s < 0.0f)
      return f.center + e * (r0 * std::sqrt(std::max(0.0f, 1.0f - (s / r0) * (s / r0))));
    const float t = engine::Mathf::Clamp01(s / std::max(length, 1e-3f));
    const float skin = ArmRadius(body, s);
    float r = skin + style.ease + style.puff * std::sin(kPi * t) + style.flare * t * t;
    if (style.cuffBand > 0.0f) {
      // With cuffBand = 0.2 the pull starts at t = 0.8 and is complete at the cuff, where it
      // replaces whatever puff and flare had added with 60 % of the ease.
      const float k = Smooth((t - (1.0f - style.cuffBand)) / style.cuffBand);
      r += (skin + style.ease * 0.6f - r) * k;
    }
    r = MorphRadius(r, skin, std::pow(t, 1.3f), m.width);
    return f.center + e * r;
  };
  const float mid =
      ArmRadius(body, 0.5f * length) + style.ease + 0.5f * style.puff + 0.25f * style.flare;
  p.uvSize = {kTwoPi * mid, length + r0};
  return p;
}

// ---------------------------------------------------------------------------------------------
// Trouser legs

float LegLength(const LegStyle& style) {
  return style.topY - style.hemY;
}

Part MakeLeg(const BodyProportions& body, Side side, const LegStyle& style, std::string name,
             float v0, float v1, float lift, int rows) {
  Part p;
  p.name = std::move(name);
  auto dirs = std::make_shared<std::vector<float>>(LegRingDirections(body, side, 24, 12));
  // One column per gap between ring directions, so the grid's vertices fall on the directions
  // themselves.
  p.columns = int(dirs->size()) - 1;
  p.rows = rows > 0 ? rows : style.rows;
  p.surface = [body, side, style, dirs, v0, v1, lift](float u, float vPart, const Morph& m) {
    // A band's rows are mapped to leg rows before the cut and width are applied, so it morphs
    // together with the leg it lies on.
    const float v = v0 + (v1 - v0) * vPart;
    const float y = style.topY + (style.hemY - style.topY) * CutV(v, style.cutFrom, m.cut);
    const float fi = u * float(dirs->size() - 1);
    // The cap lets u = 1 interpolate fully to the last direction instead of reading past it.
    const size_t i0 = std::min(size_t(fi), dirs->size() - 2);
    const float dir = (*dirs)[i0] + ((*dirs)[i0 + 1] - (*dirs)[i0]) * (fi - float(i0));
    // 0 at the hip and 1 at the crotch, blending the waist's ease into the leg's.
    const float split = Smooth((body.hipY - y) / (body.hipY - body.crotchY));
    const float ease = style.waistEase + (style.legEase - style.waistEase) * split + lift;
    const float below = Smooth((body.hipY - y) / (body.hipY - body.crotchY + 0.1f));
    // Only the shortfall is added: a leg of 0.08 with 0.012 ease and wide = 0.12 gets 0.028 more,
    // and a leg already rounder than `wide` gets nothing. `below` fades this in from the hip, so
    // the waist stays fitted.
    float widen = std::max(0.0f, style.wide - (LegRadius(body, y) + ease)) * below;
    if (style.flare > 0.0f && y < style.flareFromY) {
      const float t = engine::Mathf::Clamp01((style.flareFromY - y) /
                                             std::max(style.flareFromY - style.hemY, 0.01f));
      widen += style.flare * std::pow(t, 1.5f);
    }
    const Vec2 c = LegCenter(body, side, y);
    const Vec3 q = LegPoint(body, side, y, dir, ease, widen);
    const Vec3 skinPoint = LegPoint(body, side, y, dir);
    const Vec2 d(q.x - c.x, q.z - c.y);
    const float r = glm::length(d);
    const float skin = glm::length(Vec2(skinPoint.x - c.x, skinPoint.z - c.y));
    // On the leg's centre line there is no direction to scale along, and dividing by r would fail.
    if (r < 1e-6f) return q;
    // The width morph scales around the centre of this leg, not the body's axis, so each leg
    // widens in place.
    const float r2 = MorphRadius(r, skin, std::pow(engine::Mathf::Clamp01(v), 1.2f), m.width);
    return Vec3(c.x + d.x / r * r2, y, c.y + d.y / r * r2);
  };
  const float midY = 0.5f * (style.topY + style.hemY);
  p.uvSize = {
      kTwoPi * (LegRadius(body, midY) + style.legEase + 0.5f * style.wide + 0.25f * style.flare),
      LegLength(style) * (v1 - v0)};
  return p;
}

// ---------------------------------------------------------------------------------------------
// Straps

namespace {

// Distance from `from` along `dir` to where the ray leaves the torso grown by `ease`.
float ExitTorso(const BodyProportions& b, Vec3 from, Vec3 dir, float ease) {
  // Steps outwards by 0.02 until a point is outside, then halves that last interval 24 times.
  // `from` is expected inside the torso; if the first step is already outside, the search is
  // confined to the first 0.02. The march gives up at about 0.5.
  float lo = 0.0f, hi = 0.02f;
  while (hi < 0.5f && InsideTorso(b, from + dir * hi, ease)) lo = hi, hi += 0.02f;
  for (int i = 0; i < 24; ++i) {
    const float mid = 0.5f * (lo + hi);
    (InsideTorso(b, from + dir * mid, ease) ? lo : hi) = mid;
  }
  return 0.5f * (lo + hi);
}

}  // namespace

Part MakeStrap(const BodyProportions& body, Side side, float x, float width, float frontY,
               float backY, float ease, std::string name) {
  constexpr float kPivotY = 1.27f;
  const float sx = Sign(side) * x;
  // Casts a ray from a pivot inside the torso, within the plane at x = px, so one angle psi traces
  // the strap from front over the shoulder to back. It copies the body because the surface keeps
  // it.
  auto pointAt = [body, ease](float px, float psi) {
    const Vec3 from(px, kPivotY, 0.0f);
    const Vec3 dir(0.0f, std::sin(psi), -std::cos(psi));  // psi 0: front, pi/2: up, pi: back
    return from + dir * ExitTorso(body, from, dir, ease);
  };
  // Walk over the shoulder along the centre line and keep the part above the two edges.
  constexpr int kSamples = 240;
  std::vector<float> psis;
  std::vector<Vec3> pts;
  for (int i = 0; i <= kSamples; ++i) {
    // Starts 1.2 radians below level at the front and ends as far below level at the back, which
    // leaves room for low edges on both sides.
    const float psi = -1.2f + (kPi + 2.4f) * float(i) / float(kSamples);
    const Vec3 q = pointAt(sx, psi);
    const bool front = psi < 0.5f * kPi;
    if (q.y >= (front ? frontY : backY)) {
      psis.push_back(psi);
      pts.push_back(q);
    }
  }
  std::vector<float> arc(pts.size(), 0.0f);
  for (size_t i = 1; i < pts.size(); ++i) arc[i] = arc[i - 1] + glm::length(pts[i] - pts[i - 1]);
  const float total = arc.empty() ? 0.0f : arc.back();
  auto table = std::make_shared<std::vector<float>>();
  constexpr int kRows = 20;
  for (int j = 0; j <= kRows; ++j) {
    // Rows are placed at equal arc lengths, because equal angles would bunch them where the body
    // is near the pivot. A strap 0.40 long gets a row every 0.02.
    const float target = total * float(j) / float(kRows);
    size_t k = 0;
    while (k + 1 < arc.size() && arc[k + 1] < target) ++k;
    // Taken when fewer than two samples survived; the table is still filled, so the surface can
    // index it.
    if (k + 1 >= arc.size()) {
      table->push_back(psis.empty() ? 0.0f : psis.back());
      continue;
    }
    const float t = arc[k + 1] > arc[k] ? (target - arc[k]) / (arc[k + 1] - arc[k]) : 0.0f;
    table->push_back(psis[k] + (psis[k + 1] - psis[k]) * t);
  }
  Part p;
  p.name = std::move(name);
  p.columns = 2;
  p.rows = kRows;
  // The morph is ignored, so straps keep their shape under cut and width. All columns share the
  // centre line's angles.
  p.surface = [pointAt, table, sx, width](float u, float v, const Morph&) {
    // Columns run towards -X so the face looks outwards with rows going front to back.
    const float px = sx + width * (0.5f - u);
    const float fj = v * float(table->size() - 1);
    const size_t j0 = std::min(size_t(fj), table->size() - 2);
    const float psi = (*table)[j0] + ((*table)[j0 + 1] - (*table)[j0]) * (fj - float(j0));
    return pointAt(px, psi);
  };
  p.uvSize = {width, std::max(total, 0.01f)};
  return p;
}

// ---------------------------------------------------------------------------------------------
// Collars, hoods and ruffles

Part MakeCollar(const BodyProportions& body, const Shell& shell, CollarKind kind,
                std::string name) {
  Part p;
  p.name = std::move(name);
  p.columns = 48;
  p.rows = kind == CollarKind::Stand ? 4 : 6;
  const float neckR = body.neckRadius;
  p.surface = [self = shell.shared_from_this(), kind, neckR](float u, float v, const Morph& m) {
    const Shell& shell = *self;
    const float a = shell.AngleAt(u);
    const float top = shell.TopY(a);
    const Vec3 dir = AroundDir(a);
    if (kind == CollarKind::Stand) {
      // A band standing up from the neckline, leaning in towards the neck.
      const float base = shell.Radius(top, a, 0.0f, m, 0.004f);
      // The upper edge leans in by 0.02 but stops 0.016 outside the neck: with neckR = 0.06, a
      // base of 0.11 gives 0.09 and a base of 0.08 gives 0.076.
      const float upper = std::max(neckR + 0.016f, base - 0.02f);
      const float y = top + 0.045f * (1.0f - v);
      const float r = upper + (base - upper) * v;
      return Vec3(0.0f, y, 0.0f) + dir * r;
    }
    float depth;
    const float back = AngleDistance(a, 0.0f), front = AngleDistance(a, kPi);
    // Depth is how far the flap hangs below the neckline. A folded collar goes from 0.055 behind
    // to 0.115 at the centre front. A sailor collar is 0.18 deep behind, 0.05 over the shoulders
    // and 0.16 in front, with the back flap ending between 0.55 and 0.75 radians from the centre.
    if (kind == CollarKind::Folded) {
      // Points at the front ends (lapels) and a plain band behind.
      depth = 0.055f + 0.06f * Smooth(1.0f - front / 1.0f);
    } else {
      // Sailor: a square flap behind, narrow over the shoulders, a V in front.
      depth = 0.05f + 0.13f * Smooth((0.75f - back) / 0.2f) + 0.11f * Smooth(1.0f - front / 1.1f);
    }
    // From the fold at the neckline out and down over the shoulders, a little off the cloth.
    const float y = top + 0.012f * (1.0f - v) - depth * v;
    const float lift = 0.005f + 0.006f * std::sin(kPi * v) + 0.004f * (1.0f - v);
    // Row 0 has a width ramp of zero, so the collar stays put under the width morph, like the
    // neckline it rests on.
    const float sv = 0.0f;
    // The fold rises slightly above the neckline, where there is no cloth, so the radius is taken
    // at the top edge there.
    const float r = shell.Radius(std::min(y, top), a, sv, m, lift);
    return Vec3(0.0f, y, 0.0f) + dir * r;
  };
  float around = 0.0f;
  for (int k = 0; k < 32; ++k) {
    const float a = shell.AngleAt(float(k) / 32.0f);
    around += shell.Radius(shell.TopY(a), a, 0.0f, {}) * (shell.AngleAt(float(k + 1) / 32.0f) - a);
  }
  p.uvSize = {around, kind == CollarKind::Sailor ? 0.18f : 0.07f};
  return p;
}

Part MakeHood(const BodyProportions& body, const Shell& shell, std::string name) {
  Part p;
  p.name = std::move(name);
  p.columns = 16;
  p.rows = 10;
  const float rimY = shell.TopY(0.0f) + 0.05f;
  const float tipY = body.bustY - 0.02f;
  p.surface = [self = shell.shared_from_this(), rimY, tipY](float u, float v, const Morph& m) {
    const Shell& shell = *self;
    // Across the back (growing angle turns right seen from behind), narrowing to the tip.
    const float span = 1.05f * (1.0f - 0.55f * v * v);
    // Centred on the back, from 1.05 radians either side at the rim to 0.47 at the tip.
    const float a = -span + 2.0f * span * u;
    const float y = rimY + (tipY - rimY) * v;
    const float top = shell.TopY(a);
    // sin(pi) is a hair below zero in floats; pow of a negative base is NaN.
    const float across = std::max(std::sin(kPi * u), 0.0f),
                down = std::max(std::sin(kPi * (0.12f + 0.88f * v)), 0.0f);
    // The bulge vanishes at both sides and at the tip, so the hood closes onto the cloth there. At
    // the middle of the rim it is still about 0.03, which leaves the hood standing open.
    const float bulge = 0.06f * std::pow(across, 0.8f) * std::pow(down, 0.7f);
    const float r = shell.Radius(std::min(y, top - 0.002f), a, 0.0f, m, 0.006f + bulge);
    return Vec3(0.0f, y, 0.0f) + AroundDir(a) * r;
  };
  p.uvSize = {0.32f, rimY - tipY};
  return p;
}

Part MakeRuffle(const Shell& shell, float vOnShell, float drop, float spread, int waves,
                std::string name) {
  Part p;
  p.name = std::move(name);
  // At least four columns per wave, enough to catch each crest and trough: 16 waves need 64.
  p.columns = std::max(48, waves * 4);
  p.rows = 5;
  p.surface = [self = shell.shared_from_this(), vOnShell, drop, spread, waves](float u, float v,
                                                                               const Morph& m) {
    const Shell& shell = *self;
    const float a = shell.AngleAt(u);
    // The anchor row is found under the morph, so a ruffle on the hem rises with a cut and spreads
    // with the width.
    const float y0 = shell.YAt(vOnShell, a, m);
    const float r0 = shell.Radius(y0, a, vOnShell, m, 0.004f);
    const float w = std::sin(a * float(waves));
    // Crests hang 12 % shorter and troughs 12 % longer than `drop`, while the radius below swings
    // out further on crests. Both effects are zero at v = 0, so the upper edge stays attached.
    const float y = y0 - drop * v * (1.0f - 0.12f * w);
    float r = r0 + spread * std::pow(v, 1.2f) * (1.0f + 0.3f * w) + 0.01f * w * v;
    // Never inside the cloth it hangs over (a bust below a neckline ruffle).
    const float top = shell.TopY(a);
    // Below the hem the row clamps to 1, so the clearance check there uses the full width ramp.
    const float sv = engine::Mathf::Clamp01((top - y) / std::max(top - shell.style().hemY, 0.01f));
    r = std::max(r, shell.Radius(y, a, sv, m, 0.004f));
    return Vec3(0.0f, y, 0.0f) + AroundDir(a) * r;
  };
  const float a = kPi;
  // Measured as a full circle with the radius at the centre front; the waves' extra length is not
  // counted.
  p.uvSize = {kTwoPi * shell.Radius(shell.YAt(vOnShell, a, {}), a, vOnShell, {}), drop};
  return p;
}

}  // namespace content::garment

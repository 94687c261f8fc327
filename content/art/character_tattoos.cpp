// Tattoos: line-and-shape designs with alpha, drawn where they belong in the body's uv square so
// each can sit in its own skin layer.

#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "content/art/body_proportions.h"
#include "content/art/canvas.h"
#include "content/art/character_internal.h"
#include "content/art/character_parts.h"
#include "engine/core/log.h"

namespace content {
namespace {

constexpr float kPi = engine::Mathf::PI;
// Side of the square canvas in pixels. The body regions share it, so the torso gets 256 by 256 and
// each arm a strip only 64 pixels high.
constexpr int kSize = 512;

const Color kInk(0.08f, 0.08f, 0.12f, 0.92f);
const Color kRed(0.78f, 0.14f, 0.2f, 0.85f), kGreen(0.16f, 0.5f, 0.32f, 0.85f),
    kBlue(0.2f, 0.4f, 0.8f, 0.85f), kGold(0.9f, 0.68f, 0.2f, 0.85f), kPink(0.9f, 0.4f, 0.6f, 0.85f);

// Designs are drawn at natural size and shown this much bigger: the game's look is bold, and
// the body's texture has few pixels per centimetre.
constexpr float kDesignScale = 1.6f;
// Thinner lines than this would fade into the skin when sampled.
constexpr float kMinLinePx = 1.3f;

// Draws on the skin around a point: local x to the model's left (screen right), y up, in world
// units, mapped through the body's uv layout (so shapes keep their size on every part).
class SkinPen {
 public:
  // The pen keeps a reference to the canvas and must not outlive it, nor anything the mapping
  // function captured by reference.
  SkinPen(Canvas& c, std::function<Vec2(float, float)> toUv) : c_(c), toUv_(std::move(toUv)) {}
  // Every position goes through here, so this one place applies the enlargement. Widths and dot
  // radii pick it up through Scale, which measures with P.
  Vec2 P(float x, float y) const {
    const Vec2 uv = toUv_(x * kDesignScale, y * kDesignScale);
    return uv * float(kSize);
  }
  // Pixels per design unit, measured from a 0.01 step along local x at the origin. If that step
  // covers 3 pixels the scale is 300, so a 0.002 line would be 0.6 pixels wide and Width raises it
  // to 1.3.
  float Scale() const { return glm::length(P(0.01f, 0.0f) - P(0.0f, 0.0f)) * 100.0f; }
  float Width(float w) const { return std::max(w * Scale(), kMinLinePx); }
  void Line(Vec2 a, Vec2 b, float w, Color col) const {
    c_.Line(P(a.x, a.y), P(b.x, b.y), Width(w), col);
  }
  // Only the corners are mapped through the uv layout and the stretches between them are straight
  // in pixels, so a curve needs enough points to follow the body.
  void Poly(const std::vector<Vec2>& pts, float w, Color col, bool closed = false) const {
    std::vector<Vec2> px;
    for (Vec2 p : pts) px.push_back(P(p.x, p.y));
    c_.Polyline(px, Width(w), col, closed);
  }
  void Fill(const std::vector<Vec2>& pts, Color col) const {
    std::vector<Vec2> px;
    for (Vec2 p : pts) px.push_back(P(p.x, p.y));
    c_.FillPolygon(px, col);
  }
  // A true circle in pixels, sized by Scale alone. Circle below maps its points one by one
  // instead, so it follows any stretch in the layout.
  void Dot(Vec2 p, float r, Color col) const { c_.FillCircle(P(p.x, p.y), r * Scale(), col); }
  void Circle(Vec2 p, float r, float w, Color col) const {
    std::vector<Vec2> pts;
    for (int i = 0; i < 32; ++i) {
      const float a = 2.0f * kPi * float(i) / 32.0f;
      pts.push_back(p + Vec2(std::cos(a), std::sin(a)) * r);
    }
    // The loop stops one step short of a full turn, so the outline has to be closed here.
    Poly(pts, w, col, true);
  }

 private:
  Canvas& c_;
  std::function<Vec2(float, float)> toUv_;
};

// Gives n + 1 points with both ends included, so n must not be zero. The angles may run downwards,
// which the moon uses to walk its inner edge backwards.
std::vector<Vec2> Arc(Vec2 c, Vec2 r, float a0, float a1, int n = 16) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= n; ++i) {
    const float a = a0 + (a1 - a0) * float(i) / float(n);
    pts.push_back(c + Vec2(std::cos(a) * r.x, std::sin(a) * r.y));
  }
  return pts;
}

// The curve spans 16 units to either side, so s is half the width. The point at t = pi lies 17/16
// of s below c: for s = 0.022 that is about 0.0234.
std::vector<Vec2> Heart(Vec2 c, float s) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 40; ++i) {
    const float t = 2.0f * kPi * float(i) / 40.0f;
    const float x = 16.0f * std::pow(std::sin(t), 3.0f);
    const float y =
        13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
    pts.push_back(c + Vec2(x, y) * (s / 16.0f));
  }
  return pts;
}

// Petals are drawn in turn, so each overlaps the one before it.
void Flower(const SkinPen& pen, Vec2 c, float r, int petals, Color fill) {
  for (int k = 0; k < petals; ++k) {
    const float a = 2.0f * kPi * float(k) / float(petals);
    const Vec2 d(std::cos(a), std::sin(a));
    std::vector<Vec2> petal;
    for (int i = 0; i <= 12; ++i) {
      const float t = kPi * float(i) / 12.0f;
      // In the petal's own frame, e.y runs outwards from 0 to r while e.x swings out to 0.45 r and
      // back. The next line turns that frame so e.y follows d, and closing the outline brings it
      // straight back to the centre.
      const Vec2 e(std::sin(t) * r * 0.45f, (1.0f - std::cos(t)) * r * 0.5f);
      petal.push_back(c + Vec2(d.x * e.y - d.y * e.x, d.y * e.y + d.x * e.x));
    }
    pen.Fill(petal, fill);
    pen.Poly(petal, 0.0012f, kInk, true);
  }
  // Drawn last to cover the spot where the petals meet.
  pen.Dot(c, r * 0.2f, kGold);
}

void Leaf(const SkinPen& pen, Vec2 at, float len, float angle, Color fill) {
  const Vec2 d(std::cos(angle), std::sin(angle)), n(-d.y, d.x);
  std::vector<Vec2> pts;
  for (int i = 0; i <= 10; ++i)
    pts.push_back(at + d * (len * float(i) / 10.0f) +
                  n * (len * 0.3f * std::sin(kPi * float(i) / 10.0f)));
  for (int i = 10; i >= 0; --i)
    pts.push_back(at + d * (len * float(i) / 10.0f) -
                  n * (len * 0.3f * std::sin(kPi * float(i) / 10.0f)));
  pen.Fill(pts, fill);
  pen.Poly(pts, 0.001f, kInk, true);
  pen.Line(at, at + d * len, 0.0008f, kInk);
}

void Star(const SkinPen& pen, Vec2 c, float r, Color fill) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    // Ten steps of 36 degrees starting straight up. Even steps are the tips and odd ones the
    // notches at 0.45 r.
    const float a = kPi * 0.5f + kPi * float(i) / 5.0f;
    pts.push_back(c + Vec2(std::cos(a), std::sin(a)) * (i % 2 ? r * 0.45f : r));
  }
  pen.Fill(pts, fill);
  pen.Poly(pts, 0.001f, kInk, true);
}

// The upper wings touch the centre line and reach 1.1 s to each side, so s = 0.03 makes a
// butterfly 0.066 wide.
void Butterfly(const SkinPen& pen, Vec2 c, float s, Color wing) {
  for (float side : {-1.0f, 1.0f}) {
    pen.Fill(
        Arc(c + Vec2(side * s * 0.55f, s * 0.35f), {s * 0.55f, s * 0.5f}, 0.0f, 2.0f * kPi, 20),
        wing);
    pen.Poly(
        Arc(c + Vec2(side * s * 0.55f, s * 0.35f), {s * 0.55f, s * 0.5f}, 0.0f, 2.0f * kPi, 20),
        0.0012f, kInk, true);
    pen.Fill(
        Arc(c + Vec2(side * s * 0.4f, -s * 0.35f), {s * 0.35f, s * 0.32f}, 0.0f, 2.0f * kPi, 16),
        wing);
    pen.Poly(
        Arc(c + Vec2(side * s * 0.4f, -s * 0.35f), {s * 0.35f, s * 0.32f}, 0.0f, 2.0f * kPi, 16),
        0.0012f, kInk, true);
    pen.Line(c + Vec2(0, s * 0.5f), c + Vec2(side * s * 0.3f, s * 1.05f), 0.0008f, kInk);
  }
  // The body comes after both pairs of wings so it covers their inner edges.
  pen.Line(c + Vec2(0, s * 0.55f), c - Vec2(0, s * 0.6f), 0.003f, kInk);
}

// facing is 1 or -1 and multiplies every x, so -1 mirrors the whole bird. The beak sits at s, the
// tail tips at -s and the notch between them at -0.7 s.
void Swallow(const SkinPen& pen, Vec2 c, float s, float facing) {
  const std::vector<Vec2> body{
      c + Vec2(facing * s, 0.1f * s),          c + Vec2(facing * 0.3f * s, 0.35f * s),
      c + Vec2(-facing * 0.2f * s, 0.9f * s),  c + Vec2(-facing * 0.1f * s, 0.2f * s),
      c + Vec2(-facing * s, 0.3f * s),         c + Vec2(-facing * 0.7f * s, 0.0f),
      c + Vec2(-facing * s, -0.3f * s),        c + Vec2(-facing * 0.1f * s, -0.15f * s),
      c + Vec2(-facing * 0.2f * s, -0.8f * s), c + Vec2(facing * 0.35f * s, -0.2f * s)};
  pen.Fill(body, kBlue);
  pen.Poly(body, 0.0014f, kInk, true);
  pen.Dot(c + Vec2(facing * 0.75f * s, 0.12f * s), 0.06f * s, kRed);
}

// ---- designs by place
// ----------------------------------------------------------------------------

void ChestDesign(const SkinPen& pen, int i) {
  switch (i) {
    case 1:  // a pair of swallows
      // The left bird looks right and the right one left, so they face each other with their beaks
      // at -0.028 and 0.028.
      Swallow(pen, {-0.05f, 0.0f}, 0.022f, 1.0f);
      Swallow(pen, {0.05f, 0.0f}, 0.022f, -1.0f);
      break;
    case 2:  // a rose with leaves
      // The leaves go down first so the flower covers their shared base. Their angles mirror each
      // other, sloping down to either side.
      Leaf(pen, {0.0f, -0.01f}, 0.03f, -0.5f, kGreen);
      Leaf(pen, {0.0f, -0.01f}, 0.03f, kPi + 0.5f, kGreen);
      Flower(pen, {0.0f, 0.0f}, 0.022f, 7, kRed);
      break;
    case 3:
      Butterfly(pen, {0.0f, 0.0f}, 0.03f, kBlue);
      break;
    case 4: {  // a heart with a banner
      pen.Fill(Heart({0.0f, 0.0f}, 0.022f), kRed);
      pen.Poly(Heart({0.0f, 0.0f}, 0.022f), 0.0015f, kInk, true);
      const std::vector<Vec2> banner{
          {-0.04f, -0.005f}, {0.04f, -0.005f}, {0.045f, -0.016f}, {-0.045f, -0.016f}};
      pen.Fill(banner, Color(0.96f, 0.92f, 0.8f, 0.9f));
      pen.Poly(banner, 0.0012f, kInk, true);
      break;
    }
    case 5: {  // moon and stars
      std::vector<Vec2> moon = Arc({0.0f, 0.0f}, {0.02f, 0.02f}, 0.6f, 2.0f * kPi - 0.6f, 24);
      // Runs from the high angle to the low one, so its first point follows on from the end of the
      // outer arc and the joined list makes one crescent, open towards +x.
      auto inner = Arc({0.009f, 0.0f}, {0.015f, 0.015f}, 2.0f * kPi - 0.9f, 0.9f, 16);
      moon.insert(moon.end(), inner.begin(), inner.end());
      pen.Fill(moon, kGold);
      pen.Poly(moon, 0.0012f, kInk, true);
      Star(pen, {0.035f, 0.015f}, 0.008f, kGold);
      Star(pen, {0.045f, -0.012f}, 0.005f, kGold);
      Star(pen, {-0.035f, 0.02f}, 0.005f, kGold);
      break;
    }
    case 6:  // a mandala of rings and dots
      // Rings at 0.008, 0.016 and 0.024. The spokes below join the first to the third, and the
      // dots sit just outside at 0.03.
      for (int r = 1; r <= 3; ++r) pen.Circle({0.0f, 0.0f}, 0.008f * float(r), 0.0012f, kInk);
      for (int k = 0; k < 12; ++k) {
        const float a = 2.0f * kPi * float(k) / 12.0f;
        pen.Dot(Vec2(std::cos(a), std::sin(a)) * 0.03f, 0.0025f, kInk);
        pen.Line(Vec2(std::cos(a), std::sin(a)) * 0.008f, Vec2(std::cos(a), std::sin(a)) * 0.024f,
                 0.001f, kInk);
      }
      break;
    case 7: {  // a vine across the collarbones
      std::vector<Vec2> vine;
      for (int k = 0; k <= 30; ++k) {
        const float x = -0.08f + 0.16f * float(k) / 30.0f;
        // The squared term lifts the ends of the vine by about 0.002 over its middle.
        vine.push_back({x, 0.012f * std::sin(x * 70.0f) + 0.3f * x * x});
      }
      pen.Poly(vine, 0.0018f, kInk);
      // Steps of 4 make k % 8 alternate between 2 and 6, so the leaves point up and down in turn.
      for (int k = 2; k < 30; k += 4)
        Leaf(pen, vine[size_t(k)], 0.012f, (k % 8 < 4 ? 1.0f : -1.0f) * 1.2f, kGreen);
      break;
    }
    default:
      break;
  }
}

void ArmDesign(const SkinPen& pen, int i) {
  // Local x runs down the arm, y round it.
  switch (i) {
    case 1:  // a band of triangles round the upper arm
      // Each triangle starts where the last one ended: nine of them, 0.012 apart, fill -0.048 to
      // 0.06, about the length of the two border lines.
      for (int k = -4; k <= 4; ++k) {
        const float y = 0.012f * float(k);
        pen.Fill({{-0.012f, y}, {0.012f, y + 0.006f}, {-0.012f, y + 0.012f}}, kInk);
      }
      pen.Line({-0.016f, -0.05f}, {-0.016f, 0.06f}, 0.002f, kInk);
      pen.Line({0.016f, -0.05f}, {0.016f, 0.06f}, 0.002f, kInk);
      break;
    case 2: {  // a flowering vine down the forearm
      std::vector<Vec2> vine;
      for (int k = 0; k <= 24; ++k) {
        const float x = -0.06f + 0.12f * float(k) / 24.0f;
        vine.push_back({x, 0.008f * std::sin(x * 90.0f)});
      }
      pen.Poly(vine, 0.0015f, kInk);
      Flower(pen, {-0.03f, 0.0f}, 0.012f, 5, kPink);
      Flower(pen, {0.035f, 0.0f}, 0.01f, 5, kPink);
      Leaf(pen, {0.0f, 0.0f}, 0.012f, 1.0f, kGreen);
      break;
    }
    case 3:  // a small constellation
      for (Vec2 p :
           {Vec2(-0.03f, 0.01f), Vec2(-0.01f, -0.008f), Vec2(0.012f, 0.006f), Vec2(0.03f, -0.01f)})
        Star(pen, p, 0.006f, kGold);
      pen.Poly({{-0.03f, 0.01f}, {-0.01f, -0.008f}, {0.012f, 0.006f}, {0.03f, -0.01f}}, 0.0006f,
               kInk);
      break;
    case 4: {  // flowing script-like strokes
      // The lines are centred at -0.006 and 0.006 and their waves stay within 0.004, so at least
      // 0.004 stays free between them. The fast wave turns a little over six times along the line,
      // which leaves about nine points for each turn.
      for (int line = 0; line < 2; ++line) {
        std::vector<Vec2> s;
        for (int k = 0; k <= 60; ++k) {
          const float x = -0.05f + 0.1f * float(k) / 60.0f;
          s.push_back({x, -0.006f + 0.012f * float(line) +
                              0.004f * std::sin(x * 400.0f) * std::cos(x * 60.0f)});
        }
        pen.Poly(s, 0.0011f, kInk);
      }
      break;
    }
    case 5: {  // an arrow
      pen.Line({-0.05f, 0.0f}, {0.045f, 0.0f}, 0.0018f, kInk);
      // The notch at 0.043 lies behind the end of the shaft at 0.045, so head and shaft overlap
      // without a gap.
      pen.Fill({{0.055f, 0.0f}, {0.04f, 0.008f}, {0.043f, 0.0f}, {0.04f, -0.008f}}, kInk);
      // Three pairs of feathers, each slanting back 0.008 from the shaft towards the tail.
      for (int k = 0; k < 3; ++k) {
        const float x = -0.048f + 0.006f * float(k);
        pen.Line({x, 0.0f}, {x - 0.008f, 0.008f}, 0.0012f, kRed);
        pen.Line({x, 0.0f}, {x - 0.008f, -0.008f}, 0.0012f, kRed);
      }
      break;
    }
    case 6: {  // a koi
      std::vector<Vec2> fish;
      for (int k = 0; k <= 20; ++k) {
        const float t = float(k) / 20.0f;
        fish.push_back({-0.035f + 0.06f * t, 0.012f * std::sin(kPi * t)});
      }
      // Walks back along the belly so that back and belly form one closed outline. The belly is
      // slightly flatter, 0.01 against 0.012.
      for (int k = 20; k >= 0; --k) {
        const float t = float(k) / 20.0f;
        fish.push_back({-0.035f + 0.06f * t, -0.01f * std::sin(kPi * t)});
      }
      pen.Fill(fish, Color(0.95f, 0.5f, 0.2f, 0.85f));
      pen.Poly(fish, 0.0012f, kInk, true);
      // The tail starts at -0.034, just inside the body's end at -0.035, so the two join.
      pen.Fill({{-0.034f, 0.0f}, {-0.05f, 0.012f}, {-0.045f, 0.0f}, {-0.05f, -0.012f}},
               Color(0.95f, 0.5f, 0.2f, 0.85f));
      pen.Dot({0.018f, 0.003f}, 0.0015f, kInk);
      break;
    }
    default:
      break;
  }
}

void LegDesign(const SkinPen& pen, int i) {
  switch (i) {
    case 1:
      Flower(pen, {0.0f, 0.0f}, 0.02f, 6, kRed);
      break;
    case 2:
      Butterfly(pen, {0.0f, 0.0f}, 0.022f, kPink);
      break;
    case 3:
      // The stars climb from -0.03 to 0.03 and shrink on the way up: 0.008, 0.007, 0.006.
      for (int k = 0; k < 3; ++k)
        Star(pen, {0.0f, -0.03f + 0.03f * float(k)}, 0.008f - 0.001f * float(k), kGold);
      break;
    case 4: {  // a snake winding down the calf
      std::vector<Vec2> s;
      for (int k = 0; k <= 40; ++k) {
        const float y = 0.06f - 0.12f * float(k) / 40.0f;
        s.push_back({0.012f * std::sin(y * 60.0f), y});
      }
      pen.Poly(s, 0.006f, kInk);
      // The same path again, thinner and on top, so the wider ink stroke shows as an outline. The
      // first point is the top of the path and carries the head.
      pen.Poly(s, 0.0035f, kGreen);
      pen.Dot(s.front(), 0.005f, kInk);
      break;
    }
    case 5:
      pen.Fill(Heart({0.0f, 0.0f}, 0.016f), kRed);
      pen.Poly(Heart({0.0f, 0.0f}, 0.016f), 0.0012f, kInk, true);
      break;
    case 6:  // a lace-style band across the front of the calf
      // Circles of radius 0.005 set 0.012 apart leave 0.002 between neighbours. The line above
      // them sits 0.001 clear of their tops.
      for (int k = -4; k <= 4; ++k) pen.Circle({0.012f * float(k), 0.0f}, 0.005f, 0.0009f, kInk);
      pen.Line({-0.052f, 0.006f}, {0.052f, 0.006f}, 0.0012f, kInk);
      break;
    case 7: {  // a feather
      pen.Line({0.0f, -0.045f}, {0.0f, 0.045f}, 0.0015f, kInk);
      for (int k = 0; k < 14; ++k) {
        const float y = -0.035f + 0.075f * float(k) / 14.0f;
        // Counting from k + 1 over 15 keeps the sine above zero, so even the first and last barbs
        // have some length, about 0.003, against nearly 0.014 in the middle.
        const float w = 0.014f * std::sin(kPi * (float(k) + 1.0f) / 15.0f);
        pen.Line({0.0f, y}, {-w, y + 0.008f}, 0.0009f, kBlue);
        pen.Line({0.0f, y}, {w, y + 0.008f}, 0.0009f, kBlue);
      }
      break;
    }
    case 8: {  // a dagger through a rose
      // Blade and guard are drawn first, so the rose hides the middle of the blade and the dagger
      // seems to pass through it.
      pen.Line({0.0f, -0.05f}, {0.0f, 0.04f}, 0.003f, kInk);
      pen.Line({-0.012f, 0.025f}, {0.012f, 0.025f}, 0.003f, kInk);
      Flower(pen, {0.0f, 0.0f}, 0.012f, 6, kRed);
      break;
    }
    default:
      break;
  }
}

void BellyDesign(const SkinPen& pen, int i) {
  switch (i) {
    case 0:  // a small sun round the navel
      pen.Circle({0.0f, 0.0f}, 0.008f, 0.0012f, kInk);
      for (int k = 0; k < 12; ++k) {
        const float a = 2.0f * kPi * float(k) / 12.0f;
        // Rays start at 0.011, clear of the ring, and end in turn at 0.02 and 0.016.
        pen.Line(Vec2(std::cos(a), std::sin(a)) * 0.011f,
                 Vec2(std::cos(a), std::sin(a)) * (k % 2 ? 0.016f : 0.02f), 0.0012f, kInk);
      }
      break;
    case 1:
      // The offset is enlarged like everything else, so the butterfly sits 0.048 below the anchor
      // point on the body.
      Butterfly(pen, {0.0f, -0.03f}, 0.018f, kPink);
      break;
    case 2: {  // an ornament across the hips
      for (float side : {-1.0f, 1.0f}) {
        std::vector<Vec2> s;
        for (int k = 0; k <= 24; ++k) {
          const float t = float(k) / 24.0f;
          // Both halves start at (0, -0.04), dip, and end at (0.07, -0.02) and its mirror image.
          // The flower drawn last covers the join.
          s.push_back({side * 0.07f * t, -0.04f - 0.015f * std::sin(kPi * t) + 0.02f * t * t});
        }
        pen.Poly(s, 0.0016f, kInk);
        for (int k = 4; k < 24; k += 6)
          Leaf(pen, s[size_t(k)], 0.01f, side > 0 ? 0.9f : kPi - 0.9f, kGreen);
      }
      Flower(pen, {0.0f, -0.04f}, 0.01f, 5, kRed);
      break;
    }
    default:
      break;
  }
}

// Keeps Draw from being asked for a design that does not exist; the switches would then draw
// nothing and a blank texture would be cached.
bool Valid(TattooKind kind, int index) {
  return index >= TattooFirstIndex(kind) && index <= TattooLastIndex(kind);
}

// For each kind this picks an anchor on the body and a function that turns offsets from it into
// uv. The functions capture locals by reference, so each pen is made and used within its own case.
std::shared_ptr<engine::Texture2D> Draw(TattooKind kind, int index) {
  const BodyProportions& b = DefaultBody();
  Canvas c(kSize, kSize);
  switch (kind) {
    case TattooKind::Chest: {
      // Upper chest, between the collarbones and the bust.
      const float y0 = b.bustY + 0.09f;
      // x is a distance along the skin, so dividing by the radius gives the angle to turn from the
      // front at pi: 0.06 at a radius of 0.12 is half a radian. The lower limit of 0.05 keeps the
      // divisor away from zero.
      SkinPen pen(c, [&](float x, float y) {
        const float r = TorsoRadius(b, y0 + y, kPi);
        return body_shape::TorsoUv(b, y0 + y, kPi + x / std::max(r, 0.05f));
      });
      ChestDesign(pen, index);
      break;
    }
    case TattooKind::Belly: {
      // The same mapping as the chest, anchored just below the waist.
      const float y0 = b.waistY - 0.005f;
      SkinPen pen(c, [&](float x, float y) {
        const float r = TorsoRadius(b, y0 + y, kPi);
        return body_shape::TorsoUv(b, y0 + y, kPi + x / std::max(r, 0.05f));
      });
      BellyDesign(pen, index);
      break;
    }
    case TattooKind::Arm: {
      // The model's left forearm, on the side that faces the camera.
      const float s0 = b.upperArmLength + 0.1f;
      // Here x moves along the arm and y goes round it, the other way about from the torso. The
      // designs are centred at 1.32 pi, about 238 degrees round from underneath.
      SkinPen pen(c, [&](float x, float y) {
        const float r = ArmRadius(b, s0 + x);
        return body_shape::ArmUv(b, Side::Left, s0 + x, 1.32f * kPi + y / r);
      });
      ArmDesign(pen, index);
      break;
    }
    case TattooKind::Leg: {
      // The model's right thigh or calf, front and a little outside.
      const float y0 = index % 2 ? 0.62f : 0.3f;
      SkinPen pen(c, [&](float x, float y) {
        // LegUv takes a fraction of a full turn, not radians, hence the division by the whole
        // circumference.
        const float r = LegRadius(b, y0 + y);
        // The right leg's columns run inner seam, back, outside, front: the front is at 0.75.
        return body_shape::LegUv(b, Side::Right, y0 + y, 0.72f + x / (2.0f * kPi * r));
      });
      LegDesign(pen, index);
      break;
    }
  }
  // Clamp stops filtering at one border of the square from picking up pixels at the opposite one.
  auto t = c.ToTexture(engine::TextureWrapMode::Clamp);
  // Indexed by the enum's value, so the order must follow TattooKind.
  static constexpr std::array<const char*, 4> kNames{"ChestTattoo", "ArmTattoo", "LegTattoo",
                                                     "BellyTattoo"};
  t->name = std::string(kNames[size_t(kind)]) + std::to_string(index);
  return t;
}

}  // namespace

int TattooFirstIndex(TattooKind kind) {
  return kind == TattooKind::Belly ? 0 : 1;
}

// These limits must match the cases in the design functions. Raising one without adding a case
// passes Valid but draws an empty texture.
int TattooLastIndex(TattooKind kind) {
  switch (kind) {
    case TattooKind::Chest:
      return 7;
    case TattooKind::Arm:
      return 6;
    case TattooKind::Leg:
      return 8;
    case TattooKind::Belly:
      return 2;
  }
  // For a value outside the enum this gives a last index of 0 against a first of 1, an empty
  // range, so Valid refuses it.
  return 0;
}

// Each kind has a layer of its own, so one of each can be worn together without replacing another.
std::string_view TattooLayerProperty(TattooKind kind) {
  switch (kind) {
    case TattooKind::Chest:
      return "_texture2D_1";
    case TattooKind::Arm:
      return "_texture2D_2";
    case TattooKind::Leg:
      return "_texture2D_3";
    case TattooKind::Belly:
      return "_texture2D_4";
  }
  return "_texture2D_1";
}

std::shared_ptr<engine::Texture2D> TattooTexture(TattooKind kind, int index) {
  static std::mutex mutex;
  static std::map<std::pair<int, int>, std::shared_ptr<engine::Texture2D>> cache;
  // Checked before the cache is touched, so a bad index leaves no empty entry behind.
  if (!Valid(kind, index)) {
    engine::Log("TattooTexture: no tattoo " + std::to_string(index) + " of that kind (" +
                std::to_string(TattooFirstIndex(kind)) + ".." +
                std::to_string(TattooLastIndex(kind)) + ")");
    return nullptr;
  }
  std::lock_guard lock(mutex);
  // The kind is part of the key because the kinds reuse the same index numbers. The lock stays
  // held while drawing, so each design is painted once.
  auto& slot = cache[{int(kind), index}];
  if (!slot) slot = Draw(kind, index);
  return slot;
}

}  // namespace content

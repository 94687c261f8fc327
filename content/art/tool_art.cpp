/*
 * Generates small tool and decoration art in code: vertex-coloured meshes from ellipsoids, tubes
 * and puffed outlines, and pictures painted on a Canvas. The fixed pieces are built on the first
 * call and kept in statics, so callers share one object and a change made through one pointer
 * shows everywhere. CreasedNormalMap instead computes its texture from an input map and keeps one
 * result per map and crease count. Decorations are looked up by index, and their names, colours,
 * meshes and icons all depend on the same order.
 */
#include "content/art/tool_art.h"

#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "content/art/canvas.h"
#include "content/art/mesh_builder.h"
#include "engine/math/math.h"

namespace content {

using namespace engine;
using Mathf::Deg2Rad;
using Mathf::PI;

namespace {

constexpr Rect kUv{0, 0, 1, 1};
const Quat kNoTurn(1, 0, 0, 0);

Quat Turn(const Vec3& euler) { return QuatFromEuler(euler); }

// Each lambda has its own type, so each call site gets its own instantiation with its own mutex
// and value. Two calls passing the same function type would share the first result. The lock is
// held while make runs, so make must not come back into the same instantiation.
template <class Fn>
auto Once(Fn make) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  static auto value = make();
  return value;
}

}  // namespace

std::shared_ptr<Mesh> SteamerMesh() {
  static const auto mesh = [] {
    const Color body = Color::FromBytes(246, 244, 250), trim = Color::FromBytes(250, 125, 170),
                plate = Color::FromBytes(190, 196, 210), grip = Color::FromBytes(95, 80, 120);
    MeshBuilder mb;
    // The head: a rounded block with its steam plate at the top.
    mb.AddEllipsoid({0, 0.012f, 0}, {0.045f, 0.03f, 0.035f}, 10, 16, kUv, body);
    // The plate's top comes to 0.05 - 0.012 + 0.008 = 0.046, just above the head's top at 0.042.
    // The head does not follow kSteamerReach, so a reach of 0.046 or less would sink the plate's
    // middle into it.
    mb.AddEllipsoid({0, kSteamerReach - 0.012f, 0}, {0.04f, 0.008f, 0.031f}, 6, 16, kUv, plate);
    mb.AddEllipsoid({0, 0.0f, -0.034f}, {0.02f, 0.018f, 0.006f}, 6, 10, kUv, trim);  // the steam button
    // The handle and its water tank.
    const std::array<Vec3, 3> handle{{{0, -0.01f, 0}, {0, -0.07f, 0.005f}, {0, -0.13f, 0.01f}}};
    const std::array<float, 3> radii{0.016f, 0.015f, 0.017f};
    // The tube begins inside the head, whose underside is at -0.018, and ends at -0.13 inside the
    // tank, whose top is at -0.125, so both joints are hidden.
    mb.AddTube(handle, radii, 12, false, true, kUv, grip);
    mb.AddEllipsoid({0, -0.16f, 0.012f}, {0.03f, 0.035f, 0.03f}, 8, 14, kUv, Color(0.75f, 0.88f, 0.98f, 1.0f));
    // A band round the tank, 0.001 wider than it so that the trim stands proud of the surface.
    mb.AddEllipsoid({0, -0.16f, 0.012f}, {0.031f, 0.008f, 0.031f}, 4, 14, kUv, trim);
    return mb.Build("Steamer");
  }();
  return mesh;
}

std::shared_ptr<Mesh> SmoothingIronMesh() {
  static const auto mesh = [] {
    const Color sole = Color::FromBytes(205, 210, 222), shell = Color::FromBytes(150, 215, 200),
                handle = Color::FromBytes(90, 76, 118), light = Color::FromBytes(255, 120, 150);
    MeshBuilder mb;
    // The sole: a pointed plate, wider at the back.
    for (int i = 0; i < 5; ++i) {
      const float t = float(i) / 4.0f;
      // The half width falls with the square of t, which keeps the back broad and draws in the
      // front: 0.04 at t = 0, 0.033 at t = 0.5 and 0.012 at t = 1.
      const float z = -0.05f + 0.1f * t, w = 0.04f * (1.0f - 0.7f * t * t);
      // Centre height and vertical radius are both 0.006, which puts the underside exactly on y =
      // 0. The shell above starts at 0.006, inside the sole, so the two overlap.
      mb.AddEllipsoid({0, 0.006f, z}, {w, 0.006f, 0.03f}, 4, 12, kUv, sole);
      mb.AddEllipsoid({0, 0.022f, z * 0.95f}, {w * 0.92f, 0.016f, 0.028f}, 6, 12, kUv, shell);
    }
    const std::array<Vec3, 4> grip{{{0, 0.035f, -0.045f}, {0, 0.07f, -0.035f}, {0, 0.075f, 0.02f}, {0, 0.04f, 0.04f}}};
    const std::array<float, 4> radii{0.011f, 0.012f, 0.012f, 0.011f};
    mb.AddTube(grip, radii, 10, false, true, kUv, handle);
    mb.AddEllipsoid({0, 0.04f, -0.02f}, {0.006f, 0.004f, 0.006f}, 4, 8, kUv, light);
    return mb.Build("SmoothingIron");
  }();
  return mesh;
}

// A null map gives null. A map with an empty image still gives a 64 by 64 texture holding the
// creases alone.
std::shared_ptr<Texture2D> CreasedNormalMap(const std::shared_ptr<Texture2D>& smooth, float tiling) {
  if (!smooth) return nullptr;
  // Creases per repeat of the fabric, so the garment shows about six whatever its tiling.
  const int k = std::max(1, int(std::lround(6.0f / std::max(tiling, 0.1f))));
  static std::mutex mutex;
  static std::map<std::pair<const Texture2D*, int>, std::shared_ptr<Texture2D>> made;
  // Held until the texture is finished, so a second caller asking for the same one waits for it
  // instead of building it again.
  std::lock_guard lock(mutex);
  // The key holds k rather than the tiling, so tilings that round to the same count share a
  // texture: 2.0 and 2.2 both give 3.
  auto& slot = made[{smooth.get(), k}];
  if (slot) return slot;

  const Image& src = smooth->image();
  const int w = std::max(src.width, 64), h = std::max(src.height, 64);
  Image out(w, h, 4);
  const float tau = 2.0f * PI;
  // Height of the crumpled fabric: a few long folds at different slants, with integer
  // frequencies so the map still tiles. Sharpened so the folds read as creases, not waves.
  auto height = [&](float u, float v) {
    // Bends the first fold by up to 0.08 * 6 = 0.48 radians so that it does not run dead straight.
    const float wobble = 0.08f * std::sin(tau * (u * k + 2.0f * v * k));
    float s = 0.0f;
    // The factor 0.5 makes the sine advance by only half a turn per k, but the absolute value
    // repeats every half turn, so the fold still matches at the borders. One minus it peaks in a
    // sharp ridge wherever the sine crosses zero, k times across u.
    s += 1.0f - std::fabs(std::sin(tau * k * (u + v) * 0.5f + wobble * 6.0f));
    s += 0.7f * (1.0f - std::fabs(std::sin(tau * k * (u - 2.0f * v) * 0.5f + 1.3f)));
    s += 0.5f * (1.0f - std::fabs(std::sin(tau * k * (2.0f * u + v) * 0.5f + 2.1f)));
    // The sum is never negative, so squaring keeps the ridges in place while making them steeper
    // and the hollows flatter.
    return s * s;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = (float(x) + 0.5f) / float(w), v = (float(y) + 0.5f) / float(h);
      const float du = 1.0f / float(w), dv = 1.0f / float(h);
      // Central difference over one texel on either side. At the borders it samples outside 0 to
      // 1, which is fine because height repeats there, so the slopes also match across the seam.
      const float gx = (height(u + du, v) - height(u - du, v)) / (2.0f * du);
      const float gy = (height(u, v + dv) - height(u, v - dv)) / (2.0f * dv);
      // The slope grows in proportion to k, since more folds are packed into a repeat. Dividing by
      // k keeps the creases equally strong at any count.
      const float strength = 0.035f / float(k);
      Vec3 n(-gx * strength, -gy * strength, 1.0f);
      if (!src.empty()) {
        // The modulo repeats a source smaller than the output: with a width of 32, column 40 reads
        // column 8.
        const std::uint8_t* p = src.At(x % src.width, y % src.height);
        // Bytes are decoded from 0..255 to -1..1 and only x and y are added to the crease slope. z
        // stays at 1 until the normalise below restores unit length.
        n.x += (p[0] / 255.0f) * 2.0f - 1.0f;
        n.y += (p[1] / 255.0f) * 2.0f - 1.0f;
      }
      n = glm::normalize(n);
      std::uint8_t* o = out.At(x, y);
      // Needs the unit length from above: each component is then within -1..1 and fits a byte. A
      // zero component gives 127.5, stored as 128.
      o[0] = std::uint8_t(std::lround((n.x * 0.5f + 0.5f) * 255.0f));
      o[1] = std::uint8_t(std::lround((n.y * 0.5f + 0.5f) * 255.0f));
      o[2] = std::uint8_t(std::lround((n.z * 0.5f + 0.5f) * 255.0f));
      o[3] = 255;
    }
  slot = std::make_shared<Texture2D>(std::move(out));
  slot->name = "Creased_" + smooth->name;
  slot->SetWrapMode(TextureWrapMode::Repeat);
  return slot;
}

std::shared_ptr<Texture2D> SteamPatchDecal() {
  return Once([] {
    // Colour is the flat normal everywhere, even where alpha is 0, so only the alpha shapes the
    // stamp.
    Canvas c(64, 64, Color(0.5f, 0.5f, 1.0f, 0.0f));
    c.Apply([](int x, int y, const Color&) {
      const float d = glm::length(Vec2(float(x) - 31.5f, float(y) - 31.5f)) / 32.0f;
      // Full strength out to 0.65 of the radius, then fading to nothing at 1. At d = 0.825, a is
      // 0.5 and the smoothstep below also gives 0.5.
      const float a = Mathf::Clamp01((1.0f - d) / 0.35f);
      return Color(0.5f, 0.5f, 1.0f, a * a * (3.0f - 2.0f * a));
    });
    auto t = c.ToTexture(TextureWrapMode::Clamp);
    t->name = "SteamPatch";
    return t;
  });
}

// The enum value is used directly as the index, so the loop's 0, 1 and 2 must stay happy, sad and
// mad. A new Reaction needs the array size, the loop and the choices by r extended together.
std::shared_ptr<Texture2D> ReactionFace(Reaction reaction) {
  static const std::array<std::shared_ptr<Texture2D>, 3> faces = [] {
    std::array<std::shared_ptr<Texture2D>, 3> out;
    const Color ink = Color::FromBytes(70, 40, 50);
    for (int r = 0; r < 3; ++r) {
      Canvas c(128, 128);
      const Color face = r == 2 ? Color::FromBytes(240, 90, 70) : r == 1 ? Color::FromBytes(140, 190, 240)
                                                                          : Color::FromBytes(255, 205, 70);
      c.FillCircle({64, 64}, 60, Color(1, 1, 1, 1));
      // Painted over the white disc of radius 60, which leaves a white rim 5 pixels wide.
      c.FillCircle({64, 64}, 55, face);
      if (r == 2) {
        // Angry: slanted brows, narrowed eyes, a tight frown.
        c.Line({34, 86}, {56, 76}, 7, ink);
        c.Line({94, 86}, {72, 76}, 7, ink);
        c.FillEllipse({46, 68}, {7, 5}, 0, ink);
        c.FillEllipse({82, 68}, {7, 5}, 0, ink);
        c.Curve({40, 34}, {64, 52}, {88, 34}, 7, ink);
      } else if (r == 1) {
        c.FillEllipse({46, 72}, {6, 8}, 0, ink);
        c.FillEllipse({82, 72}, {6, 8}, 0, ink);
        c.Curve({44, 36}, {64, 50}, {84, 36}, 6, ink);
        c.FillEllipse({90, 56}, {5, 8}, 0, Color(0.55f, 0.8f, 1.0f, 1.0f));  // a tear
      } else {
        c.Curve({36, 72}, {46, 84}, {56, 72}, 6, ink);
        c.Curve({72, 72}, {82, 84}, {92, 72}, 6, ink);
        // Coordinates read with y upward: the middle point at 18 lies below the ends at 50, which
        // makes a smile. The other two faces put it above the ends for a frown.
        c.Curve({38, 50}, {64, 18}, {90, 50}, 7, ink);
        c.FillCircle({32, 56}, 8, Color(1.0f, 0.55f, 0.6f, 0.6f));
        c.FillCircle({96, 56}, 8, Color(1.0f, 0.55f, 0.6f, 0.6f));
      }
      out[size_t(r)] = c.ToTexture(TextureWrapMode::Clamp);
      out[size_t(r)]->name = r == 2 ? "FaceMad" : r == 1 ? "FaceSad" : "FaceHappy";
    }
    return out;
  }();
  return faces[size_t(reaction)];
}

// ---- decorations ------------------------------------------------------------------------------

namespace {
// The order is shared with kDecorationColours and with the switches in DecorationMesh and
// DecorationIcon. An index past 2 falls to their default case, so a fifth entry would be drawn as
// a heart until it has a case of its own.
constexpr std::array<std::string_view, kDecorationCount> kDecorationNames{"Bow", "Flower", "Star", "Heart"};
const std::array<Color, kDecorationCount> kDecorationColours{
    Color::FromBytes(235, 70, 120), Color::FromBytes(255, 250, 245), Color::FromBytes(255, 200, 60),
    Color::FromBytes(200, 40, 70)};

// A flat shape from a 2D outline (in the x/y plane), a little puffed towards -Z.
void AddPuffed(MeshBuilder& mb, std::span<const Vec2> outline, Vec2 centre, float depth, Color color) {
  const std::uint32_t apex = mb.AddVertex({centre.x, centre.y, -depth}, {0.5f, 0.5f}, color);
  const std::uint32_t first = std::uint32_t(mb.vertexCount());
  for (const Vec2& p : outline) mb.AddVertex({p.x, p.y, 0.0f}, {0.5f, 0.5f}, color);
  const std::uint32_t n = std::uint32_t(outline.size());
  // A fan from the raised apex to the rim; the modulo closes it, so with 10 points the last
  // triangle joins point 9 to point 0. The outline must run from the top toward +X, as the
  // callers' do, or the triangles face the other way. It has no back.
  for (std::uint32_t i = 0; i < n; ++i) mb.AddTriangle(apex, first + (i + 1) % n, first + i);
}
}  // namespace

std::span<const std::string_view> DecorationNames() { return kDecorationNames; }

std::shared_ptr<Mesh> DecorationStitchesMesh() {
  static const std::shared_ptr<Mesh> mesh = [] {
    MeshBuilder mb;
    const Color thread = Color::FromBytes(255, 246, 200);
    for (int k = 0; k < 8; ++k) {
      const float a = float(k) * 45.0f;
      // The ring of 0.043 lies just outside the bow, the widest piece, whose loops reach about
      // 0.042. Each stitch points outward, covering 0.037 to 0.049 from the centre.
      const Vec3 at(0.043f * std::sin(a * Deg2Rad), 0.043f * std::cos(a * Deg2Rad), -0.001f);
      mb.AddEllipsoid(at, {0.0022f, 0.006f, 0.0015f}, 4, 6, kUv, thread, Turn({0, 0, -a}));
    }
    return mb.Build("DecorationStitches");
  }();
  return mesh;
}

// The first call builds all the pieces, whichever is asked for. An index out of range is clamped,
// so -1 gives the bow and 9 the heart.
std::shared_ptr<Mesh> DecorationMesh(int index) {
  static const std::array<std::shared_ptr<Mesh>, kDecorationCount> meshes = [] {
    std::array<std::shared_ptr<Mesh>, kDecorationCount> out;
    for (int i = 0; i < kDecorationCount; ++i) {
      MeshBuilder mb;
      const Color c = kDecorationColours[size_t(i)];
      const Color dark = Color::Lerp(c, Color::black(), 0.25f);
      switch (i) {
        case 0:  // a bow: two loops, two tails and a knot
          mb.AddEllipsoid({-0.02f, 0, 0}, {0.022f, 0.014f, 0.006f}, 6, 12, kUv, c, Turn({0, 0, 15}));
          mb.AddEllipsoid({0.02f, 0, 0}, {0.022f, 0.014f, 0.006f}, 6, 12, kUv, c, Turn({0, 0, -15}));
          mb.AddEllipsoid({-0.01f, -0.022f, 0.001f}, {0.006f, 0.016f, 0.004f}, 4, 8, kUv, dark, Turn({0, 0, -20}));
          mb.AddEllipsoid({0.01f, -0.022f, 0.001f}, {0.006f, 0.016f, 0.004f}, 4, 8, kUv, dark, Turn({0, 0, 20}));
          mb.AddEllipsoid({0, 0, -0.003f}, {0.008f, 0.009f, 0.007f}, 6, 10, kUv, dark);
          break;
        case 1:  // a flower brooch: five petals round a golden heart
          for (int p = 0; p < 5; ++p) {
            const float a = float(p) * 72.0f;
            const Vec3 at(0.017f * std::sin(a * Deg2Rad), 0.017f * std::cos(a * Deg2Rad), 0);
            mb.AddEllipsoid(at, {0.011f, 0.016f, 0.005f}, 5, 10, kUv, c, Turn({0, 0, -a}));
          }
          mb.AddEllipsoid({0, 0, -0.004f}, {0.01f, 0.01f, 0.007f}, 6, 10, kUv, Color::FromBytes(250, 190, 60));
          break;
        case 2: {  // a star patch
          std::vector<Vec2> outline;
          for (int p = 0; p < 10; ++p) {
            // Even points are tips at 0.034, odd ones the notches at 0.014. Point 0 is straight up
            // and point 1 lies at about (0.008, 0.011).
            const float a = float(p) * 36.0f * Deg2Rad, r = p % 2 ? 0.014f : 0.034f;
            outline.push_back({r * std::sin(a), r * std::cos(a)});
          }
          AddPuffed(mb, outline, {0, 0}, 0.008f, c);
          break;
        }
        default: {  // a heart pin
          std::vector<Vec2> outline;
          for (int p = 0; p < 32; ++p) {
            // Dividing by the number of points stops one step short of a full turn, so the first
            // point is not repeated. t = 0 is the notch at y = 5 and t = π the lower point at y =
            // -17, before scaling.
            const float t = float(p) / 32.0f * 2.0f * PI;
            const float x = 16.0f * std::pow(std::sin(t), 3.0f);
            const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
            outline.push_back({x * 0.0019f, y * 0.0019f});
          }
          AddPuffed(mb, outline, {0, 0}, 0.01f, c);
          break;
        }
      }
      out[size_t(i)] = mb.Build("Decoration_" + std::string(kDecorationNames[size_t(i)]));
    }
    return out;
  }();
  return meshes[size_t(std::clamp(index, 0, kDecorationCount - 1))];
}

std::shared_ptr<Sprite> DecorationIcon(int index) {
  static const std::array<std::shared_ptr<Sprite>, kDecorationCount> icons = [] {
    std::array<std::shared_ptr<Sprite>, kDecorationCount> out;
    const Color ink = Color::FromBytes(70, 40, 80);
    for (int i = 0; i < kDecorationCount; ++i) {
      Canvas c(128, 128);
      const Color col = kDecorationColours[size_t(i)];
      switch (i) {
        case 0: {
          const std::array<Vec2, 3> left{{{64, 64}, {18, 92}, {18, 36}}}, right{{{64, 64}, {110, 92}, {110, 36}}};
          c.FillPolygon(left, col);
          c.FillPolygon(right, col);
          c.Line({58, 58}, {40, 18}, 10, col);
          c.Line({70, 58}, {88, 18}, 10, col);
          // Drawn after the loops and tails so that it covers the place where they meet.
          c.FillCircle({64, 64}, 13, Color::Lerp(col, ink, 0.3f));
          break;
        }
        case 1:
          for (int p = 0; p < 5; ++p) {
            const float a = float(p) * 72.0f * Deg2Rad;
            // The angle is in radians here, unlike the degrees given to Turn. The petals have
            // their own pink, so changing the flower's entry in kDecorationColours leaves this
            // icon as it is.
            c.FillEllipse({64 + 30 * std::sin(a), 64 + 30 * std::cos(a)}, {17, 25}, -a, Color::FromBytes(250, 180, 200));
          }
          c.FillCircle({64, 64}, 16, Color::FromBytes(250, 190, 60));
          break;
        case 2: {
          std::vector<Vec2> star;
          for (int p = 0; p < 10; ++p) {
            const float a = float(p) * 36.0f * Deg2Rad, r = p % 2 ? 22.0f : 54.0f;
            star.push_back({64 + r * std::sin(a), 64 + r * std::cos(a)});
          }
          c.FillPolygon(star, col);
          c.Polyline(star, 4, Color::Lerp(col, ink, 0.4f), true);
          break;
        }
        default: {
          std::vector<Vec2> heart;
          for (int p = 0; p < 48; ++p) {
            const float t = float(p) / 48.0f * 2.0f * PI;
            const float x = 16.0f * std::pow(std::sin(t), 3.0f);
            const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
            // Scaled by 3.2 the heart spans x from 12.8 to 115.2 and its point is at y = 5.6,
            // inside the 128 pixel canvas.
            heart.push_back({64 + x * 3.2f, 60 + y * 3.2f});
          }
          c.FillPolygon(heart, col);
          break;
        }
      }
      out[size_t(i)] = c.ToSprite("decoration/" + std::string(kDecorationNames[size_t(i)]));
    }
    return out;
  }();
  return icons[size_t(std::clamp(index, 0, kDecorationCount - 1))];
}

std::shared_ptr<Sprite> FlameIcon() {
  return Once([] {
    Canvas c(128, 128);
    const std::array<Vec2, 7> outer{{{64, 122}, {96, 74}, {100, 44}, {82, 14}, {46, 14}, {28, 44}, {36, 80}}};
    c.FillPolygon(outer, Color::FromBytes(250, 110, 60));
    const std::array<Vec2, 5> inner{{{64, 84}, {80, 50}, {74, 24}, {54, 24}, {48, 50}}};
    // Must follow the outer flame, which would otherwise paint over it.
    c.FillPolygon(inner, Color::FromBytes(255, 215, 90));
    return c.ToSprite("tool/flame");
  });
}

}  // namespace content

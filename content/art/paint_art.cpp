/*
 * Builds the meshes of the spray gun and print roller, draws six repeating patterns and picks
 * colours for a garment from a hash of its name. Meshes, textures and swatches sit in
 * function-local statics, so the first call does the work and later calls return the same shared
 * object. Both texture sets go through MakePattern and DrawPattern and differ in their ground; the
 * pattern swatches are then cut from the FabricPattern images. A pattern index means the same
 * thing in the names, the colour table and the drawing switch, so those three must change
 * together.
 */
#include "content/art/paint_art.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "content/art/canvas.h"
#include "content/art/mesh_builder.h"

namespace content {

using namespace engine;

namespace {

// The vertex-coloured parts each take the whole unit square and overlap in uv space, as their
// colour comes from the vertices and not from a texture.
constexpr Rect kUv{0, 0, 1, 1};

// std::hash promises equal values for equal names only within one run of the program, so an index
// derived from it belongs to that run.
std::size_t NameHash(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

std::shared_ptr<Mesh> SprayGunMesh() {
  static const auto mesh = [] {
    const Color body = Color::FromBytes(120, 200, 235), metal = Color::FromBytes(200, 205, 215),
                grip = Color::FromBytes(80, 70, 110), trigger = Color::FromBytes(250, 125, 170);
    MeshBuilder mb;
    // Every part hangs off this one value, so changing kSprayStandOff moves the whole gun. At 0.07
    // the nozzle runs from y -0.10 to its tip at -0.07.
    const float tip = -kSprayStandOff;
    // The nozzle and the barrel behind it, along +Y.
    const std::array<Vec3, 3> nozzle{{{0, tip - 0.03f, 0}, {0, tip - 0.008f, 0}, {0, tip, 0}}};
    const std::array<float, 3> nr{0.012f, 0.008f, 0.006f};
    mb.AddTube(nozzle, nr, 12, false, true, kUv, metal);
    // The body reaches from y -0.18 to -0.09 and so swallows the back end of the nozzle at -0.10.
    // The parts are separate closed shapes that overlap; no vertices are joined.
    mb.AddEllipsoid({0, tip - 0.065f, 0}, {0.03f, 0.045f, 0.032f}, 10, 16, kUv, body);
    // The grip hangs down and back, the trigger in front of it.
    const std::array<Vec3, 3> handle{{{0, tip - 0.09f, 0.01f}, {0, tip - 0.14f, 0.03f}, {0, tip - 0.19f, 0.045f}}};
    const std::array<float, 3> hr{0.016f, 0.015f, 0.017f};
    mb.AddTube(handle, hr, 12, false, true, kUv, grip);
    mb.AddEllipsoid({0, tip - 0.115f, -0.008f}, {0.006f, 0.018f, 0.008f}, 6, 10, kUv, trigger);
    return mb.Build("SprayGun");
  }();
  return mesh;
}

std::shared_ptr<Mesh> SprayCupMesh() {
  static const auto mesh = [] {
    // The white vertices make Build leave out vertex colours, so the material's colour alone tints
    // the cup. It is a mesh of its own because the gun's colours are fixed in its vertices. The
    // cup's z range, -0.071 to -0.019, dips into the gun body, which reaches about -0.032 there.
    MeshBuilder mb;
    // The cup sits on top of the barrel (towards -Z, the camera side).
    mb.AddEllipsoid({0, -kSprayStandOff - 0.06f, -0.045f}, {0.026f, 0.03f, 0.026f}, 10, 16, kUv, Color::white());
    return mb.Build("SprayCup");
  }();
  return mesh;
}

std::shared_ptr<Mesh> RollerFrameMesh() {
  static const auto mesh = [] {
    const Color metal = Color::FromBytes(200, 205, 215), grip = Color::FromBytes(250, 125, 170);
    MeshBuilder mb;
    // The frame: from one end of the drum's axle round and down to the handle.
    const std::array<Vec3, 4> frame{{{0.07f, -0.03f, 0}, {0.075f, -0.07f, 0}, {0.0f, -0.09f, 0}, {0.0f, -0.12f, 0}}};
    const std::array<float, 4> fr{0.005f, 0.005f, 0.005f, 0.006f};
    mb.AddTube(frame, fr, 8, false, true, kUv, metal);
    // The axle runs past both ends of the drum (x -0.06 to 0.06), and its right end meets the
    // start of the frame near x 0.07.
    const std::array<Vec3, 2> axle{{{-0.065f, -0.03f, 0}, {0.072f, -0.03f, 0}}};
    const std::array<float, 2> ar{0.005f, 0.005f};
    mb.AddTube(axle, ar, 8, false, true, kUv, metal);
    // The handle starts at y -0.12, exactly where the frame path ends; move one and the other must
    // follow.
    const std::array<Vec3, 3> handle{{{0, -0.12f, 0}, {0, -0.17f, 0}, {0, -0.22f, 0}}};
    const std::array<float, 3> hr{0.013f, 0.015f, 0.014f};
    mb.AddTube(handle, hr, 12, false, true, kUv, grip);
    return mb.Build("RollerFrame");
  }();
  return mesh;
}

std::shared_ptr<Mesh> RollerDrumMesh() {
  static const auto mesh = [] {
    MeshBuilder mb;
    const std::array<Vec3, 2> drum{{{-0.06f, -0.03f, 0}, {0.06f, -0.03f, 0}}};
    // Around the axis at y -0.03 this radius brings the surface up to y -0.002, just below the
    // origin. The axis must stay on the axle's line in RollerFrameMesh.
    const std::array<float, 2> r{0.028f, 0.028f};
    // The uv rectangle is two units wide, so the pattern appears twice in u and once in v. That
    // relies on the Repeat wrap mode that MakePattern gives its textures.
    mb.AddTube(drum, r, 24, false, true, Rect{0, 0, 2, 1}, Color::white());
    return mb.Build("RollerDrum");
  }();
  return mesh;
}

std::span<const std::string_view> PrintNames() {
  // Static storage keeps the returned span valid after the call. With more names than
  // kPatternCount this does not compile, but with fewer the last names are silently empty.
  static constexpr std::array<std::string_view, kPatternCount> kNames{"Stripes", "Dots",   "Checks",
                                                                     "Florals", "Hearts", "Stars"};
  return kNames;
}

namespace {

// Keep this a multiple of four: the checks use bands of kTile / 4 pixels, and a remainder would
// leave a sliver of an extra band at the tile's edge.
constexpr int kTile = 128;

// Each pattern's motif colours and its ground.
struct PatternColors {
  Color ink, accent, ground;
};
constexpr std::array<PatternColors, kPatternCount> kPatternColors{{
    {{0.95f, 0.38f, 0.58f, 1}, {1.0f, 0.80f, 0.88f, 1}, {1.0f, 0.96f, 0.92f, 1}},  // stripes
    {{0.20f, 0.30f, 0.62f, 1}, {0.55f, 0.75f, 0.98f, 1}, {0.96f, 0.94f, 1.0f, 1}},  // dots
    {{0.86f, 0.22f, 0.25f, 1}, {0.98f, 0.62f, 0.60f, 1}, {1.0f, 0.97f, 0.94f, 1}},  // checks
    {{0.92f, 0.45f, 0.65f, 1}, {1.0f, 0.82f, 0.30f, 1}, {0.85f, 0.95f, 0.88f, 1}},  // florals
    {{0.90f, 0.20f, 0.40f, 1}, {1.0f, 0.65f, 0.75f, 1}, {1.0f, 0.92f, 0.95f, 1}},  // hearts
    {{1.0f, 0.76f, 0.22f, 1}, {1.0f, 0.95f, 0.70f, 1}, {0.22f, 0.22f, 0.45f, 1}},  // stars
}};

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, float turn) {
  std::vector<Vec2> pts;
  for (int p = 0; p < 10; ++p) {
    // Ten points 36 degrees apart alternate between the outer and inner radius, giving five tips.
    // Using sine for x and cosine for y puts the first tip straight towards +y when turn is 0.
    const float a = turn + float(p) * 36.0f * Mathf::Deg2Rad, r = p % 2 ? inner : outer;
    pts.push_back({c.x + r * std::sin(a), c.y + r * std::cos(a)});
  }
  return pts;
}

void Heart(Canvas& c, Vec2 at, float size, const Color& col) {
  c.FillCircle({at.x - size * 0.5f, at.y + size * 0.25f}, size * 0.55f, col);
  c.FillCircle({at.x + size * 0.5f, at.y + size * 0.25f}, size * 0.55f, col);
  // The upper corners lie just inside the two lobes, about 0.54 sizes from a lobe's centre against
  // its radius of 0.55, so the straight sides run on from the curves without a step.
  const std::array<Vec2, 3> tip{{{at.x - size * 1.02f, at.y + size * 0.1f}, {at.x + size * 1.02f, at.y + size * 0.1f},
                                {at.x, at.y - size * 1.15f}}};
  c.FillPolygon(tip, col);
}

void Flower(Canvas& c, Vec2 at, float size, const PatternColors& pc, float turn) {
  for (int p = 0; p < 5; ++p) {
    const float a = turn + float(p) * 72.0f * Mathf::Deg2Rad;
    // Each petal is turned by its own angle so that its long axis points away from the centre. It
    // spans 0.05 to 1.15 sizes from there.
    c.FillEllipse({at.x + std::cos(a) * size * 0.6f, at.y + std::sin(a) * size * 0.6f}, {size * 0.55f, size * 0.32f}, a,
                  pc.ink);
  }
  // Drawn last so that it covers the inner ends of the petals.
  c.FillCircle(at, size * 0.3f, pc.accent);
}

// Draws pattern `index` onto a wrapping canvas.
void DrawPattern(Canvas& c, int index) {
  const PatternColors& pc = kPatternColors[size_t(index)];
  const float t = float(kTile);
  switch (index) {
    case 0:  // stripes: two broad bands and a fine one per repeat, on the slant
      c.Apply([&](int x, int y, const Color& cur) {
        // The bands repeat every 64 steps of x + y, a whole two times per tile, so they meet
        // across its edges. A sum of 10 gives 0.16 and ink, 35 gives 0.55 and accent, and 50 gives
        // 0.78 and keeps the ground.
        const float u = std::fmod(float(x + y) / t * 2.0f, 1.0f);
        if (u < 0.28f) return pc.ink;
        if (u > 0.5f && u < 0.58f) return pc.accent;
        return cur;
      });
      break;
    case 1:  // dots: a half-drop grid
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          c.FillCircle({t * (0.25f + 0.5f * i), t * (0.25f + 0.5f * j)}, t * 0.11f, pc.ink);
          // The small dots at coordinate 0 are centred on the tile's edge and need the wrapping
          // canvas to draw their other parts on the opposite side.
          c.FillCircle({t * (0.5f * i), t * (0.5f * j)}, t * 0.06f, pc.accent);
        }
      break;
    case 2:  // checks: a gingham of see-through bands
      c.Apply([&](int x, int y, const Color& cur) {
        // Bands are 32 pixels wide and every second one is on. Pixel (40, 10) is in column band 1
        // and row band 0, so only b holds and it gets the ink at 0.55 alpha; (10, 10) gets full
        // ink.
        const bool a = (x / (kTile / 4)) % 2 == 0, b = (y / (kTile / 4)) % 2 == 0;
        if (a && b) return pc.ink;
        if (a || b) return Color(pc.ink.r, pc.ink.g, pc.ink.b, 0.55f);
        return cur;
      });
      break;
    case 3:  // florals: scattered five-petal flowers and leaves
      Flower(c, {t * 0.28f, t * 0.3f}, t * 0.14f, pc, 0.2f);
      Flower(c, {t * 0.75f, t * 0.72f}, t * 0.12f, pc, 1.0f);
      c.FillEllipse({t * 0.72f, t * 0.25f}, {t * 0.07f, t * 0.03f}, 0.6f, Color(0.35f, 0.65f, 0.4f, 1));
      c.FillEllipse({t * 0.22f, t * 0.78f}, {t * 0.07f, t * 0.03f}, -0.5f, Color(0.35f, 0.65f, 0.4f, 1));
      break;
    case 4:  // hearts
      Heart(c, {t * 0.27f, t * 0.3f}, t * 0.11f, pc.ink);
      Heart(c, {t * 0.77f, t * 0.78f}, t * 0.11f, pc.ink);
      Heart(c, {t * 0.76f, t * 0.28f}, t * 0.06f, pc.accent);
      Heart(c, {t * 0.26f, t * 0.8f}, t * 0.06f, pc.accent);
      break;
    default:  // stars
      c.FillPolygon(StarPoints({t * 0.27f, t * 0.3f}, t * 0.15f, t * 0.06f, 0.0f), pc.ink);
      c.FillPolygon(StarPoints({t * 0.77f, t * 0.76f}, t * 0.12f, t * 0.05f, 0.3f), pc.ink);
      c.FillCircle({t * 0.75f, t * 0.22f}, t * 0.025f, pc.accent);
      c.FillCircle({t * 0.22f, t * 0.75f}, t * 0.025f, pc.accent);
      break;
  }
}

std::shared_ptr<Texture2D> MakePattern(int index, bool ground) {
  // A print's clear ground is white underneath, so the roller's drum shows the print on white.
  Canvas c(kTile, kTile, ground ? kPatternColors[size_t(index)].ground : Color(1, 1, 1, 0));
  // Must come before the drawing, or motifs that cross an edge would be cut off there and show a
  // seam when the texture repeats.
  c.SetWrap(true);
  DrawPattern(c, index);
  return c.ToTexture(TextureWrapMode::Repeat);
}

}  // namespace

std::shared_ptr<Texture2D> PrintPattern(int index) {
  static const auto all = [] {
    std::array<std::shared_ptr<Texture2D>, kPatternCount> out;
    for (int i = 0; i < kPatternCount; ++i) out[size_t(i)] = MakePattern(i, false);
    return out;
  }();
  // An index out of range falls back to the nearest pattern: -1 gives the stripes and 9 the stars.
  return all[size_t(std::clamp(index, 0, kPatternCount - 1))];
}

std::shared_ptr<Texture2D> FabricPattern(int index) {
  static const auto all = [] {
    std::array<std::shared_ptr<Texture2D>, kPatternCount> out;
    for (int i = 0; i < kPatternCount; ++i) out[size_t(i)] = MakePattern(i, true);
    return out;
  }();
  return all[size_t(std::clamp(index, 0, kPatternCount - 1))];
}

std::shared_ptr<Sprite> PatternSwatch(int index) {
  static const auto all = [] {
    std::array<std::shared_ptr<Sprite>, kPatternCount> out;
    for (int i = 0; i < kPatternCount; ++i) {
      // The pattern on its ground, cut to a disc with a white rim.
      const Image tile = FabricPattern(i)->image();
      Canvas c(128, 128);
      c.Apply([&](int x, int y, const Color&) {
        // 63.5 is the middle of pixels 0 to 127. The distance sorts each pixel into clear corner,
        // white rim (57 to 63.5) or pattern.
        const float d = glm::length(Vec2(float(x) - 63.5f, float(y) - 63.5f));
        if (d > 63.5f) return Color::clear();
        if (d > 57.0f) return Color::white();
        const std::uint8_t* p = tile.At(x % tile.width, y % tile.height);
        // The texel's own alpha is not read; the disc is opaque throughout.
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
      });
      out[size_t(i)] = c.ToSprite("pattern/" + std::string(PrintNames()[size_t(i)]));
    }
    return out;
  }();
  return all[size_t(std::clamp(index, 0, kPatternCount - 1))];
}

std::shared_ptr<Sprite> ColorSwatch(const Color& color) {
  static std::mutex lock;
  static std::map<std::array<int, 4>, std::shared_ptr<Sprite>> made;
  // Rounding to 8-bit steps lets nearly equal floats share one sprite: 0.5 becomes 128, and so
  // does 0.501.
  const std::array<int, 4> key{int(color.r * 255 + 0.5f), int(color.g * 255 + 0.5f), int(color.b * 255 + 0.5f),
                               int(color.a * 255 + 0.5f)};
  // Held while drawing too, so two threads asking for the same new colour make it only once.
  std::lock_guard<std::mutex> guard(lock);
  // A missing key gets a null entry here, which the test below fills through the reference.
  // Entries are never removed, so the map grows with each distinct colour.
  auto& sprite = made[key];
  if (!sprite) {
    Canvas c(96, 96);
    c.FillCircle({47.5f, 47.5f}, 47.0f, Color::white());
    c.FillCircle({47.5f, 47.5f}, 41.0f, Color(color.r, color.g, color.b, 1.0f));
    // A glint, so the swatch reads as a drop of paint.
    c.FillEllipse({34, 62}, {10, 6}, 0.6f, Color(1, 1, 1, 0.45f));
    sprite = c.ToSprite("swatch");
  }
  return sprite;
}

std::vector<Color> PaletteFor(std::string_view garmentName) {
  // Five palettes that suit the fabrics; a garment keeps its own by name.
  static const std::array<std::array<Color, 5>, 4> kPalettes{{
      {{Color::FromBytes(236, 72, 120), Color::FromBytes(255, 176, 59), Color::FromBytes(84, 190, 160),
        Color::FromBytes(110, 120, 230), Color::FromBytes(250, 240, 230)}},
      {{Color::FromBytes(180, 60, 200), Color::FromBytes(60, 170, 230), Color::FromBytes(250, 210, 70),
        Color::FromBytes(240, 110, 80), Color::FromBytes(40, 40, 60)}},
      {{Color::FromBytes(120, 200, 90), Color::FromBytes(250, 140, 180), Color::FromBytes(90, 110, 200),
        Color::FromBytes(240, 90, 60), Color::FromBytes(200, 170, 240)}},
      {{Color::FromBytes(40, 140, 160), Color::FromBytes(230, 60, 60), Color::FromBytes(250, 230, 120),
        Color::FromBytes(160, 100, 70), Color::FromBytes(255, 150, 200)}},
  }};
  // The remainder picks a row, so names can share a palette. With a hash of 100, the row is 100 %
  // 4 = 0, WantedColor gives 100 / 7 = 14, 14 % 5 = 4, and WantedPattern gives 100 / 11 = 9, 9 % 6
  // = 3.
  const auto& p = kPalettes[NameHash(garmentName) % kPalettes.size()];
  return {p.begin(), p.end()};
}

// The result indexes the list from PaletteFor, so the 5 must match the number of colours in a row.
int WantedColor(std::string_view garmentName) { return int((NameHash(garmentName) / 7) % 5); }

// Divides by another number than WantedColor does, so that the pattern does not simply follow the
// colour.
int WantedPattern(std::string_view garmentName) { return int((NameHash(garmentName) / 11) % kPatternCount); }

}  // namespace content

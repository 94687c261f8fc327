// Hair: seven styles built from a cap over the skull, falling sheets, a tail, a bun and plaits,
// and hair materials whose colour fades from the roots (uv v = 1) to the tips (v = 0).

#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "content/art/body_proportions.h"
#include "content/art/canvas.h"
#include "content/art/character_parts.h"
#include "content/art/mesh_builder.h"
#include "engine/core/log.h"

namespace content {
namespace {

constexpr float kPi = engine::Mathf::PI;

float Smooth(float t) {
  t = engine::Mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

Vec3 HeadDir(float theta, float phi) {
  return {-std::sin(theta) * std::cos(phi), std::sin(phi), std::cos(theta) * std::cos(phi)};
}

// The skull the hair sits on: large enough for every head shape.
Vec3 CapRadii(const BodyProportions& b) {
  return b.headRadii * Vec3(1.12f, 1.08f, 1.08f);
}

// Where the hair ends on the head at each angle: `front` over the forehead, `side` above the
// ears, `back` at the nape (latitudes in radians).
struct Hairline {
  float front = 0.45f;
  float side = -0.05f;
  float back = -0.55f;
  float At(float theta) const {
    const float f = 0.5f * (1.0f - std::cos(theta));  // 0 back, 1 front
    // Through the side value at the ears, the front one over the face.
    return f < 0.5f ? back + (side - back) * Smooth(f * 2.0f)
                    : side + (front - side) * Smooth((f - 0.5f) * 2.0f);
  }
};

// Lumps over the cap (0 = smooth), for curls and texture.
using Volume = float (*)(float theta, float phi);
float Sleek(float, float) {
  return 0.0f;
}
float Soft(float theta, float phi) {
  return 0.05f * std::sin(theta * 3.0f) * std::cos(phi * 2.0f) + 0.04f;
}
float Curls(float theta, float phi) {
  // Round lumps: the positive half of two crossed waves, so each curl bulges on its own.
  const float a =
      std::sin(theta * 9.0f + 0.8f * std::sin(phi * 5.0f)) * std::sin(phi * 8.0f + 1.3f);
  const float b = std::sin(theta * 13.0f + 1.1f) * std::sin(phi * 11.0f + 0.4f);
  return 0.22f + 0.11f * std::max(a, 0.0f) + 0.05f * std::max(b, 0.0f);
}

void AddCap(MeshBuilder& mb, const BodyProportions& b, const Hairline& line, Volume vol,
            float vEdge, int kCols = 48, int kRows = 16) {
  const Vec3 radii = CapRadii(b);
  // Rows from the crown down to the hairline; uv v from the roots (1) to vEdge at the line.
  // uv v stops short of 1 and 0 so the repeat sampling never blends roots with tips.
  mb.AddGrid(
      kCols, kRows,
      [&](int i, int j) {
        const float theta = 2.0f * kPi * float(i % kCols) / kCols;
        const float edge = line.At(theta);
        const float phi = 0.5f * kPi + (edge - 0.5f * kPi) * float(j) / kRows;
        const float lift = 1.0f + vol(theta, phi) * Smooth((phi - edge + 0.05f) / 0.25f);
        return b.headCenter + HeadDir(theta, phi) * radii * lift;
      },
      {0.0f, 0.97f, 1.0f, vEdge - 0.97f}, true);
}

// A sheet falling from under the cap around the back of the head, leaving the face open
// (`faceHalf` radians either side of the front). `bottomY(theta)` is where it ends.
template <class Bottom>
void AddFall(MeshBuilder& mb, const BodyProportions& b, const Hairline& line, float faceHalf,
             Bottom bottomY, float flare, float curlUnder, float vTop, int rows) {
  constexpr int kCols = 40;
  const Vec3 radii = CapRadii(b);
  const float a0 = kPi + faceHalf, span = 2.0f * kPi - 2.0f * faceHalf;
  mb.AddGrid(
      kCols, rows,
      [&](int i, int j) {
        const float theta = a0 + span * float(i) / kCols;
        const float t = float(j) / float(rows);
        // Start tucked under the cap, a little above its edge.
        const float phi0 = line.At(theta) + 0.12f;
        const Vec3 top = b.headCenter + HeadDir(theta, phi0) * radii * 0.99f;
        const float y1 = bottomY(theta);
        const Vec3 dir = AroundDir(theta);
        const float r0 = glm::length(Vec2(top.x - b.headCenter.x, top.z - b.headCenter.z));
        // Swell out over the widest part of the head, then fall straight, flaring at the tips.
        float r = r0 + (radii.x * 1.02f - r0) * Smooth(t * 3.0f) + flare * t * t;
        r -= curlUnder * Smooth((t - 0.8f) / 0.2f);
        const float y = top.y + (y1 - top.y) * t;
        Vec3 p = Vec3(b.headCenter.x, y, b.headCenter.z) + dir * r;
        // Clear the neck, shoulders and back.
        if (y < b.neckBaseY + 0.02f) {
          const float body = TorsoRadius(b, std::max(y, b.torso.front().y), theta, 0.028f);
          const Vec3 q = Vec3(0.0f, y, 0.0f) + dir * body;
          if (glm::dot(p - q, dir) < 0.0f) p = q;
        }
        return p;
      },
      {0.0f, vTop, 1.0f, 0.03f - vTop}, true);
}

// Plaits or a tail: a chain of slightly turned ellipsoids along a path, tips at v = 0.
void AddPlait(MeshBuilder& mb, const std::vector<Vec3>& path, float r0, float r1, bool twist) {
  std::vector<float> arc(path.size(), 0.0f);
  for (size_t i = 1; i < path.size(); ++i) arc[i] = arc[i - 1] + glm::length(path[i] - path[i - 1]);
  const float total = arc.back();
  const float step = 0.02f;
  int k = 0;
  for (float s = 0.0f; s < total; s += step, ++k) {
    size_t i = 0;
    while (i + 2 < path.size() && arc[i + 1] < s) ++i;
    const float t = (s - arc[i]) / std::max(arc[i + 1] - arc[i], 1e-6f);
    const Vec3 p = path[i] + (path[i + 1] - path[i]) * t;
    const Vec3 along = glm::normalize(path[i + 1] - path[i]);
    const float f = s / total;
    const float r = r0 + (r1 - r0) * f;
    // Each plait section leans one way, the next the other.
    Vec3 side = glm::normalize(glm::cross(along, Vec3(0, 0, 1)));
    if (glm::length(glm::cross(along, Vec3(0, 0, 1))) < 1e-3f) side = Vec3(1, 0, 0);
    const float lean = twist ? (k % 2 ? 0.5f : -0.5f) : 0.0f;
    const engine::Quat q = engine::QuatLookRotation(along, side);
    const engine::Quat turn = engine::QuatAngleAxis(lean * engine::Mathf::Rad2Deg, along);
    const float v = 0.03f + 0.72f * (1.0f - f);
    mb.AddEllipsoid(p + side * (twist ? (k % 2 ? 0.3f : -0.3f) * r : 0.0f),
                    Vec3(r * 1.05f, r * 0.9f, step * 1.25f), 6, 10, {0.0f, v, 1.0f, 0.0f},
                    Color::white(), turn * q);
  }
}

// A point `clear` outside the torso, pushed out horizontally from the centre line.
Vec3 OutsideTorso(const BodyProportions& b, Vec3 p, float clear) {
  if (p.y < b.torso.front().y || p.y > b.torso.back().y) return p;
  const float a = std::atan2(-p.x, p.z);
  const float r = TorsoRadius(b, p.y, a, clear);
  const float cur = std::hypot(p.x, p.z);
  if (cur >= r) return p;
  const Vec3 d = AroundDir(a);
  return {d.x * r, p.y, d.z * r};
}

void AddTie(MeshBuilder& mb, Vec3 at, Vec3 along, float radius) {
  std::vector<Vec3> loop;
  std::vector<float> rr;
  const Vec3 a = glm::normalize(glm::cross(along, Vec3(0, 1, 0.3f)));
  const Vec3 c = glm::cross(along, a);
  for (int i = 0; i < 16; ++i) {
    const float t = 2.0f * kPi * float(i) / 16.0f;
    loop.push_back(at + (a * std::cos(t) + c * std::sin(t)) * radius);
    rr.push_back(0.006f);
  }
  mb.AddTube(loop, rr, 6, true, false, {0.0f, 0.98f, 0.02f, 0.02f}, Color(0.9f, 0.25f, 0.4f));
}

std::shared_ptr<engine::Mesh> BuildHair(int style) {
  const BodyProportions& b = DefaultBody();
  const Vec3 radii = CapRadii(b);
  MeshBuilder mb;
  switch (style) {
    case 1: {  // bob with a fringe
      const Hairline line{0.5f, -0.1f, -0.45f};
      AddCap(mb, b, line, Soft, 0.8f);
      AddFall(
          mb, b, line, 1.05f, [&](float) { return b.headCenter.y - 0.105f; }, 0.018f, 0.012f, 0.8f,
          10);
      // The fringe over the forehead, from under the cap down to the brows.
      mb.AddGrid(
          20, 5,
          [&](int i, int j) {
            const float theta = kPi - 0.9f + 1.8f * float(i) / 20.0f;
            const float phi =
                0.62f - 0.34f * float(j) / 5.0f * (1.0f - 0.1f * std::sin(float(i) * 1.7f));
            return b.headCenter + HeadDir(theta, phi) * radii * (1.06f + 0.02f * float(j) / 5.0f);
          },
          {0.0f, 0.8f, 1.0f, -0.3f}, true);
      break;
    }
    case 2: {  // long and straight, down the back
      const Hairline line{0.46f, -0.3f, -0.6f};
      AddCap(mb, b, line, Soft, 0.78f);
      AddFall(
          mb, b, line, 1.55f,
          [&](float theta) {
            const float back = 0.5f * (1.0f + std::cos(theta));
            return 1.34f - 0.22f * back;
          },
          0.03f, 0.0f, 0.78f, 18);
      break;
    }
    case 3: {  // high ponytail
      const Hairline line{0.42f, -0.05f, -0.5f};
      AddCap(mb, b, line, Sleek, 0.75f);
      // Gathered on the cap, not under it.
      const Vec3 root = b.headCenter + HeadDir(0.0f, 0.45f) * (radii + Vec3(0.016f));
      std::vector<Vec3> path;
      for (int i = 0; i <= 12; ++i) {
        const float t = float(i) / 12.0f;
        Vec3 p = root + Vec3(0.012f * std::sin(t * 5.0f), -0.32f * t,
                             0.05f + 0.06f * std::sin(kPi * t * 0.8f));
        path.push_back(OutsideTorso(b, p, 0.04f));
      }
      // A smooth tail, full below the tie and tapering to the tips.
      std::vector<float> rr;
      for (size_t i = 0; i < path.size(); ++i) {
        const float t = float(i) / float(path.size() - 1);
        rr.push_back(0.022f + 0.016f * std::sin(kPi * std::min(t * 1.6f, 1.0f)) - 0.018f * t * t);
      }
      const int first = mb.vertexCount();
      mb.AddTube(path, rr, 14, false, true, {0.75f, 0.0f, -0.72f, 1.0f});
      // Tubes run u along their path; hair wants v along it (roots to tips).
      for (int i = first; i < mb.vertexCount(); ++i) {
        Vec2& uv = mb.uvs()[size_t(i)];
        uv = {uv.y, uv.x};
      }
      AddTie(mb, root + Vec3(0, -0.005f, 0.012f), glm::normalize(path[1] - path[0]), 0.026f);
      break;
    }
    case 4: {  // bun on top
      const Hairline line{0.42f, -0.05f, -0.5f};
      AddCap(mb, b, line, Sleek, 0.75f);
      // Sitting on the cap, not sunk into it.
      const Vec3 up = HeadDir(0.0f, 0.95f);
      const Vec3 at = b.headCenter + up * radii * 1.05f + up * 0.04f;
      mb.AddEllipsoid(at, {0.058f, 0.046f, 0.054f}, 10, 20, {0.0f, 0.75f, 1.0f, 0.25f});
      AddTie(mb, at + Vec3(0, -0.03f, 0.01f), glm::normalize(at - b.headCenter), 0.04f);
      break;
    }
    case 5: {  // big curls
      const Hairline line{0.4f, -0.5f, -0.8f};
      AddCap(mb, b, line, Curls, 0.6f, 96, 36);
      break;
    }
    case 6: {  // pixie crop with a swept fringe
      const Hairline line{0.52f, 0.02f, -0.3f};
      AddCap(mb, b, line, Soft, 0.8f);
      mb.AddGrid(
          16, 4,
          [&](int i, int j) {
            const float u = float(i) / 16.0f, t = float(j) / 4.0f;
            const float theta = kPi - 0.8f + 1.5f * u;
            // Swept to one side: longer on the left of the face, ragged ends.
            const float len = 0.16f + 0.18f * u + 0.05f * std::sin(float(i) * 2.3f);
            const float phi = 0.66f - len * t;
            return b.headCenter + HeadDir(theta + 0.12f * t, phi) * radii * (1.06f + 0.015f * t);
          },
          {0.0f, 0.8f, 1.0f, -0.3f}, true);
      break;
    }
    case 7: {  // two plaits over the shoulders
      const Hairline line{0.44f, -0.1f, -0.5f};
      AddCap(mb, b, line, Sleek, 0.75f);
      for (float side : {1.0f, -1.0f}) {
        // From behind the ear (towards +Z), over the shoulder to the front.
        const float theta = side > 0 ? 1.5f * kPi + 0.35f : 0.5f * kPi - 0.35f;
        const Vec3 rootDir = HeadDir(theta, -0.22f);
        const Vec3 root = b.headCenter + rootDir * radii * 1.02f + rootDir * 0.014f;
        std::vector<Vec3> path;
        for (int i = 0; i <= 16; ++i) {
          const float t = float(i) / 16.0f;
          // Over the shoulder, then down the front.
          // Straight down behind the jaw first, forward only below the chin.
          Vec3 p(side * (0.128f + 0.008f * t), root.y - 0.36f * t,
                 root.z - 0.14f * Smooth((t - 0.22f) / 0.35f));
          path.push_back(OutsideTorso(b, p, 0.034f));
        }
        path.front() = root;
        AddPlait(mb, path, 0.024f, 0.015f, true);
        AddTie(mb, path.back() + Vec3(0, 0.01f, 0),
               glm::normalize(path.back() - path[path.size() - 2]), 0.017f);
      }
      break;
    }
    default:
      return nullptr;
  }
  return mb.Build("Hair" + std::to_string(style));
}

// ---- colours ---------------------------------------------------------------------------------

std::optional<Color> HairTone(std::string_view word) {
  static const std::map<std::string, Color, std::less<>> tones{
      {"black", Color::FromBytes(34, 28, 30)},   {"blonde", Color::FromBytes(236, 204, 132)},
      {"blue", Color::FromBytes(70, 110, 210)},  {"brown", Color::FromBytes(106, 66, 40)},
      {"gray", Color::FromBytes(176, 176, 184)}, {"grey", Color::FromBytes(176, 176, 184)},
      {"green", Color::FromBytes(80, 170, 110)}, {"orange", Color::FromBytes(232, 120, 48)},
      {"pink", Color::FromBytes(246, 140, 190)}, {"purple", Color::FromBytes(140, 80, 190)},
      {"red", Color::FromBytes(190, 48, 44)},    {"skyblue", Color::FromBytes(130, 200, 244)},
  };
  auto it = tones.find(word);
  if (it == tones.end()) return std::nullopt;
  return it->second;
}

// "pinkBlue" -> pink roots, blue tips; "greySkyBlue" -> grey, sky blue.
std::optional<std::pair<Color, Color>> ParseHairColor(std::string_view name) {
  std::string s;
  for (char c : name) s += char(std::tolower(static_cast<unsigned char>(c)));
  if (auto one = HairTone(s)) return std::pair{*one, *one};
  for (size_t cut = 1; cut < s.size(); ++cut) {
    auto a = HairTone(std::string_view(s).substr(0, cut)),
         b = HairTone(std::string_view(s).substr(cut));
    if (a && b) return std::pair{*a, *b};
  }
  return std::nullopt;
}

std::shared_ptr<engine::Texture2D> StrandTexture(Color roots, Color tips) {
  constexpr int W = 128, H = 128;
  Canvas c(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float v = float(y) / float(H - 1);  // 0 tips .. 1 roots
      const Color base = Color::Lerp(tips, roots, Smooth((v - 0.25f) / 0.5f));
      // Strands: streaks along v, a few brighter and darker ones.
      const float streak =
          0.82f + 0.18f * PeriodicNoise(float(x) / 2.0f, float(y) / 32.0f, W / 2, H / 32, 5) +
          0.08f * (Hash01(x, 0, 9) - 0.5f);
      c.Set(x, y, Color(base.r * streak, base.g * streak, base.b * streak, 1.0f));
    }
  auto t = c.ToTexture(engine::TextureWrapMode::Repeat);
  return t;
}

std::shared_ptr<engine::Texture2D> StrandNormals() {
  static const std::shared_ptr<engine::Texture2D> tex = [] {
    constexpr int W = 128;
    Canvas c(W, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < W; ++x) {
        const float s =
            0.5f * std::sin(2.0f * kPi * float(x) / 6.0f) + 0.3f * (Hash01(x, 1, 3) - 0.5f);
        const Vec3 n = glm::normalize(Vec3(s, 0.0f, 1.0f));
        c.Set(x, y, Color(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1.0f));
      }
    auto t = c.ToTexture(engine::TextureWrapMode::Repeat);
    t->name = "HairNormals";
    return t;
  }();
  return tex;
}

}  // namespace

std::shared_ptr<engine::Mesh> HairMesh(int styleIndex) {
  static std::array<std::shared_ptr<engine::Mesh>, kHairCount> cache;
  static std::mutex mutex;
  if (styleIndex < 1 || styleIndex > kHairCount) {
    engine::Log("HairMesh: no hair style " + std::to_string(styleIndex) + " (1.." +
                std::to_string(kHairCount) + ")");
    return nullptr;
  }
  std::lock_guard lock(mutex);
  auto& slot = cache[size_t(styleIndex - 1)];
  if (!slot) slot = BuildHair(styleIndex);
  return slot;
}

std::string_view HairStyleColour(int styleIndex) {
  static constexpr std::array<std::string_view, kHairCount> kColours = {"brown",  "black",  "blonde", "pinkBlue",
                                                                        "red",    "purple", "orange"};
  if (styleIndex < 1 || styleIndex > kHairCount) return "brown";
  return kColours[size_t(styleIndex - 1)];
}

std::shared_ptr<engine::Material> HairMaterial(std::string_view colorName) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(colorName);
  if (it != cache.end()) return it->second;
  auto tones = ParseHairColor(colorName);
  if (!tones) {
    engine::Log("HairMaterial: no hair colour \"" + std::string(colorName) + "\", using brown");
    tones = std::pair{*HairTone("brown"), *HairTone("brown")};
  }
  auto m = engine::Material::Create(engine::shaders::kLit, "Hair_" + std::string(colorName));
  auto tex = StrandTexture(tones->first, tones->second);
  tex->name = "HairStrands_" + std::string(colorName);
  m->SetTexture("_BaseMap", tex);
  m->SetTextureScale("_BaseMap", {3.0f, 1.0f});
  m->SetTexture("_BumpMap", StrandNormals());
  m->SetFloat("_BumpScale", 0.5f);
  m->SetFloat("_Smoothness", 0.5f);
  m->SetCullMode(engine::CullMode::Off);
  return cache.emplace(std::string(colorName), m).first->second;
}

}  // namespace content

// Round portraits of the characters for the character choice: the real head, hair and shoulder
// meshes drawn from the front by a small software rasterizer, so a portrait always matches the
// model the player will get, and no GPU is needed to make one.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "content/art/body_proportions.h"
#include "content/art/character_parts.h"
#include "engine/core/log.h"

namespace content {

using namespace engine;

namespace {

// A square, orthographic window onto the model: x and y are scaled the same way and distance never
// shrinks anything. A point at the centre lands on pixels / 2, and one at centre.x + halfSize
// lands on the right edge, at pixels.
struct Frame {
  Vec2 centre;     // world x, y at the middle of the picture
  float halfSize;  // world units from the middle to an edge
  int pixels;
  // Front view, as the game's cameras see her: looking along +Z, with +X to the right.
  Vec3 Project(const Vec3& p) const {
    // The z passes through in world units and serves as depth, where smaller is nearer, because
    // the view looks along +Z.
    return {((p.x - centre.x) / halfSize * 0.5f + 0.5f) * float(pixels),
            ((p.y - centre.y) / halfSize * 0.5f + 0.5f) * float(pixels), p.z};
  }
};

using Albedo = std::function<Color(Vec2)>;

// Depth starts at 1e9, behind anything drawn, and colour starts clear. A pixel that stays clear
// tells Render to show the backdrop there.
struct Target {
  int size;
  std::vector<float> depth;
  std::vector<Color> colour;
  explicit Target(int s) : size(s), depth(size_t(s) * s, 1e9f), colour(size_t(s) * s, Color::clear()) {}
};

// Twice the signed area of triangle a, b, p: positive when p lies to the left of a to b with y up,
// negative on the other side, zero on the line.
float Edge(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Lambert light from the upper front, with a soft floor so the shadow side keeps its colour.
Color Shade(Color albedo, Vec3 n) {
  // Points from the surface towards the light: up, towards the viewer (-Z) and a little to the
  // left of the picture.
  static const Vec3 light = glm::normalize(Vec3(-0.35f, 0.6f, -1.0f));
  if (n.z > 0.0f) n = -n;  // facing the viewer either way (hair is two-sided)
  const float d = std::max(0.0f, glm::dot(glm::normalize(n), light));
  // Brightness runs from 0.62 in shadow to 1.10 facing the light, which is why the result is
  // capped: a channel of 0.95 would reach 1.045.
  const float k = 0.62f + 0.48f * d;
  return {std::min(albedo.r * k, 1.0f), std::min(albedo.g * k, 1.0f), std::min(albedo.b * k, 1.0f), 1.0f};
}

// Rasterizes one mesh over whatever the target already holds. The depth buffer carries over
// between calls, so body, head and hair hide each other correctly in any drawing order.
void Draw(Target& t, const Frame& f, const Mesh& mesh, const Albedo& albedo) {
  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& uv = mesh.uv();
  const auto& tris = mesh.triangles();
  std::vector<Vec3> screen(v.size());
  for (size_t i = 0; i < v.size(); ++i) screen[i] = f.Project(v[i]);
  for (size_t k = 0; k + 2 < tris.size(); k += 3) {
    const std::uint32_t i0 = tris[k], i1 = tris[k + 1], i2 = tris[k + 2];
    if (i0 >= v.size() || i1 >= v.size() || i2 >= v.size()) continue;
    const Vec2 a(screen[i0]), b(screen[i1]), c(screen[i2]);
    const float area = Edge(a, b, c);
    // Edge-on triangles cover no pixels and would make the divisions below blow up. The sign of
    // area is kept on purpose: dividing by it makes the weights positive inside for either
    // winding, so back faces are drawn too.
    if (std::fabs(area) < 1e-8f) continue;
    // The bounding box is cut to the picture, so a triangle wholly outside gives an empty loop and
    // no write lands out of bounds.
    const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x})))),
              x1 = std::min(t.size - 1, int(std::ceil(std::max({a.x, b.x, c.x})))),
              y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y})))),
              y1 = std::min(t.size - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    const Vec3 faceNormal = glm::cross(v[i1] - v[i0], v[i2] - v[i0]);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
        // Barycentric weights, which sum to 1. With a (0,0), b (4,0), c (0,4) the area is 16, and
        // p (0.5,0.5) gets 12/16, 2/16 and 2/16, so 0.75, 0.125 and 0.125.
        const float w0 = Edge(b, c, p) / area, w1 = Edge(c, a, p) / area, w2 = Edge(a, b, p) / area;
        // A weight of exactly zero counts as inside, so neighbours leave no gap along a shared
        // edge.
        if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
        const float z = w0 * screen[i0].z + w1 * screen[i1].z + w2 * screen[i2].z;
        float& depth = t.depth[size_t(y) * t.size + x];
        if (z >= depth) continue;
        const Vec2 st = uv.size() == v.size() ? w0 * uv[i0] + w1 * uv[i1] + w2 * uv[i2] : Vec2(0.5f);
        const Vec3 normal = n.size() == v.size() ? w0 * n[i0] + w1 * n[i1] + w2 * n[i2] : faceNormal;
        const Color c0 = albedo(st);
        // Tested before the depth is written, so a see-through texel does not hide what lies
        // behind it.
        if (c0.a < 0.5f) continue;  // cut-out edges
        depth = z;
        t.colour[size_t(y) * t.size + x] = Shade(c0, normal);
      }
  }
}

// The returned function holds its own copies of the scale, offset and tint and shares the texture,
// so it does not need the material afterwards. The tint leaves alpha alone, so it cannot affect
// the cut-out test in Draw.
Albedo Sampled(const Material& m, std::string_view slot) {
  auto tex = std::dynamic_pointer_cast<Texture2D>(m.GetTexture(slot));
  const Vec2 scale = m.GetTextureScale(slot), offset = m.GetTextureOffset(slot);
  const Color tint = m.color();
  return [tex, scale, offset, tint](Vec2 st) {
    Color c = tex ? tex->GetPixelBilinear(st.x * scale.x + offset.x, st.y * scale.y + offset.y) : Color::white();
    return Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a);
  };
}

std::shared_ptr<Texture2D> Render(int head, int skin, int hair, Color background, int size) {
  const BodyProportions& b = DefaultBody();
  constexpr int kSuper = 2;
  // Drawn at twice the size each way for smooth edges: a 192 pixel portrait is rasterized at 384
  // by 384.
  const int big = size * kSuper;
  // The head a little above the middle, with room for hair on top and the shoulders below.
  const Frame frame{{b.headCenter.x, b.headCenter.y - 0.02f}, b.headRadii.y * 1.55f, big};
  Target target(big);

  auto skinTex = SkinBaseTexture(skin);
  auto face = FaceTexture(head);
  const Albedo skinAlbedo = [skinTex](Vec2 st) { return skinTex ? skinTex->GetPixelBilinear(st.x, st.y) : Color::white(); };
  const Albedo headAlbedo = [skinTex, face](Vec2 st) {
    const Color base = skinTex ? skinTex->GetPixelBilinear(st.x, st.y) : Color::white();
    if (!face) return base;
    const Color top = face->GetPixelBilinear(st.x, st.y);
    return Color::Lerp(base, Color(top.r, top.g, top.b, 1.0f), top.a);
  };
  if (auto body = BodyMesh()) Draw(target, frame, *body, skinAlbedo);
  if (auto mesh = HeadMesh(head)) Draw(target, frame, *mesh, headAlbedo);
  if (auto mesh = HairMesh(hair))
    if (auto material = HairMaterial(HairStyleColour(hair))) Draw(target, frame, *mesh, Sampled(*material, "_BaseMap"));

  // Average down, lay over the backdrop and cut the disc with a soft edge.
  Image out(size, size, 4);
  const float r = 0.5f * float(size) - 1.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Color sum = Color::clear();
      for (int dy = 0; dy < kSuper; ++dy)
        for (int dx = 0; dx < kSuper; ++dx) {
          const Color c = target.colour[size_t(y * kSuper + dy) * big + (x * kSuper + dx)];
          // Each sample goes over the backdrop before averaging, so outlines blend into the
          // background colour instead of into the black of the clear pixels.
          const Color over = Color::Lerp(background, Color(c.r, c.g, c.b, 1.0f), c.a);
          sum = Color(sum.r + over.r, sum.g + over.g, sum.b + over.b, 1.0f);
        }
      const float inv = 1.0f / float(kSuper * kSuper);
      const float d = std::hypot(float(x) + 0.5f - 0.5f * float(size), float(y) + 0.5f - 0.5f * float(size));
      // The edge fades over one pixel. At size 192, r is 95, so cover is full up to 94.5 from the
      // middle and gone at 95.5.
      const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      std::uint8_t* p = out.At(x, y);
      p[0] = std::uint8_t(std::clamp(sum.r * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
      p[1] = std::uint8_t(std::clamp(sum.g * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
      p[2] = std::uint8_t(std::clamp(sum.b * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
      p[3] = std::uint8_t(cover * 255.0f + 0.5f);
    }
  auto tex = std::make_shared<Texture2D>(std::move(out));
  tex->name = "Portrait_H" + std::to_string(head) + "_S" + std::to_string(skin) + "_R" + std::to_string(hair);
  return tex;
}

}  // namespace

std::shared_ptr<Texture2D> CharacterPortrait(int headIndex, int skinIndex, int hairStyle, Color background, int size) {
  if (headIndex < 1 || headIndex > kHeadCount || skinIndex < 1 || skinIndex > kSkinCount || hairStyle < 1 ||
      hairStyle > kHairCount || size < 8 || size > 1024) {
    Log("CharacterPortrait: no portrait of head " + std::to_string(headIndex) + ", skin " + std::to_string(skinIndex) +
        ", hair " + std::to_string(hairStyle) + " at " + std::to_string(size) + " px");
    return nullptr;
  }
  using Key = std::tuple<int, int, int, int, std::uint32_t>;
  static std::map<Key, std::shared_ptr<Texture2D>> cache;
  static std::mutex mutex;
  // Packs the backdrop into the key as bytes: (1, 0.5, 0) becomes 0xFF8000. Its alpha is left out
  // because it has no effect on the finished pixels.
  auto byte = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  const Key key{headIndex, skinIndex, hairStyle, size,
                byte(background.r) << 16 | byte(background.g) << 8 | byte(background.b)};
  // Held while rendering, so two callers asking for the same portrait never draw it twice; the
  // others wait.
  std::lock_guard lock(mutex);
  auto& slot = cache[key];
  if (!slot) slot = Render(headIndex, skinIndex, hairStyle, background, size);
  return slot;
}

}  // namespace content

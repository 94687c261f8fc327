/*
 * Draws simple white shapes in code and hands them out as shared sprites. Each Sprites function
 * limits its sizes, builds a key from them and passes Make a function that tells how much of a
 * pixel the shape covers. Make renders that into the alpha channel on first use and returns the
 * cached sprite afterwards. Most shapes are signed distances shifted by half a pixel, which gives
 * edges a one-pixel smooth ramp.
 */
#include "engine/ui/sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/render/texture.h"

namespace engine {
namespace {

// Renders a white shape from a coverage function of the pixel centre (texture pixels, origin
// bottom-left) into a sprite, and keeps it for the rest of the run.
std::shared_ptr<Sprite> Make(const std::string& key, int w, int h, Vec4 border,
                             const std::function<float(Vec2)>& coverage) {
  // The map is never deleted, so its sprites aren't destroyed during static destruction at exit.
  // The key alone picks the sprite: it must hold each parameter that changes the pixels.
  static auto* cache = new std::map<std::string, std::shared_ptr<Sprite>>();
  auto& slot = (*cache)[key];
  if (slot) return slot;
  Image img(w, h, 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Coverage functions may return values outside 0..1; the clamp here cuts them.
      const float a = std::clamp(coverage(Vec2(float(x) + 0.5f, float(y) + 0.5f)), 0.0f, 1.0f);
      std::uint8_t* p = img.At(x, y);
      // Colour stays white even where alpha is 0, so filtering at the edges doesn't mix in a dark
      // fringe.
      p[0] = p[1] = p[2] = 255;
      p[3] = std::uint8_t(std::lround(a * 255.0f));
    }
  auto tex = std::make_shared<Texture2D>(std::move(img));
  tex->name = key;
  // Keeps filtering at an edge from picking up pixels of the opposite side.
  tex->SetWrapMode(TextureWrapMode::Clamp);
  slot = Sprite::Create(tex, {}, {0.5f, 0.5f}, 100.0f, border);
  slot->name = key;
  return slot;
}

// Signed distance to a rounded box centred at c with half size b and corner radius r.
float RoundedBoxDistance(Vec2 p, Vec2 c, Vec2 b, float r) {
  // Measures to the box shrunk by r, then takes r off again, which rounds the corners. The result
  // is negative inside and 0 on the outline.
  const Vec2 q = glm::abs(p - c) - b + Vec2(r);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  // Limiting t to the segment gives strokes round ends; the 1e-6 avoids dividing by zero when a
  // and b coincide.
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

}  // namespace

std::shared_ptr<Sprite> Sprites::White() {
  return Make("ui/white", 4, 4, Vec4(0.0f), [](Vec2) { return 1.0f; });
}

std::shared_ptr<Sprite> Sprites::RoundedRect(int radius) {
  // Limited before the key is built, so 300 and 256 share one sprite.
  radius = std::clamp(radius, 0, 256);
  // Two pixels of straight middle between the corners stretch to any size.
  const int size = 2 * radius + 2;
  const float r = float(radius);
  const Vec2 c(float(size) * 0.5f);
  // Radius 8 makes an 18-pixel sprite with 8-pixel borders, so slicing leaves the corners
  // unstretched.
  return Make("ui/rounded/" + std::to_string(radius), size, size, Vec4(float(radius)),
              [=](Vec2 p) { return 0.5f - RoundedBoxDistance(p, c, c, r); });
}

std::shared_ptr<Sprite> Sprites::RoundedOutline(int radius, int thickness) {
  radius = std::clamp(radius, 0, 256);
  thickness = std::clamp(thickness, 1, std::max(1, radius));
  // The larger of the two matters at radius 0, where thickness is 1: the sprite is 4 pixels with a
  // 1-pixel border.
  const int size = 2 * std::max(radius, thickness) + 2;
  const float r = float(radius);
  const float t = float(thickness);
  const Vec2 c(float(size) * 0.5f);
  return Make("ui/outline/" + std::to_string(radius) + "/" + std::to_string(thickness), size, size,
              Vec4(float(std::max(radius, thickness))), [=](Vec2 p) {
                const float d = RoundedBoxDistance(p, c, c, r);
                // The first term fades the outer edge, the second the inner one at depth t. With t
                // 2, d -1 gives 1.5, solid after the clamp, and d -2.5 gives 0.
                return std::min(0.5f - d, d + t + 0.5f);
              });
}

std::shared_ptr<Sprite> Sprites::Circle(int diameter) {
  diameter = std::clamp(diameter, 2, 1024);
  const float radius = float(diameter) * 0.5f;
  return Make("ui/circle/" + std::to_string(diameter), diameter, diameter, Vec4(0.0f),
              [=](Vec2 p) { return radius - glm::length(p - Vec2(radius)) + 0.5f; });
}

std::shared_ptr<Sprite> Sprites::Ring(int diameter, int thickness) {
  diameter = std::clamp(diameter, 2, 1024);
  // At most half the diameter, so the inner radius can't drop below 0.
  thickness = std::clamp(thickness, 1, diameter / 2);
  const float radius = float(diameter) * 0.5f;
  const float inner = radius - float(thickness);
  return Make("ui/ring/" + std::to_string(diameter) + "/" + std::to_string(thickness), diameter,
              diameter, Vec4(0.0f), [=](Vec2 p) {
                const float d = glm::length(p - Vec2(radius));
                // For diameter 32 and thickness 4 the band runs from 12 to 16: distance 14 is
                // solid, and both edges are at 0.5.
                return std::min(radius - d, d - inner) + 0.5f;
              });
}

std::shared_ptr<Sprite> Sprites::SoftGradient(int height) {
  height = std::clamp(height, 2, 1024);
  return Make("ui/gradient/" + std::to_string(height), 4, height, Vec4(0.0f), [=](Vec2 p) {
    const float t = p.y / float(height);
    // Opaque at the bottom and clear at the top, flattening out at both ends; a quarter of the way
    // up, alpha is about 0.84.
    return 1.0f - t * t * (3.0f - 2.0f * t);
  });
}

std::shared_ptr<Sprite> Sprites::SoftCircle(int diameter) {
  diameter = std::clamp(diameter, 2, 1024);
  const float radius = float(diameter) * 0.5f;
  return Make("ui/softcircle/" + std::to_string(diameter), diameter, diameter, Vec4(0.0f),
              [=](Vec2 p) {
                // 1 at the centre and 0 from the radius outwards, so the corners of the square
                // stay clear.
                const float t = std::clamp(1.0f - glm::length(p - Vec2(radius)) / radius, 0.0f, 1.0f);
                return t * t * (3.0f - 2.0f * t);
              });
}

std::shared_ptr<Sprite> Sprites::CheckMark(int size) {
  size = std::clamp(size, 8, 1024);
  const float s = float(size);
  // Fractions of the size with y upwards: a short stroke down from a to b, then a long one up to
  // c.
  const Vec2 a(0.18f * s, 0.52f * s), b(0.40f * s, 0.28f * s), c(0.82f * s, 0.74f * s);
  const float halfWidth = 0.075f * s;
  return Make("ui/check/" + std::to_string(size), size, size, Vec4(0.0f), [=](Vec2 p) {
    // Taking the nearer stroke joins the two without a seam or a denser spot where they meet.
    const float d = std::min(SegmentDistance(p, a, b), SegmentDistance(p, b, c));
    return halfWidth - d + 0.5f;
  });
}

std::shared_ptr<Sprite> Sprites::Cross(int size) {
  size = std::clamp(size, 8, 1024);
  const float s = float(size);
  const Vec2 a(0.24f * s, 0.24f * s), b(0.76f * s, 0.76f * s), c(0.24f * s, 0.76f * s), d(0.76f * s, 0.24f * s);
  // Half the stroke: at size 32 it is 2.4, so each diagonal is 4.8 pixels wide.
  const float halfWidth = 0.075f * s;
  return Make("ui/cross/" + std::to_string(size), size, size, Vec4(0.0f), [=](Vec2 p) {
    const float dist = std::min(SegmentDistance(p, a, b), SegmentDistance(p, c, d));
    return halfWidth - dist + 0.5f;
  });
}

}  // namespace engine

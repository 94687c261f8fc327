#pragma once

// A float RGBA drawing surface for procedural textures: antialiased shapes from signed distance
// functions, composited "over" what is there. Pixel coordinates, origin bottom-left (row 0 is
// the bottom row, as in engine::Image); pixel (x, y) covers [x, x+1) x [y, y+1).

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

namespace content {

using engine::Color;
using engine::Vec2;

class Canvas {
 public:
  Canvas(int width, int height, Color fill = Color::clear());

  int width() const { return width_; }
  int height() const { return height_; }
  // Tiling canvases draw shapes that cross an edge on the opposite edge too.
  void SetWrap(bool wrap) { wrap_ = wrap; }

  Color Get(int x, int y) const;
  void Set(int x, int y, const Color& c);
  // Composites c over the pixel with coverage 0..1.
  void Blend(int x, int y, const Color& c, float coverage = 1.0f);

  // Fills where sdf(p) < 0 within the box (pixels), antialiased over about a pixel.
  void FillSdf(Vec2 boxMin, Vec2 boxMax, const std::function<float(Vec2)>& sdf, const Color& c);
  void FillCircle(Vec2 center, float radius, const Color& c);
  // An ellipse turned by `angle` radians.
  void FillEllipse(Vec2 center, Vec2 radii, float angle, const Color& c);
  void FillRect(Vec2 min, Vec2 max, const Color& c);
  // A rectangle with corners rounded by `radius` pixels.
  void FillRoundedRect(Vec2 min, Vec2 max, float radius, const Color& c);
  void FillPolygon(std::span<const Vec2> points, const Color& c);
  void Line(Vec2 a, Vec2 b, float width, const Color& c);
  void Polyline(std::span<const Vec2> points, float width, const Color& c, bool closed = false);
  // A ring: the outline of a circle.
  void Ring(Vec2 center, float radius, float width, const Color& c);
  // A quadratic curve a -> b with control point k.
  void Curve(Vec2 a, Vec2 k, Vec2 b, float width, const Color& c, int steps = 16);

  // Per-pixel edit: fn(x, y, current) returns the new colour.
  void Apply(const std::function<Color(int, int, const Color&)>& fn);

  engine::Image ToImage() const;
  std::shared_ptr<engine::Texture2D> ToTexture(
      engine::TextureWrapMode wrap = engine::TextureWrapMode::Repeat) const;
  // A UI sprite of the whole canvas (clamped at its edges), named for diagnostics.
  std::shared_ptr<engine::Sprite> ToSprite(const std::string& name = "") const;

 private:
  int width_, height_;
  bool wrap_ = false;
  std::vector<Color> pixels_;
};

// Signed distances (negative inside).
float SdSegment(Vec2 p, Vec2 a, Vec2 b);
float SdPolygon(Vec2 p, std::span<const Vec2> points);
float SdRoundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius);

// Deterministic hash of integer coordinates to 0..1.
float Hash01(int x, int y, int seed);
// Value noise with period `period` cells in both directions (tiles seamlessly), 0..1.
float PeriodicNoise(float x, float y, int period, int seed);
// The same with separate periods across and up (for streaks).
float PeriodicNoise(float x, float y, int periodX, int periodY, int seed);
// Sum of octaves of PeriodicNoise, each doubling the period; 0..1.
float PeriodicFbm(float x, float y, int period, int octaves, int seed);

}  // namespace content

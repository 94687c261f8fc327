/*
 * Rasterises antialiased shapes into a float RGBA pixel array and converts the result to an image,
 * texture or sprite. The shape methods supply a bounding box and a signed distance function;
 * FillSdf samples it at pixel centres and passes the coverage to Blend, which composites into the
 * shared array. Width and height must be positive before drawing on a wrapping canvas, because
 * Blend takes remainders by them. The free noise functions hold no state, so equal inputs give
 * equal values.
 */
#include "content/art/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

Canvas::Canvas(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), fill) {}

Color Canvas::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void Canvas::Set(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[size_t(y) * size_t(width_) + size_t(x)] = c;
}

void Canvas::Blend(int x, int y, const Color& c, float coverage) {
  if (wrap_) {
    // The second remainder is for negative coordinates, which % leaves negative: with a width of
    // 64, x = -1 goes to -1, then 63, and stays 63.
    x = ((x % width_) + width_) % width_;
    y = ((y % height_) + height_) % height_;
  }
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Color& d = pixels_[size_t(y) * size_t(width_) + size_t(x)];
  const float a = engine::Mathf::Clamp01(c.a * coverage);
  if (a <= 0.0f) return;
  // Colours are stored unpremultiplied, so the mix divides by the new alpha. Red 1 at alpha 0.5
  // over opaque black gives outA = 1 and red 0.5; over a clear pixel the old colour has no weight
  // and c's own colour is kept.
  const float outA = a + d.a * (1.0f - a);
  if (outA <= 1e-6f) return;
  auto mix = [&](float src, float dst) { return (src * a + dst * d.a * (1.0f - a)) / outA; };
  d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA};
}

void Canvas::FillSdf(Vec2 boxMin, Vec2 boxMax, const std::function<float(Vec2)>& sdf,
                     const Color& c) {
  // The extra pixel on each side leaves room for the soft edge. A wrapping canvas does not clip
  // this range, so a box larger than the canvas visits some pixels more than once and blends them
  // again.
  const int x0 = int(std::floor(boxMin.x - 1)), x1 = int(std::ceil(boxMax.x + 1));
  const int y0 = int(std::floor(boxMin.y - 1)), y1 = int(std::ceil(boxMax.y + 1));
  for (int y = y0; y <= y1; ++y) {
    if (!wrap_ && (y < 0 || y >= height_)) continue;
    for (int x = x0; x <= x1; ++x) {
      if (!wrap_ && (x < 0 || x >= width_)) continue;
      const float d = sdf({float(x) + 0.5f, float(y) + 0.5f});
      // Coverage falls linearly across the edge: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5
      // gives 0.
      const float cover = engine::Mathf::Clamp01(0.5f - d);
      if (cover > 0.0f) Blend(x, y, c, cover);
    }
  }
}

void Canvas::FillCircle(Vec2 center, float radius, const Color& c) {
  FillSdf(
      center - Vec2(radius), center + Vec2(radius),
      [=](Vec2 p) { return glm::length(p - center) - radius; }, c);
}

void Canvas::FillEllipse(Vec2 center, Vec2 radii, float angle, const Color& c) {
  const float cs = std::cos(angle), sn = std::sin(angle);
  // A square of the larger radius contains the ellipse at every angle.
  const float r = std::max(radii.x, radii.y);
  const float minR = std::max(std::min(radii.x, radii.y), 1e-3f);
  FillSdf(
      center - Vec2(r), center + Vec2(r),
      [=](Vec2 p) {
        const Vec2 d = p - center;
        // Turns the offset back by `angle`, into the ellipse's own axes.
        const Vec2 q(d.x * cs + d.y * sn, -d.x * sn + d.y * cs);
        // Scaled-circle distance: exact on the axes, close enough in between for art.
        const float k = glm::length(Vec2(q.x / radii.x, q.y / radii.y));
        // Scaling by the smaller radius turns the ratio into pixels: with radii (10, 5), q = (0,
        // 6) gives k = 1.2 and a distance of 1.
        return (k - 1.0f) * minR;
      },
      c);
}

void Canvas::FillRoundedRect(Vec2 min, Vec2 max, float radius, const Color& c) {
  const Vec2 centre = (max + min) * 0.5f, half = (max - min) * 0.5f;
  // One pixel of margin so the antialiased edge is not cut off by the box.
  FillSdf(min - Vec2(1.0f), max + Vec2(1.0f), [=](Vec2 p) { return SdRoundedBox(p, centre, half, radius); }, c);
}

void Canvas::FillRect(Vec2 min, Vec2 max, const Color& c) {
  FillSdf(
      min, max,
      [=](Vec2 p) {
        const Vec2 h = (max - min) * 0.5f, m = (max + min) * 0.5f;
        // q is how far p lies beyond the sides. Outside, its positive parts give the distance to
        // the side or corner; inside, both are negative and the larger one is the nearest side.
        const Vec2 q = glm::abs(p - m) - h;
        return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
      },
      c);
}

void Canvas::FillPolygon(std::span<const Vec2> points, const Color& c) {
  if (points.size() < 3) return;
  Vec2 lo(1e9f), hi(-1e9f);
  for (const Vec2& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
  std::vector<Vec2> pts(points.begin(), points.end());
  FillSdf(
      lo, hi, [pts](Vec2 p) { return SdPolygon(p, pts); }, c);
}

void Canvas::Line(Vec2 a, Vec2 b, float width, const Color& c) {
  // Subtracting r from the segment distance rounds the ends, so the stroke reaches r beyond a and
  // b.
  const float r = width * 0.5f;
  FillSdf(
      glm::min(a, b) - Vec2(r), glm::max(a, b) + Vec2(r),
      [=](Vec2 p) { return SdSegment(p, a, b) - r; }, c);
}

void Canvas::Polyline(std::span<const Vec2> points, float width, const Color& c, bool closed) {
  if (points.size() < 2) return;
  // One shape for the whole line, so joints are not blended twice.
  std::vector<Vec2> pts(points.begin(), points.end());
  // Repeating the first point makes the closing segment an ordinary one for the loop below.
  if (closed) pts.push_back(points.front());
  Vec2 lo(1e9f), hi(-1e9f);
  for (const Vec2& p : pts) lo = glm::min(lo, p), hi = glm::max(hi, p);
  const float r = width * 0.5f;
  FillSdf(
      lo - Vec2(r), hi + Vec2(r),
      [pts, r](Vec2 p) {
        float d = 1e9f;
        for (size_t i = 0; i + 1 < pts.size(); ++i)
          d = std::min(d, SdSegment(p, pts[i], pts[i + 1]));
        return d - r;
      },
      c);
}

void Canvas::Ring(Vec2 center, float radius, float width, const Color& c) {
  const float r = radius + width;
  FillSdf(
      center - Vec2(r), center + Vec2(r),
      [=](Vec2 p) { return std::fabs(glm::length(p - center) - radius) - width * 0.5f; }, c);
}

void Canvas::Curve(Vec2 a, Vec2 k, Vec2 b, float width, const Color& c, int steps) {
  std::vector<Vec2> pts;
  // Yields steps + 1 points including both ends. With steps below 1 there are fewer than two
  // points, and Polyline draws nothing.
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    pts.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * k + t * t * b);
  }
  Polyline(pts, width, c);
}

void Canvas::Apply(const std::function<Color(int, int, const Color&)>& fn) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Results are written in place, row by row from row 0, so an fn that calls Get on neighbours
      // sees earlier pixels already changed.
      Color& p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
      p = fn(x, y, p);
    }
}

engine::Image Canvas::ToImage() const {
  engine::Image img(width_, height_, 4);
  // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
  auto byte = [](float v) { return std::uint8_t(engine::Mathf::Clamp01(v) * 255.0f + 0.5f); };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Color& c = pixels_[i];
    img.pixels[i * 4 + 0] = byte(c.r);
    img.pixels[i * 4 + 1] = byte(c.g);
    img.pixels[i * 4 + 2] = byte(c.b);
    img.pixels[i * 4 + 3] = byte(c.a);
  }
  return img;
}

std::shared_ptr<engine::Texture2D> Canvas::ToTexture(engine::TextureWrapMode wrap) const {
  auto t = std::make_shared<engine::Texture2D>(ToImage());
  t->SetWrapMode(wrap);
  t->SetFilterMode(engine::FilterMode::Trilinear);
  return t;
}

std::shared_ptr<engine::Sprite> Canvas::ToSprite(const std::string& name) const {
  // Clamping keeps filtering at the border from mixing in the opposite edge.
  auto texture = ToTexture(engine::TextureWrapMode::Clamp);
  texture->name = name;
  auto sprite = engine::Sprite::Create(texture);
  sprite->name = name;
  return sprite;
}

float SdRoundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius) {
  // The box is shrunk by radius here and grown back by the final subtraction, which rounds the
  // corners. The radius should not exceed the smaller half size.
  const Vec2 q = glm::abs(p - centre) - halfSize + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float den = glm::dot(ba, ba);
  // A segment of zero length falls back to the distance from a instead of dividing by zero.
  const float h = den > 0.0f ? engine::Mathf::Clamp01(glm::dot(pa, ba) / den) : 0.0f;
  return glm::length(pa - ba * h);
}

float SdPolygon(Vec2 p, std::span<const Vec2> v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const float den = glm::dot(e, e);
    const Vec2 b = w - e * (den > 0.0f ? engine::Mathf::Clamp01(glm::dot(w, e) / den) : 0.0f);
    d = std::min(d, glm::dot(b, b));
    // Each edge that crosses the row of p on one side of it flips the sign, so an odd count means
    // inside, whichever way the points wind. Pairing >= with < counts a shared vertex once. v must
    // not be empty.
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Hash01(int x, int y, int seed) {
  // Unsigned arithmetic makes overflow and negative coordinates wrap in a defined way.
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u +
                    std::uint32_t(seed) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // A float holds 24 bits exactly, so the result stays below 1.
  return float(h & 0xffffffu) / float(0x1000000);
}

float PeriodicNoise(float x, float y, int period, int seed) {
  return PeriodicNoise(x, y, period, period, seed);
}

float PeriodicNoise(float x, float y, int periodX, int periodY, int seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  const float tx = x - fx, ty = y - fy;
  // Wrapping the lattice corners makes the noise tile: with a period of 4, x = 3.5 blends column 3
  // with column 0. Periods must be positive.
  auto wrap = [](int v, int p) { return ((v % p) + p) % p; };
  auto h = [&](int dx, int dy) {
    return Hash01(wrap(ix + dx, periodX), wrap(iy + dy, periodY), seed);
  };
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float a = h(0, 0) + (h(1, 0) - h(0, 0)) * sx;
  const float b = h(0, 1) + (h(1, 1) - h(0, 1)) * sx;
  return a + (b - a) * sy;
}

float PeriodicFbm(float x, float y, int period, int octaves, int seed) {
  float sum = 0.0f, amp = 0.5f, norm = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * PeriodicNoise(x, y, period, seed + o * 101);
    norm += amp;
    // Position and period double together, so every octave repeats over the same original
    // distance.
    x *= 2.0f;
    y *= 2.0f;
    period *= 2;
    amp *= 0.5f;
  }
  // Dividing by the summed weights restores the 0..1 range; three octaves sum to 0.875. At least
  // one octave is needed, or this is 0 / 0.
  return sum / norm;
}

}  // namespace content

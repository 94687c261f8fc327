/*
 * Holds the CPU-side pixels of textures and records which part of them changed. Pixel writes to a
 * Texture2D land in image_, then MarkDirty widens a single pending rectangle and calls Bump.
 * SetImage and Resize replace the storage, so they also refresh width_, height_ and the
 * process-wide byte count. RenderTexture stores no pixels here: it asks the current RenderSystem
 * for them and falls back to an image filled with its clear colour.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/storage/png_codec.h"

namespace engine {

std::uint64_t Texture::NextId() {
  // Atomic, so textures created on different threads still get distinct ids; counting starts at 1.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

void Texture::SetFilterMode(FilterMode f) {
  if (f == filter_) return;
  filter_ = f;
  Bump();
}

void Texture::SetWrapMode(TextureWrapMode w) {
  if (w == wrap_) return;
  wrap_ = w;
  Bump();
}

// ---------------------------------------------------------------------------------------------
// Texture2D

namespace {
// Unsupported counts become 4, so a request for 2 channels gives RGBA.
int ValidChannels(int c) { return (c == 1 || c == 3 || c == 4) ? c : 4; }

std::uint8_t ToByte(float v) {
  // Clamping first keeps the cast in range: 1.7 gives 255, and 0.5 gives 127.5, which rounds to
  // 128.
  return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

// A single channel is alpha over white. Writing (1, 0, 0, 0.5) to such an image stores 128 and
// reads back as white with alpha of about 0.502.
Color ReadTexel(const Image& img, int x, int y) {
  const std::uint8_t* p = img.At(x, y);
  switch (img.channels) {
    case 1: return {1, 1, 1, p[0] / 255.0f};
    case 3: return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    default: return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
}

void WriteTexel(Image& img, int x, int y, const Color& c) {
  std::uint8_t* p = img.At(x, y);
  switch (img.channels) {
    case 1: p[0] = ToByte(c.a); break;
    case 3:
      p[0] = ToByte(c.r);
      p[1] = ToByte(c.g);
      p[2] = ToByte(c.b);
      break;
    default:
      p[0] = ToByte(c.r);
      p[1] = ToByte(c.g);
      p[2] = ToByte(c.b);
      p[3] = ToByte(c.a);
  }
}

// An image of zero size fails too. The byte count is multiplied as size_t, so large dimensions do
// not overflow int.
bool ImageIsWellFormed(const Image& img) {
  return img.width > 0 && img.height > 0 && (img.channels == 1 || img.channels == 3 || img.channels == 4) &&
         img.pixels.size() == size_t(img.width) * size_t(img.height) * size_t(img.channels);
}

std::atomic<long> liveTextures{0};
std::atomic<long long> liveTextureBytes{0};
}  // namespace

Texture2D::Texture2D(int w, int h, int channels)
    : image_(std::max(w, 0), std::max(h, 0), ValidChannels(channels)) {
  width_ = image_.width;
  height_ = image_.height;
  dirty_ = {0, 0, width_, height_};
  ++liveTextures;
  // No bytes were counted before, so the whole buffer is added.
  Tally(0);
}

Texture2D::~Texture2D() {
  --liveTextures;
  // Matches what was added, because SetImage and Resize report their size changes through Tally.
  liveTextureBytes -= static_cast<long long>(image_.pixels.size());
}

Texture2D::LiveStats Texture2D::liveStats() { return {liveTextures.load(), liveTextureBytes.load()}; }

void Texture2D::Tally(long long oldBytes) {
  // Call after image_ has been replaced, with the size taken before: going from 1000 bytes to 400
  // adds -600.
  liveTextureBytes += static_cast<long long>(image_.pixels.size()) - oldBytes;
}

// Starts as a valid 0x0 texture, which is what remains if SetImage refuses the image.
Texture2D::Texture2D(Image image) : Texture2D(0, 0, 4) { SetImage(std::move(image)); }

std::shared_ptr<Texture2D> Texture2D::FromPng(std::span<const std::uint8_t> data,
                                              const std::string& sourceName) {
  std::string error;
  auto img = DecodePng(data, &error);
  if (!img) {
    Log("Texture from " + sourceName + " not loaded: " + error);
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>(std::move(*img));
  tex->name = sourceName;
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::filesystem::path& path) {
  std::string error;
  auto img = ReadPngFile(path, &error);
  if (!img) {
    Log("Texture " + path.string() + " not loaded: " + error);
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>(std::move(*img));
  // The name drops directory and extension: "props/hat.png" becomes "hat".
  tex->name = path.stem().string();
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::Solid(int w, int h, const Color& c) {
  auto tex = std::make_shared<Texture2D>(w, h, 4);
  tex->Fill(c);
  return tex;
}

// Keeps one bounding box, not a list: pixels (0, 0) and (9, 9) together give a 10x10 area. Callers
// clip first, since nothing here checks against the texture size.
void Texture2D::MarkDirty(const PixelRect& r) {
  if (r.empty()) return;
  if (dirty_.empty()) {
    dirty_ = r;
  } else {
    const int x0 = std::min(dirty_.x, r.x), y0 = std::min(dirty_.y, r.y);
    const int x1 = std::max(dirty_.x + dirty_.width, r.x + r.width);
    const int y1 = std::max(dirty_.y + dirty_.height, r.y + r.height);
    dirty_ = {x0, y0, x1 - x0, y1 - y0};
  }
  Bump();
}

Color Texture2D::GetPixel(int x, int y) const {
  // Outside reads give clear whatever the wrap mode; only GetPixelBilinear wraps.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  return ReadTexel(image_, x, y);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  WriteTexel(image_, x, y, c);
  MarkDirty({x, y, 1, 1});
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (width_ <= 0 || height_ <= 0) return Color::clear();
  auto wrap = [this](int i, int n) {
    switch (wrap_) {
      // The remainder of a negative number is negative in C++, hence the second step: i = -1 with
      // n = 4 gives 3.
      case TextureWrapMode::Repeat: return ((i % n) + n) % n;
      case TextureWrapMode::Mirror: {
        // The pattern repeats every 2n texels: with n = 4, i = 4 gives 3 and i = -1 gives m = 7,
        // then 0.
        int m = ((i % (2 * n)) + 2 * n) % (2 * n);
        return m < n ? m : 2 * n - 1 - m;
      }
      default: return std::clamp(i, 0, n - 1);
    }
  };
  // Texel centres sit at half positions, so with width 4, u = 0.5 gives fx = 1.5, an equal mix of
  // texels 1 and 2.
  const float fx = u * float(width_) - 0.5f, fy = v * float(height_) - 0.5f;
  // Floor rather than truncation keeps tx and ty in 0..1 below zero: fx = -0.5 gives x0 = -1 and
  // tx = 0.5.
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  const float tx = fx - float(x0), ty = fy - float(y0);
  const Color c00 = ReadTexel(image_, wrap(x0, width_), wrap(y0, height_));
  const Color c10 = ReadTexel(image_, wrap(x0 + 1, width_), wrap(y0, height_));
  const Color c01 = ReadTexel(image_, wrap(x0, width_), wrap(y0 + 1, height_));
  const Color c11 = ReadTexel(image_, wrap(x0 + 1, width_), wrap(y0 + 1, height_));
  return Color::Lerp(Color::Lerp(c00, c10, tx), Color::Lerp(c01, c11, tx), ty);
}

// Row by row from y = 0, so texel (x, y) is at y * width + x, the order SetPixels expects.
std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  out.reserve(size_t(width_) * size_t(height_));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.push_back(ReadTexel(image_, x, y));
  return out;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
  if (colors.size() != size_t(width_) * size_t(height_)) {
    Log("Texture '" + name + "': SetPixels with " + std::to_string(colors.size()) +
        " colours for " + std::to_string(width_) + "x" + std::to_string(height_) + "; ignored");
    return;
  }
  SetPixels(0, 0, width_, height_, colors);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight,
                          std::span<const Color> colors) {
  // Must precede the size check, where a negative size would turn into a huge size_t.
  if (blockWidth <= 0 || blockHeight <= 0) return;
  if (colors.size() != size_t(blockWidth) * size_t(blockHeight)) {
    Log("Texture '" + name + "': SetPixels block of " + std::to_string(blockWidth) + "x" +
        std::to_string(blockHeight) + " with " + std::to_string(colors.size()) +
        " colours; ignored");
    return;
  }
  // Only the part inside the texture is written, but colours are still indexed from the unclipped
  // corner: with x = -1, column 0 takes the block's second colour.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + blockWidth, width_), y1 = std::min(y + blockHeight, height_);
  if (x0 >= x1 || y0 >= y1) return;
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px)
      WriteTexel(image_, px, py, colors[size_t(py - y) * size_t(blockWidth) + size_t(px - x)]);
  MarkDirty({x0, y0, x1 - x0, y1 - y0});
}

void Texture2D::SetPixels(int x, int y, const Image& block) {
  if (!ImageIsWellFormed(block)) {
    Log("Texture '" + name + "': malformed image block ignored");
    return;
  }
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + block.width, width_), y1 = std::min(y + block.height, height_);
  if (x0 >= x1 || y0 >= y1) return;
  // Equal channel counts allow whole rows to be copied byte for byte. Otherwise texels convert
  // through Color: RGB gains alpha 1, and a single-channel block turns white in an RGB texture.
  const bool sameLayout = block.channels == image_.channels;
  for (int py = y0; py < y1; ++py) {
    if (sameLayout) {
      std::copy_n(block.At(x0 - x, py - y), size_t(x1 - x0) * size_t(block.channels),
                  image_.At(x0, py));
    } else {
      for (int px = x0; px < x1; ++px) WriteTexel(image_, px, py, ReadTexel(block, px - x, py - y));
    }
  }
  MarkDirty({x0, y0, x1 - x0, y1 - y0});
}

void Texture2D::SetImage(Image image) {
  if (!ImageIsWellFormed(image)) {
    Log("Texture '" + name + "': malformed image (" + std::to_string(image.width) + "x" +
        std::to_string(image.height) + "x" + std::to_string(image.channels) + ", " +
        std::to_string(image.pixels.size()) + " bytes); ignored");
    return;
  }
  const long long oldBytes = static_cast<long long>(image_.pixels.size());
  image_ = std::move(image);
  Tally(oldBytes);
  width_ = image_.width;
  height_ = image_.height;
  // The pending area belongs to the old size; merged with the new one, it could reach beyond a
  // smaller image.
  dirty_ = {};
  MarkDirty({0, 0, width_, height_});
}

void Texture2D::Resize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  const long long oldBytes = static_cast<long long>(image_.pixels.size());
  // The channel count is kept but the old pixels are not carried over, even when the size is
  // unchanged.
  image_ = Image(w, h, image_.channels);
  Tally(oldBytes);
  width_ = w;
  height_ = h;
  dirty_ = {};
  MarkDirty({0, 0, w, h});
  // MarkDirty ignores empty rectangles, so a texture resized to nothing has to signal its change
  // here.
  if (w == 0 || h == 0) Bump();
}

void Texture2D::Fill(const Color& c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) WriteTexel(image_, x, y, c);
  MarkDirty({0, 0, width_, height_});
}

// Writes no pixels, only records that some changed; a rectangle wholly outside has no effect.
void Texture2D::MarkChanged(const PixelRect& rect) {
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.width, width_), y1 = std::min(rect.y + rect.height, height_);
  if (x0 < x1 && y0 < y1) MarkDirty({x0, y0, x1 - x0, y1 - y0});
}

void Texture2D::Apply() {
  if (width_ <= 0 || height_ <= 0) return;
  MarkDirty({0, 0, width_, height_});
}

// ---------------------------------------------------------------------------------------------
// RenderTexture

RenderTexture::RenderTexture(int w, int h, int depthBits) : depthBits_(depthBits) {
  // At least 1x1, unlike Texture2D, which may be empty.
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
}

void RenderTexture::Resize(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  // Compared after clamping, so Resize(0, 0) on a 1x1 target changes nothing.
  if (w == width_ && h == height_) return;
  width_ = w;
  height_ = h;
  Bump();
}

Image RenderTexture::ReadPixels() const {
  if (RenderSystem* rs = RenderSystem::Current()) return rs->ReadPixels(*this);
  // Static, so the message is logged once per process rather than per texture or call.
  static bool warned = false;
  if (!warned) {
    warned = true;
    Log("No renderer: render texture read-backs are blank");
  }
  return BlankImage();
}

// Always RGB, so the clear colour's alpha is dropped and the loop can step by 3 bytes.
Image RenderTexture::BlankImage() const {
  Image img(width_, height_, 3);
  const std::uint8_t r = ToByte(lastClearColor.r), g = ToByte(lastClearColor.g),
                     b = ToByte(lastClearColor.b);
  for (size_t i = 0; i < img.pixels.size(); i += 3) {
    img.pixels[i] = r;
    img.pixels[i + 1] = g;
    img.pixels[i + 2] = b;
  }
  return img;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/gpu_resource.h"
#include "engine/render/image.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// Pixel rectangle in texture coordinates (origin bottom-left).
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// Base of everything a material can sample. Textures are shared through shared_ptr; the render
// backend uploads lazily and re-uploads what changed whenever `version` has moved.
class Texture {
 public:
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  std::string name;

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filter_; }
  TextureWrapMode wrapMode() const { return wrap_; }
  void SetFilterMode(FilterMode f);
  void SetWrapMode(TextureWrapMode w);

  // Bumps on every change (pixels, size, sampling).
  std::uint64_t version() const { return version_; }
  // Unique for the life of the process.
  std::uint64_t id() const { return id_; }
  // Backend cache; not for game code.
  GpuSlot& gpu() const { return gpu_; }

 protected:
  Texture() = default;
  void Bump() { ++version_; }

  int width_ = 0;
  int height_ = 0;
  FilterMode filter_ = FilterMode::Bilinear;
  TextureWrapMode wrap_ = TextureWrapMode::Clamp;

 private:
  std::uint64_t version_ = 1;
  std::uint64_t id_ = NextId();
  mutable GpuSlot gpu_;
  static std::uint64_t NextId();
};

// A texture with its pixels on the CPU (an Image: 1 = alpha only, 3 = RGB or 4 = RGBA channels,
// row 0 at the bottom). Edits reach the GPU at the next draw that uses the texture: only the
// rectangle changed since the last upload is sent, so painting a few pixels stays cheap.
// One-channel textures sample as white with that alpha (glyph atlases).
class Texture2D : public Texture {
 public:
  // A texture of that size filled with transparent black; channels 1, 3 or 4 (others give 4).
  Texture2D(int w, int h, int channels = 4);
  explicit Texture2D(Image image);
  ~Texture2D() override;

  // Every Texture2D alive in the process and the bytes of their pixels (as last set by a
  // constructor, SetImage or Resize), for finding what holds memory.
  struct LiveStats {
    long count = 0;
    long long bytes = 0;
  };
  static LiveStats liveStats();

  // From PNG data or a file; bad data gives null and a log line naming the source.
  static std::shared_ptr<Texture2D> FromPng(std::span<const std::uint8_t> data,
                                            const std::string& sourceName = "png data");
  static std::shared_ptr<Texture2D> LoadPng(const std::filesystem::path& path);
  // A one-colour texture (handy for defaults and tests).
  static std::shared_ptr<Texture2D> Solid(int w, int h, const Color& c);

  int channels() const { return image_.channels; }
  const Image& image() const { return image_; }

  // Coordinates outside the texture read as transparent black / are ignored.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  // Bilinear sample at uv (0..1), wrapping by wrapMode.
  Color GetPixelBilinear(float u, float v) const;
  // Row-major from the bottom row, width*height colours; a wrong count is refused (log line).
  std::vector<Color> GetPixels() const;
  void SetPixels(std::span<const Color> colors);
  // Sub-rectangle update; the block is clipped to the texture.
  void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
  // Copies an image into the texture at (x, y), converting channels; clipped to the texture.
  void SetPixels(int x, int y, const Image& block);
  // Replaces size and pixels.
  void SetImage(Image image);
  void Resize(int w, int h);
  void Fill(const Color& c);

  // In-place pixel access; call Apply() afterwards so the whole texture is uploaded again.
  Image& mutableImage() { return image_; }
  // Marks everything changed (after mutableImage edits); harmless otherwise.
  void Apply();
  // Marks one rectangle changed after mutableImage edits inside it (clipped to the texture), so
  // only that part is uploaded again.
  void MarkChanged(const PixelRect& rect);

  // A texture edited nearly every frame (paint): the backend keeps two GPU copies and writes
  // the one the frame still being drawn does not read, so an edit never waits for the GPU.
  // Costs a second copy of the texture in GPU memory while it is being edited; after a few
  // seconds without edits the backend drops that copy until the next edit.
  bool streaming() const { return streaming_; }
  void SetStreaming(bool on) { streaming_ = on; }

  // The region changed since the backend last uploaded (empty when none); the backend clears
  // it after uploading. Not for game code.
  const PixelRect& dirtyRect() const { return dirty_; }
  void ClearDirty() { dirty_ = {}; }

 private:
  void MarkDirty(const PixelRect& r);

  // Keeps liveStats() in step with a change of the pixels' size.
  void Tally(long long oldBytes);

  Image image_;
  PixelRect dirty_;
  bool streaming_ = false;
};

// A GPU render target (colour + depth) of a fixed size. Cameras draw into it when set as their
// targetTexture; RenderSystem::ReadPixels reads it back. Without a GPU it stays blank.
class RenderTexture : public Texture {
 public:
  RenderTexture(int w, int h, int depthBits = 24);

  int depth() const { return depthBits_; }
  // Changing the size drops the old contents.
  void Resize(int w, int h);

  // Reads the pixels back through the current engine's renderer (RGB, row 0 at the bottom).
  // Without a GPU: an image of the right size filled with the colour the target was last
  // cleared to (black if never), and a log line once.
  Image ReadPixels() const;
  // An RGB image of this size in lastClearColor: the read-back without a GPU.
  Image BlankImage() const;

  // The colour of the last clear; used by the no-GPU read-back. Written by the renderer.
  Color lastClearColor = Color::black();

 private:
  int depthBits_ = 24;
};

}  // namespace engine

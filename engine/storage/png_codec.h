#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace engine {

// Larger images are refused on decode, so a file that declares a huge size cannot make us
// allocate gigabytes.
inline constexpr int kMaxPngSide = 8192;

// Decodes any PNG (every bit depth and colour type, transparency applied) to RGBA8 with row 0 at
// the bottom. Truncated, corrupt or oversized data gives nullopt and a one-line `error`.
std::optional<Image> DecodePng(std::span<const std::uint8_t> data, std::string* error);
// The same with a tighter side limit (at most kMaxPngSide), for readers that know how big their
// pictures can be.
std::optional<Image> DecodePng(std::span<const std::uint8_t> data, int maxSide, std::string* error);

// How hard the encoder works. The defaults give the smallest files; `Fast()` trades a little
// size for several times the speed (one filter, the quickest deflate level).
struct PngEncodeOptions {
  int compressionLevel = 6;  // zlib level 0..9
  bool adaptiveFilter = true;
  static PngEncodeOptions Fast() { return {1, false}; }
};

// Encodes an RGB or RGBA image (row 0 at the bottom) as an 8-bit PNG of the same channels.
// A malformed Image (wrong channel count or pixel buffer size) gives nullopt and an `error`.
std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, std::string* error);
std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, const PngEncodeOptions& options,
                                                   std::string* error);

// Encodes and replaces `path` atomically (see WriteFileAtomic); false with `error` on failure.
bool WritePngFile(const std::filesystem::path& path, const Image& image, std::string* error);

// Reads and decodes `path`; missing and unreadable files give nullopt with `error` naming it.
std::optional<Image> ReadPngFile(const std::filesystem::path& path, std::string* error);

}  // namespace engine

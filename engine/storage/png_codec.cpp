/*
 * Converts between PNG bytes and Image through the spng library, in memory or by file path.
 * Decoding checks the declared size against limits and the input length before it allocates
 * pixels, then expands to RGBA8 and turns the rows bottom first. Encoding checks the Image's
 * shape, then feeds rows to spng from the last to the first and copies out the finished buffer.
 * The file functions wrap these two and add the path to codec messages. Failures come back as
 * false or nullopt, with text if the caller passed an error string.
 */
#include "engine/storage/png_codec.h"

#include <spng.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/storage/file_util.h"

namespace engine {
namespace {

// Ancillary chunks (text, colour profiles) are cached by the decoder and some are compressed; a
// small cap keeps a crafted file from inflating them without bound. Pixel data is not cached.
constexpr size_t kMaxChunkCache = 8u << 20;

// Deflate cannot shrink data by more than about 1032:1, so a stream of N bytes never holds more
// than this many times N of scanlines. Checked before the pixel buffer is allocated.
constexpr std::uint64_t kMaxDeflateRatio = 1100;

// Lets the early returns in decode and encode release the spng context without a cleanup call of
// their own.
struct ContextDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// Returns false so that bool functions can report and leave in one statement; those returning an
// optional ignore the result.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

std::string SpngError(std::string_view what, int code) {
  return std::string(what) + ": " + spng_strerror(code);
}

// Counts samples per pixel as stored in the file, not in the RGBA output, for the scanline
// estimate in DecodePng.
int SourceChannels(std::uint8_t colorType) {
  switch (colorType) {
    case SPNG_COLOR_TYPE_TRUECOLOR:
      return 3;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
      return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
      return 4;
    default:
      return 1;  // grayscale and palette indices; spng rejects unknown types
  }
}

// PNG stores the top row first, Image the bottom row first.
void FlipRows(std::uint8_t* pixels, size_t rowBytes, size_t rows) {
  // Needs at least one row, because rows - 1 is unsigned and would wrap at zero. With 5 rows it
  // swaps 0 with 4 and 1 with 3, and row 2 stays put.
  for (size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels + top * rowBytes, pixels + (top + 1) * rowBytes,
                     pixels + bottom * rowBytes);
}

}  // namespace

std::optional<Image> DecodePng(std::span<const std::uint8_t> data, std::string* error) {
  return DecodePng(data, kMaxPngSide, error);
}

std::optional<Image> DecodePng(std::span<const std::uint8_t> data, int maxSide, std::string* error) {
  // Zero or negative limits become 1, which also keeps the unsigned casts below from turning them
  // into huge values.
  maxSide = std::clamp(maxSide, 1, kMaxPngSide);
  if (data.empty()) {
    Fail(error, "PNG data is empty");
    return std::nullopt;
  }
  Context ctx(spng_ctx_new(0));
  if (!ctx) {
    Fail(error, "PNG decoder could not be created");
    return std::nullopt;
  }
  // Must come before the header is read: spng_get_ihdr then refuses larger sides, so they surface
  // as a header error.
  spng_set_image_limits(ctx.get(), std::uint32_t(maxSide), std::uint32_t(maxSide));
  spng_set_chunk_limits(ctx.get(), 0x7fffffff, kMaxChunkCache);
  int rc = spng_set_png_buffer(ctx.get(), data.data(), data.size());
  if (rc != 0) {
    Fail(error, SpngError("PNG data rejected", rc));
    return std::nullopt;
  }
  spng_ihdr ihdr{};
  rc = spng_get_ihdr(ctx.get(), &ihdr);
  if (rc != 0) {
    Fail(error, SpngError("PNG header is invalid", rc));
    return std::nullopt;
  }
  // Rows are packed to whole bytes and each starts with a filter byte. An 8192x8192 RGBA image at
  // 8 bits gives 32769 bytes a row and 268443648 in all, so fewer than 244039 input bytes are
  // refused. Interlaced files need at least this much, so the estimate does not reject them
  // wrongly.
  const std::uint64_t bitsPerRow =
      std::uint64_t(ihdr.width) * SourceChannels(ihdr.color_type) * ihdr.bit_depth;
  const std::uint64_t scanlineBytes = std::uint64_t(ihdr.height) * (1 + (bitsPerRow + 7) / 8);
  if (scanlineBytes / kMaxDeflateRatio > data.size()) {
    Fail(error, "PNG declares " + std::to_string(ihdr.width) + "x" + std::to_string(ihdr.height) +
                    " pixels but holds only " + std::to_string(data.size()) +
                    " bytes (truncated or corrupt)");
    return std::nullopt;
  }
  size_t size = 0;
  rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
  if (rc != 0) {
    Fail(error, SpngError("PNG size is invalid", rc));
    return std::nullopt;
  }
  Image image;
  image.width = static_cast<int>(ihdr.width);
  image.height = static_cast<int>(ihdr.height);
  image.channels = 4;
  // At the largest size this asks for 256 MiB, so running out of memory is reported like other
  // decode failures instead of escaping as an exception.
  try {
    image.pixels.resize(size);
  } catch (const std::bad_alloc&) {
    Fail(error, "PNG of " + std::to_string(size) + " bytes does not fit in memory");
    return std::nullopt;
  }
  // SPNG_DECODE_TRNS turns a tRNS chunk into alpha; without it, palette or colour-key transparency
  // would come out opaque.
  rc = spng_decode_image(ctx.get(), image.pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  if (rc != 0) {
    Fail(error, SpngError("PNG pixels could not be decoded", rc));
    return std::nullopt;
  }
  FlipRows(image.pixels.data(), size_t(image.width) * 4, size_t(image.height));
  return image;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, std::string* error) {
  return EncodePng(image, PngEncodeOptions{}, error);
}

std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, const PngEncodeOptions& options,
                                                   std::string* error) {
  // Comes before the size arithmetic: a negative side would turn huge as size_t, and a zero height
  // would divide by zero below.
  if (image.width <= 0 || image.height <= 0) {
    Fail(error, "cannot encode an empty image as PNG");
    return std::nullopt;
  }
  if (image.channels != 3 && image.channels != 4) {
    Fail(error, "cannot encode an image of " + std::to_string(image.channels) +
                    " channels as PNG (3 or 4 expected)");
    return std::nullopt;
  }
  const size_t rowBytes = size_t(image.width) * size_t(image.channels);
  // The division runs first so the product cannot wrap and match by accident. Rows carry no
  // padding: a 2x3 RGB image must hold exactly 18 bytes.
  if (rowBytes > SIZE_MAX / size_t(image.height) ||
      image.pixels.size() != rowBytes * size_t(image.height)) {
    Fail(error, "cannot encode image as PNG: " + std::to_string(image.pixels.size()) +
                    " bytes of pixels for " + std::to_string(image.width) + "x" +
                    std::to_string(image.height) + "x" + std::to_string(image.channels));
    return std::nullopt;
  }
  Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) {
    Fail(error, "PNG encoder could not be created");
    return std::nullopt;
  }
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, std::clamp(options.compressionLevel, 0, 9));
  // A fixed filter spares the encoder from trying several on each row.
  if (!options.adaptiveFilter) spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB);
  // Fields left at zero select PNG's standard compression and filter methods and no interlacing.
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(image.width);
  ihdr.height = static_cast<std::uint32_t>(image.height);
  ihdr.bit_depth = 8;
  ihdr.color_type =
      image.channels == 4 ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
  int rc = spng_set_ihdr(ctx.get(), &ihdr);
  // In progressive mode this call just prepares the stream, hence the null pixels; FINALIZE makes
  // the last row also write the end of the file.
  if (rc == 0)
    rc = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                           SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  // Rows go out top first, which is the Image's last row; this flips without a copy.
  for (int y = image.height - 1; rc == 0 && y >= 0; --y)
    rc = spng_encode_row(ctx.get(), image.At(0, y), rowBytes);
  // Success is SPNG_EOI, returned by the last row, not 0. A failed header or setup call skips the
  // loop and is reported here too.
  if (rc != SPNG_EOI) {
    Fail(error, SpngError("PNG could not be encoded", rc));
    return std::nullopt;
  }
  size_t length = 0;
  int bufferError = 0;
  void* buffer = spng_get_png_buffer(ctx.get(), &length, &bufferError);
  if (!buffer) {
    Fail(error, SpngError("PNG could not be encoded", bufferError));
    return std::nullopt;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  std::vector<std::uint8_t> png(bytes, bytes + length);
  std::free(buffer);  // the buffer is handed over to us, allocated with the default allocator
  return png;
}

bool WritePngFile(const std::filesystem::path& path, const Image& image, std::string* error) {
  std::string encodeError;
  std::optional<std::vector<std::uint8_t>> png = EncodePng(image, &encodeError);
  // Encoding finishes before the path is touched, so an image that cannot be encoded leaves an
  // existing file as it was.
  if (!png) return Fail(error, "cannot write " + path.string() + ": " + encodeError);
  return WriteFileAtomic(path, std::span<const std::uint8_t>(*png), error);
}

std::optional<Image> ReadPngFile(const std::filesystem::path& path, std::string* error) {
  std::optional<std::string> bytes = ReadFile(path, error);
  if (!bytes) return std::nullopt;
  // Kept apart from the caller's string so the path can be put in front; a ReadFile failure has
  // already returned with its own message.
  std::string decodeError;
  std::optional<Image> image = DecodePng(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), &decodeError);
  if (!image) Fail(error, "cannot read picture " + path.string() + ": " + decodeError);
  return image;
}

}  // namespace engine

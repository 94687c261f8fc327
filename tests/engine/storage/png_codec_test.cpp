/*
 * Tests the PNG encoder and decoder against each other and against libspng used directly, so a
 * mistake made the same way in both directions still shows. Image keeps its bottom row first while
 * a PNG stores the top row first, and the decoder is expected to give four 8-bit channels whatever
 * the file holds. Helpers build valid files, then cut them, flip bytes or rewrite the header, and
 * the decoder must return nothing with a message. The last test does the same through files, where
 * errors must name the path.
 */
#include "engine/storage/png_codec.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>

#include "temp_dir.h"

namespace engine {
namespace {

using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

// Computes the checksum PNG stores after each chunk, one bit at a time. Speed does not matter
// here, as it runs over 17 header bytes.
std::uint32_t Crc32(const std::uint8_t* data, size_t size) {
  std::uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(Bytes& bytes, size_t at, std::uint32_t value) {
  // Shifts by 24, 16, 8 and 0, so 64 is stored as 0, 0, 0, 64. The caller must make sure that four
  // bytes exist from that offset.
  for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(value >> (24 - 8 * i));
}

// Rewrites the IHDR fields of a PNG and fixes its checksum, so only the values are wrong.
Bytes WithHeader(Bytes png, std::uint32_t width, std::uint32_t height, int bitDepth = -1) {
  PutBigEndian(png, 16, width);
  PutBigEndian(png, 20, height);
  // The default of -1 leaves the depth as encoded, so a case can change the size alone.
  if (bitDepth >= 0) png[24] = std::uint8_t(bitDepth);
  // Must come after the edits above, because the checksum is taken over the bytes they change.
  PutBigEndian(png, 29, Crc32(png.data() + 12, 17));
  return png;
}

// Values wrap at 256: x = 10, y = 0, c = 0 gives 310, stored as 54. The different steps for x, y
// and channel make swapped rows, columns or channels visible.
Image Pattern(int width, int height, int channels) {
  Image image(width, height, channels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) image.At(x, y)[c] = std::uint8_t(x * 31 + y * 17 + c * 70);
  return image;
}

Bytes MustEncode(const Image& image) {
  std::string error;
  auto png = EncodePng(image, &error);
  // EXPECT and not ASSERT, because GoogleTest's ASSERT macros can only be used in functions
  // returning void. On failure the caller gets empty bytes.
  EXPECT_TRUE(png) << error;
  return png.value_or(Bytes{});
}

// Encodes rows given top first, straight through libspng, as another program would.
Bytes EncodeWithSpng(std::uint32_t width, std::uint32_t height, std::uint8_t colorType,
                     std::uint8_t bitDepth, const Bytes& topFirstRows,
                     const std::function<void(spng_ctx*)>& extra = {}) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{width, height, bitDepth, colorType, 0, 0, 0};
  spng_set_ihdr(ctx, &ihdr);
  // Runs once the header is set and before encoding, since the whole file, palette and
  // transparency included, is written by the one encode call below.
  if (extra) extra(ctx);
  // SPNG_FMT_PNG means that the rows are already in the file's own layout, so no conversion hides
  // what is being tested.
  int rc = spng_encode_image(ctx, topFirstRows.data(), topFirstRows.size(), SPNG_FMT_PNG,
                             SPNG_ENCODE_FINALIZE);
  EXPECT_EQ(rc, 0) << spng_strerror(rc);
  size_t length = 0;
  int error = 0;
  auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &length, &error));
  Bytes png(buffer, buffer + length);
  // libspng hands over ownership of this buffer, which comes from malloc, so it is copied first
  // and then released with free.
  std::free(buffer);
  spng_ctx_free(ctx);
  return png;
}

// libspng takes 16-bit samples in host order.
Bytes HostEndian16(std::initializer_list<std::uint16_t> samples) {
  Bytes bytes(samples.size() * 2);
  std::memcpy(bytes.data(), std::data(samples), bytes.size());
  return bytes;
}

// Decodes straight through libspng to RGB8, top row first.
Bytes DecodeWithSpng(const Bytes& png) {
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, png.data(), png.size());
  size_t size = 0;
  // Asks for the size in the output format, so the buffer fits RGB8 even if the file stores its
  // pixels differently.
  spng_decoded_image_size(ctx, SPNG_FMT_RGB8, &size);
  Bytes pixels(size);
  EXPECT_EQ(spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGB8, 0), 0);
  spng_ctx_free(ctx);
  return pixels;
}

struct RoundTripCase {
  int width, height, channels;
};

class PngRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PngRoundTripTest, DecodesToRgba8WithSamePixels) {
  const auto [width, height, channels] = GetParam();
  const Image original = Pattern(width, height, channels);
  std::string error;
  auto decoded = DecodePng(MustEncode(original), &error);
  // Stops the test here, because the lines below dereference decoded.
  ASSERT_TRUE(decoded) << error;
  ASSERT_EQ(decoded->width, width);
  ASSERT_EQ(decoded->height, height);
  ASSERT_EQ(decoded->channels, 4);
  ASSERT_EQ(decoded->pixels.size(), size_t(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* want = original.At(x, y);
      const std::uint8_t* got = decoded->At(x, y);
      for (int c = 0; c < 3; ++c) ASSERT_EQ(got[c], want[c]) << x << "," << y << " c" << c;
      // A three-channel source has no alpha, so the decoder has to fill in 255, fully opaque.
      ASSERT_EQ(got[3], channels == 4 ? want[3] : 255) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTripTest,
                         ::testing::Values(RoundTripCase{1, 1, 3}, RoundTripCase{1, 1, 4},
                                           RoundTripCase{5, 3, 3}, RoundTripCase{3, 7, 4},
                                           RoundTripCase{64, 48, 3}, RoundTripCase{1, 9, 4}),
                         [](const auto& info) {
                           // Gives names such as 5x3Rgb and 5x3Rgba, so two cases of equal size
                           // and different channel count stay distinct.
                           const auto& p = info.param;
                           return std::to_string(p.width) + "x" + std::to_string(p.height) +
                                  (p.channels == 4 ? "Rgba" : "Rgb");
                         });

TEST(PngCodecTest, ImageBottomRowIsTheLastRowOfTheFile) {
  Image image(2, 3, 3);
  for (int x = 0; x < 2; ++x) {
    image.At(x, 0)[0] = 255;  // bottom row red
    image.At(x, 2)[2] = 255;  // top row blue
  }
  const Bytes rows = DecodeWithSpng(MustEncode(image));
  // Three rows of two RGB pixels are 3 * 2 * 3 = 18 bytes. The file's top row starts at byte 0 and
  // its bottom row at byte 12.
  ASSERT_EQ(rows.size(), 18u);
  EXPECT_EQ((std::array{rows[0], rows[1], rows[2]}), (std::array<std::uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ((std::array{rows[12], rows[13], rows[14]}), (std::array<std::uint8_t, 3>{255, 0, 0}));

  // And the other way: the file's first row lands at the top of the Image.
  const Bytes topGreen{0, 255, 0, 0, 0, 0};  // 1x2 RGB, top row green
  std::string error;
  auto decoded = DecodePng(EncodeWithSpng(1, 2, SPNG_COLOR_TYPE_TRUECOLOR, 8, topGreen), &error);
  ASSERT_TRUE(decoded) << error;
  // The image is two rows high, so y = 1 is its top row and must hold the green written first in
  // the file.
  EXPECT_EQ(decoded->At(0, 1)[1], 255);
  EXPECT_EQ(decoded->At(0, 0)[1], 0);
}

TEST(PngCodecTest, OtherPngFormatsBecomeRgba8) {
  struct Case {
    const char* name;
    Bytes png;
    std::array<std::uint8_t, 8> expected;  // two pixels, RGBA each
  };
  auto palette = [](spng_ctx* ctx) {
    spng_plte plte{};
    plte.n_entries = 2;
    plte.entries[0] = {10, 20, 30, 0};
    plte.entries[1] = {200, 100, 50, 0};
    spng_set_plte(ctx, &plte);
    spng_trns trns{};
    // Only one of the two palette entries gets an alpha value. PNG treats the rest as opaque,
    // which is why the second pixel is expected to end in 255.
    trns.n_type3_entries = 1;
    trns.type3_alpha[0] = 0;  // entry 0 fully transparent
    spng_set_trns(ctx, &trns);
  };
  // In the 16-bit case the samples shrink to 8 bits: 0xffff becomes 255, 0x8000 becomes 128 and
  // 0x1234 becomes 0x12. Grey values are copied into red, green and blue.
  const Case cases[] = {
      {"gray8",
       EncodeWithSpng(2, 1, SPNG_COLOR_TYPE_GRAYSCALE, 8, {0, 200}),
       {0, 0, 0, 255, 200, 200, 200, 255}},
      {"gray+alpha8",
       EncodeWithSpng(2, 1, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, {7, 128, 9, 255}),
       {7, 7, 7, 128, 9, 9, 9, 255}},
      {"rgb16",
       EncodeWithSpng(2, 1, SPNG_COLOR_TYPE_TRUECOLOR, 16,
                      HostEndian16({0xffff, 0x8000, 0x0000, 0x0000, 0x1234, 0xffff})),
       {255, 128, 0, 255, 0, 0x12, 255, 255}},
      {"palette+trns",
       EncodeWithSpng(2, 1, SPNG_COLOR_TYPE_INDEXED, 8, {0, 1}, palette),
       {10, 20, 30, 0, 200, 100, 50, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto decoded = DecodePng(c.png, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->channels, 4);
    ASSERT_EQ(decoded->pixels.size(), 8u);
    EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), decoded->pixels.begin()))
        << ::testing::PrintToString(decoded->pixels);
  }
}

struct CorruptCase {
  const char* name;
  std::function<Bytes(const Bytes& valid)> make;
  // Text the error message has to contain, for cases that must fail for one particular reason.
  const char* inError = "";
};

class CorruptPngTest : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptPngTest, FailsWithAnErrorAndNoCrash) {
  // Noise does not compress, so the pixel data spans many bytes worth cutting into.
  Image noise(64, 64, 4);
  // A fixed seed makes the noise the same on each run, so a failing cut can be repeated. The
  // unsigned type lets the multiplication wrap, and the shift skips the low bits, which repeat
  // quickly in this kind of generator.
  unsigned state = 99;
  for (auto& p : noise.pixels) p = std::uint8_t((state = state * 1103515245u + 12345u) >> 16);
  const Bytes valid = MustEncode(noise);
  // Makes sure that the cuts and the flipped byte below land inside real pixel data.
  ASSERT_GT(valid.size(), 10'000u);

  std::string error;
  EXPECT_EQ(DecodePng(GetParam().make(valid), &error), std::nullopt);
  EXPECT_FALSE(error.empty());
  EXPECT_NE(error.find(GetParam().inError), std::string::npos) << error;
}

Bytes Prefix(const Bytes& bytes, size_t size) {
  // The size must not be larger than the input, or the range would run past its end.
  return Bytes(bytes.begin(), bytes.begin() + size);
}

// The cuts stop after the 8-byte signature, inside the header chunk at byte 20, and within the
// pixel data. Cases using WithHeader carry a correct checksum, so the values themselves must be
// refused: 8000x8000 in RGBA would need 256,000,000 bytes, far more than this small file can
// supply.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptPngTest,
    ::testing::Values(
        CorruptCase{"Empty", [](const Bytes&) { return Bytes{}; }, "empty"},
        CorruptCase{"Garbage",
                    [](const Bytes&) {
                      Bytes bytes(300);
                      for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 37);
                      return bytes;
                    }},
        CorruptCase{"SignatureOnly", [](const Bytes& v) { return Prefix(v, 8); }},
        CorruptCase{"CutInHeader", [](const Bytes& v) { return Prefix(v, 20); }},
        CorruptCase{"CutInPixelData", [](const Bytes& v) { return Prefix(v, v.size() / 2); }},
        CorruptCase{"CutJustBeforeLastPixels",
                    [](const Bytes& v) { return Prefix(v, v.size() - 40); }},
        CorruptCase{"HeaderChecksumWrong",
                    [](const Bytes& v) {
                      Bytes bytes = v;
                      bytes[19] ^= 1;  // width changed, checksum not
                      return bytes;
                    }},
        CorruptCase{"PixelDataByteFlipped",
                    [](const Bytes& v) {
                      Bytes bytes = v;
                      bytes[bytes.size() / 2] ^= 0x5a;
                      return bytes;
                    }},
        CorruptCase{"HugeDeclaredSize",
                    [](const Bytes& v) { return WithHeader(v, 100'000, 100'000); }},
        CorruptCase{"LargeDeclaredSizeInTinyFile",
                    [](const Bytes& v) { return WithHeader(v, 8000, 8000); }, "holds only"},
        CorruptCase{"ZeroWidth", [](const Bytes& v) { return WithHeader(v, 0, 64); }},
        CorruptCase{"InvalidBitDepth", [](const Bytes& v) { return WithHeader(v, 64, 64, 3); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngCodecTest, MalformedImagesAreNotEncoded) {
  Image twoChannels(2, 2, 2);
  Image shortBuffer(4, 4, 4);
  // A 4x4 picture with four channels needs 64 bytes, so the encoder would read past the buffer if
  // it trusted the stated size.
  shortBuffer.pixels.resize(10);
  Image empty;
  Image zeroHeight(3, 0, 3);
  for (const Image* image : {&twoChannels, &shortBuffer, &empty, &zeroHeight}) {
    std::string error;
    EXPECT_EQ(EncodePng(*image, &error), std::nullopt);
    EXPECT_FALSE(error.empty());
  }
}

TEST(PngCodecTest, FilesRoundTripAndReportTheirPath) {
  TempDir dir;
  const auto picture = dir / "Hemloft_L0.png";
  std::string error;
  ASSERT_TRUE(WritePngFile(picture, Pattern(4, 2, 3), &error)) << error;
  auto back = ReadPngFile(picture, &error);
  ASSERT_TRUE(back) << error;
  // The expected value is 3 * 31 + 1 * 17 = 110.
  EXPECT_EQ(back->At(3, 1)[0], Pattern(4, 2, 3).At(3, 1)[0]);

  // The temporary stream closes at the end of this statement, so the text is in the file before it
  // is read. L1 is thus a file that is no PNG, and L2 is never created.
  std::ofstream(dir / "Hemloft_L1.png") << "not a picture";
  for (const auto& path : {dir / "Hemloft_L1.png", dir / "Hemloft_L2.png"}) {
    EXPECT_EQ(ReadPngFile(path, &error), std::nullopt);
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  }

  // A malformed image must not replace the picture already there.
  EXPECT_FALSE(WritePngFile(picture, Image(2, 2, 2), &error));
  EXPECT_NE(error.find(picture.string()), std::string::npos) << error;
  // Still readable after the refused write, so the bad image did not damage the earlier file.
  EXPECT_TRUE(ReadPngFile(picture, &error));
}

}  // namespace
}  // namespace engine

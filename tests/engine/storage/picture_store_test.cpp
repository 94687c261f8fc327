/*
 * Tests saving, loading and shrinking pictures, both through the queued calls and the immediate
 * ones. Queued work is finished by Flush(), but its callbacks run only in Poll(), so the tests
 * call them in that order. The failure tests first save a good picture, then cut a write short by
 * a size limit or a killed process, and check that a whole picture remains. The bad-file cases
 * damage a valid PNG and expect an error and an unchanged file.
 */
#include "engine/storage/picture_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/storage/file_util.h"
#include "file_size_limit.h"
#include "temp_dir.h"

namespace engine {
namespace {

using testing::ScopedFileSizeLimit;
using testing::TempDir;

// A picture with a gradient and a mark, so a wrong row order or channel shows.
Image Picture(int w, int h, std::uint8_t tint) {
  Image img(w, h, 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.At(x, y);
      // Spreads x over 0 to 255: with w = 64 the last column gives 63 * 255 / 63 = 255. The max
      // keeps a picture one pixel wide from dividing by zero.
      p[0] = std::uint8_t(x * 255 / std::max(1, w - 1));
      p[1] = std::uint8_t(y * 255 / std::max(1, h - 1));
      p[2] = tint;
    }
  return img;
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A file that cannot be opened gives an empty vector, not an error.
  return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t Crc32(const std::uint8_t* data, size_t size) {
  std::uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the constant is
    // mixed in only for a set bit, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Write(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(PictureStore, SavesA24BitRgbPngThatLoadsBackTheSame) {
  TempDir dir;
  PictureStore store(2);
  const Image picture = Picture(64, 48, 90);
  bool called = false;
  PictureStore::SaveResult result;
  store.Save(dir / "Hemloft_L0.png", picture, [&](const PictureStore::SaveResult& r) {
    called = true;
    result = r;
  });
  store.Flush();
  EXPECT_FALSE(called) << "results wait for Poll, on the game's thread";
  EXPECT_EQ(store.Poll(), 1);
  ASSERT_TRUE(called);
  EXPECT_TRUE(result.ok) << result.error;

  const auto bytes = FileBytes(dir / "Hemloft_L0.png");
  // Guards the two reads below. The signature, chunk length, chunk type, width and height take 8 +
  // 4 + 4 + 4 + 4 = 24 bytes, so bit depth is byte 24 and colour type byte 25.
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[24], 8) << "bit depth";
  EXPECT_EQ(bytes[25], 2) << "colour type: RGB without alpha";

  PictureStore::LoadResult loaded = PictureStore::LoadNow(dir / "Hemloft_L0.png", {});
  ASSERT_TRUE(loaded.image) << loaded.error;
  EXPECT_EQ(loaded.image->channels, 3);
  EXPECT_EQ(loaded.image->pixels, picture.pixels);
}

TEST(PictureStore, ALoadAfterASaveOfTheSameFileSeesTheNewPicture) {
  TempDir dir;
  PictureStore store(4);
  store.Save(dir / "p.png", Picture(32, 32, 10), nullptr);
  store.Save(dir / "p.png", Picture(32, 32, 200), nullptr);
  // Stays -1 if the callback never runs or brings no image, which keeps those failures apart from
  // reading the first picture's 10.
  int blue = -1;
  store.Load(dir / "p.png", {}, [&](PictureStore::LoadResult& r) {
    if (r.image) blue = r.image->At(0, 0)[2];
  });
  store.Flush();
  store.Poll();
  EXPECT_EQ(blue, 200);
}

TEST(PictureStore, AFailedWriteReportsWhyAndKeepsTheOldPicture) {
  TempDir dir;
  ASSERT_TRUE(PictureStore::SaveNow(dir / "p.png", Picture(16, 16, 1)).ok);
  const auto before = FileBytes(dir / "p.png");
  PictureStore::SaveResult result;
  {
    ScopedFileSizeLimit full(64);  // a full disk
    result = PictureStore::SaveNow(dir / "p.png", Picture(256, 256, 77));
  }
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(FileBytes(dir / "p.png"), before);
  // The failed save must also remove its temporary file, or each failure would leave one behind.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_FALSE(IsAtomicWriteTempName(e.path().filename().string())) << e.path();
}

TEST(PictureStore, AKillDuringTheWriteLeavesAWholePicture) {
  TempDir dir;
  const auto path = dir / "p.png";
  ASSERT_TRUE(PictureStore::SaveNow(path, Picture(400, 400, 5)).ok);
  // Kill writers at different moments; each time the file is the old or the new picture.
  for (int delayUs : {0, 300, 1500, 4000, 9000}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot go on to run the rest of the tests as a
      // second copy of the program.
      for (;;) PictureStore::SaveNow(path, Picture(400, 400, std::uint8_t(delayUs % 250)));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs + 2000));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing is writing when the file is read, and no
    // zombie process is left.
    waitpid(child, &status, 0);
    PictureStore::LoadResult r = PictureStore::LoadNow(path, {});
    ASSERT_TRUE(r.image) << "after a kill " << delayUs << " us in: " << r.error;
    EXPECT_EQ(r.image->width, 400);
  }
}

struct BadFile {
  std::string name;
  // Gets the bytes of a valid PNG by value and returns what is written to bad.png.
  std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> damage;
};

class PictureStoreBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(PictureStoreBadFile, GivesNoPictureAndLeavesTheFileAlone) {
  TempDir dir;
  ASSERT_TRUE(PictureStore::SaveNow(dir / "good.png", Picture(64, 64, 3)).ok);
  const auto bytes = GetParam().damage(FileBytes(dir / "good.png"));
  Write(dir / "bad.png", bytes);
  PictureStore::LoadOptions options;
  // Asks for a thumbnail, so the bad data is also refused when the picture is to be shrunk.
  options.thumbnailSide = 32;
  PictureStore::LoadResult r = PictureStore::LoadNow(dir / "bad.png", options);
  EXPECT_FALSE(r.image);
  EXPECT_NE(r.error.find("bad.png"), std::string::npos) << r.error;
  EXPECT_EQ(FileBytes(dir / "bad.png"), bytes);
}

std::vector<std::uint8_t> WithSize(std::vector<std::uint8_t> png, std::uint32_t w, std::uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    // Writes the most significant byte first, as PNG does: 5000 becomes 0, 0, 19, 136. The input
    // must hold a whole header, at least 33 bytes.
    png[16 + i] = std::uint8_t(w >> (24 - 8 * i));
    png[20 + i] = std::uint8_t(h >> (24 - 8 * i));
  }
  // The checksum covers the chunk type and its data, 4 + 13 = 17 bytes from offset 12. Recomputing
  // it means the sizes are refused for themselves and not for a bad checksum.
  const std::uint32_t crc = Crc32(png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = std::uint8_t(crc >> (24 - 8 * i));
  return png;
}

// The pixel damage starts at byte 50, past the 33 bytes of signature and header, so the header
// stays valid and the fault shows only when the pixel data is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureStoreBadFile,
    ::testing::Values(
        BadFile{"Truncated", [](auto b) { b.resize(b.size() / 2); return b; }},
        BadFile{"Empty", [](auto) { return std::vector<std::uint8_t>{}; }},
        BadFile{"NotAPng", [](auto) { return std::vector<std::uint8_t>(300, 'x'); }},
        BadFile{"DamagedPixels", [](auto b) { for (size_t i = 50; i < b.size() - 20; i += 7) b[i] ^= 0x5a; return b; }},
        BadFile{"HugeHeader", [](auto b) { return WithSize(b, 100000, 100000); }},
        BadFile{"WiderThanAnyPicture", [](auto b) { return WithSize(b, 5000, 64); }}),
    [](const auto& info) { return info.param.name; });

TEST(PictureStore, AMissingFileIsNoPicture) {
  TempDir dir;
  PictureStore::LoadResult r = PictureStore::LoadNow(dir / "none.png", {});
  EXPECT_FALSE(r.image);
}

TEST(PictureStore, ShrinkKeepsTheShapeAndAveragesColours) {
  Image img(400, 200, 4);
  for (size_t i = 0; i < img.pixels.size(); i += 4) {
    img.pixels[i] = 200;
    img.pixels[i + 1] = 100;
    img.pixels[i + 2] = 50;
    img.pixels[i + 3] = 255;
  }
  // The longer side becomes 100, a factor of 4, so 400x200 gives 100x50. One colour throughout
  // means that any correct average equals the input.
  const Image small = PictureStore::Shrink(img, 100);
  EXPECT_EQ(small.width, 100);
  EXPECT_EQ(small.height, 50);
  EXPECT_EQ(small.channels, 3);
  EXPECT_EQ(small.At(10, 10)[0], 200);
  // The last pixel of the last row, where reading past the source's edge would spoil the average.
  EXPECT_EQ(small.At(99, 49)[2], 50);
  EXPECT_EQ(PictureStore::Shrink(img, 1000).width, 400) << "never enlarged";
}

}  // namespace
}  // namespace engine

/*
 * Checks the mip chain against small images whose levels can be worked out by hand. The chain
 * leaves out the source image, so entry 0 is level 1 and a 1x1 image gives an empty chain.
 * Malformed input gives an empty chain too.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/render/mip_chain.h"

using namespace engine;

namespace {

TEST(MipChain, LevelsHalveEachSideDownToOneByOne) {
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> levels;
  };
  // Each side is halved rounding down, but never below 1: 5x3 becomes 2x1, then 1x1.
  const Case cases[] = {
      {4, 4, {{2, 2}, {1, 1}}},
      {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
      {5, 3, {{2, 1}, {1, 1}}},
      {1, 6, {{1, 3}, {1, 1}}},
      {1, 1, {}},
  };
  for (const Case& c : cases) {
    const std::vector<Image> chain = BuildMipChain(Image(c.w, c.h, 4));
    ASSERT_EQ(chain.size(), c.levels.size()) << c.w << "x" << c.h;
    for (size_t k = 0; k < chain.size(); ++k) {
      EXPECT_EQ(chain[k].width, c.levels[k].first) << c.w << "x" << c.h << " level " << k + 1;
      EXPECT_EQ(chain[k].height, c.levels[k].second) << c.w << "x" << c.h << " level " << k + 1;
      EXPECT_EQ(chain[k].channels, 4);
      EXPECT_EQ(MipSize(c.w, int(k + 1)), c.levels[k].first);
    }
  }
}

TEST(MipChain, EachTexelAveragesTheTexelsBelowIt) {
  struct Case {
    const char* what;
    int w, h;
    std::vector<std::uint8_t> values;  // one channel, bottom row first
    std::uint8_t expected;             // the first texel of level 1
  };
  // The first case is 301 / 4 = 75.25, rounded to 75. In the 3x2 case the left block gives 300 / 4
  // = 75; counting the third column would give 750 / 6 = 125.
  const Case cases[] = {
      {"a 2x2 block, rounded", 2, 2, {0, 100, 50, 151}, 75},
      {"an odd last column is left out", 3, 2, {0, 100, 200, 50, 150, 250}, 75},
      {"a one-texel-wide side repeats its column", 1, 2, {0, 200}, 100},
  };
  for (const Case& c : cases) {
    Image img(c.w, c.h, 1);
    img.pixels = c.values;
    const std::vector<Image> chain = BuildMipChain(img);
    ASSERT_FALSE(chain.empty()) << c.what;
    EXPECT_EQ(chain[0].pixels[0], c.expected) << c.what;
  }
  // Every channel is averaged on its own.
  Image rgb(2, 1, 3);
  // Red and green average to 127.5 and round up to 128; blue is (10 + 30) / 2 = 20.
  rgb.pixels = {255, 0, 10, 0, 255, 30};
  EXPECT_EQ(BuildMipChain(rgb)[0].pixels, (std::vector<std::uint8_t>{128, 128, 20}));
}

TEST(MipChain, AnEmptyOrMalformedImageGivesNoLevels) {
  EXPECT_TRUE(BuildMipChain(Image()).empty());
  Image broken(4, 4, 4);
  // A 4x4 image with four channels needs 64 bytes, so 10 do not match its stated size.
  broken.pixels.resize(10);
  EXPECT_TRUE(BuildMipChain(broken).empty());
}

}  // namespace

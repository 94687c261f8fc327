#include "content/art/app_icon.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int Alpha(const engine::Image& img, float fx, float fy) {
  return img.At(int(fx * float(img.width)), int(fy * float(img.height)))[3];
}

// Menus show the icon from 16 px up; at every size it must be a tile on a clear background with
// the garment standing out from the tile.
TEST(AppIconTest, ReadsAtEveryThemeSize) {
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const engine::Image img = content::DrawAppIcon(size);
    ASSERT_EQ(img.width, size);
    ASSERT_EQ(img.height, size);
    ASSERT_EQ(img.channels, 4);
    // Corners outside the rounded tile are see-through; the tile itself is opaque.
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {0.99f, 0.0f}, {0.0f, 0.99f}, {0.99f, 0.99f}})
      EXPECT_EQ(Alpha(img, x, y), 0) << size << " corner " << x << "," << y;
    EXPECT_EQ(Alpha(img, 0.5f, 0.9f), 255) << size;
    EXPECT_EQ(Alpha(img, 0.5f, 0.3f), 255) << size;
    // The cream body against the tile just left of it, below the sleeves.
    const auto* body = img.At(int(0.5f * size), int(0.3f * size));
    const auto* tile = img.At(int(0.15f * size), int(0.3f * size));
    int contrast = 0;
    for (int c = 0; c < 3; ++c) contrast += std::abs(int(body[c]) - int(tile[c]));
    EXPECT_GT(contrast, 120) << size;
  }
}

}  // namespace

/*
 * Exercises pixel edits, change tracking, memory accounting, sampling and PNG conversion on
 * Texture2D, and reading back a RenderTexture with no GPU. Each test builds its own textures and
 * checks them through the public accessors. The live tally is shared by the whole process, so it
 * is compared with a starting snapshot. Bad input is expected to leave a log message, and the
 * tests that check one create their LogCapture before the failing call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/storage/png_codec.h"

using namespace engine;

namespace {

TEST(Texture2D, EditsGrowOneDirtyRectangleAndBumpTheVersion) {
  Texture2D t(16, 8);
  t.ClearDirty();  // as after the first upload
  const auto v0 = t.version();
  t.SetPixel(2, 3, Color::red());
  t.SetPixel(5, 1, Color::blue());
  // The rectangle is x, y, width, height: the edits span columns 2 to 5 and rows 1 to 3, both ends
  // included, hence 4 by 3.
  EXPECT_EQ(t.dirtyRect(), (PixelRect{2, 1, 4, 3}));
  EXPECT_GT(t.version(), v0);
  t.SetPixel(-1, 0, Color::red());  // outside: ignored, no change
  t.SetPixel(16, 0, Color::red());
  EXPECT_EQ(t.dirtyRect(), (PixelRect{2, 1, 4, 3}));
  EXPECT_EQ(t.GetPixel(2, 3), Color::red());
  EXPECT_EQ(t.GetPixel(99, 3), Color::clear());
}

TEST(Texture2D, TheLiveTallyFollowsCreationResizingAndDestruction) {
  // Other textures may already be alive, so only differences from this snapshot are meaningful.
  const Texture2D::LiveStats before = Texture2D::liveStats();
  {
    Texture2D a(16, 8, 4);                 // 512 bytes
    Texture2D b(Image(4, 4, 1));           // 16 bytes
    EXPECT_EQ(Texture2D::liveStats().count, before.count + 2);
    EXPECT_EQ(Texture2D::liveStats().bytes, before.bytes + 528);
    a.Resize(2, 2);                        // 16 bytes
    // The texture takes on the image's channel count as well as its size: 8 * 8 * 3 = 192, and
    // with a's 16 that makes 208.
    b.SetImage(Image(8, 8, 3));            // 192 bytes
    EXPECT_EQ(Texture2D::liveStats().bytes, before.bytes + 208);
    b.SetImage(Image(3, 3, 7));            // malformed: refused, nothing changes
    EXPECT_EQ(Texture2D::liveStats().bytes, before.bytes + 208);
  }
  EXPECT_EQ(Texture2D::liveStats().count, before.count);
  EXPECT_EQ(Texture2D::liveStats().bytes, before.bytes);
}

TEST(Texture2D, BlocksAreClippedToTheTexture) {
  Texture2D t(4, 4);
  t.ClearDirty();
  std::vector<Color> block(9, Color::green());
  t.SetPixels(2, 2, 3, 3, block);  // hangs over the top-right corner
  // The block covers columns and rows 2 to 4 but the texture ends at 3, so only a 2 by 2 corner is
  // written and marked dirty.
  EXPECT_EQ(t.dirtyRect(), (PixelRect{2, 2, 2, 2}));
  EXPECT_EQ(t.GetPixel(3, 3), Color::green());
  EXPECT_EQ(t.GetPixel(1, 1), Color::clear());
  LogCapture logs;
  t.SetPixels(0, 0, 2, 2, block);  // wrong count
  EXPECT_TRUE(logs.Contains("SetPixels block of 2x2 with 9 colours"));
  EXPECT_EQ(t.GetPixel(0, 0), Color::clear());
}

TEST(Texture2D, ImageBlocksConvertChannels) {
  Texture2D rgba(4, 4, 4);
  Image rgb(2, 1, 3);
  rgb.pixels = {255, 0, 0, 0, 0, 255};
  rgba.SetPixels(1, 1, rgb);
  EXPECT_EQ(rgba.GetPixel(1, 1), Color::red());
  EXPECT_EQ(rgba.GetPixel(2, 1), Color::blue());
  // A glyph atlas keeps only alpha and reads back as white.
  Texture2D alpha(2, 2, 1);
  alpha.SetPixel(0, 0, Color(0.2f, 0.3f, 0.4f, 1.0f));
  EXPECT_EQ(alpha.GetPixel(0, 0), Color::white());
  EXPECT_EQ(alpha.channels(), 1);
}

TEST(Texture2D, BilinearSampleBlendsNeighboursAndWraps) {
  Texture2D t(2, 1);
  t.SetPixel(0, 0, Color::black());
  t.SetPixel(1, 0, Color::white());
  // With two texels, u = 0.5 falls midway between their centres at 0.25 and 0.75, so black and
  // white mix equally.
  const Color mid = t.GetPixelBilinear(0.5f, 0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-3f);
  t.SetWrapMode(TextureWrapMode::Repeat);
  // At u = 0 the left texel's centre is half a texel away; wrapping mixes in the right one.
  EXPECT_NEAR(t.GetPixelBilinear(0.0f, 0.5f).r, 0.5f, 1e-3f);
  t.SetWrapMode(TextureWrapMode::Clamp);
  EXPECT_NEAR(t.GetPixelBilinear(0.0f, 0.5f).r, 0.0f, 1e-3f);
}

TEST(Texture2D, MalformedImagesAreRefusedAndTheOldPixelsKept) {
  Texture2D t(2, 2);
  t.Fill(Color::red());
  LogCapture logs;
  Image bad(4, 4, 4);
  // A 4 by 4 image with 4 channels needs 64 bytes; with 10, the buffer no longer matches the
  // declared size.
  bad.pixels.resize(10);
  t.SetImage(bad);
  EXPECT_TRUE(logs.Contains("malformed image"));
  EXPECT_EQ(t.width(), 2);
  EXPECT_EQ(t.GetPixel(1, 1), Color::red());
}

TEST(Texture2D, PngRoundTripKeepsBottomRowAtZero) {
  Image img(3, 2, 4);
  // Opposite corners get different colours, so a flip on just one side of the round trip would
  // show.
  img.At(0, 0)[0] = 255;  // bottom-left red
  img.At(0, 0)[3] = 255;
  img.At(2, 1)[2] = 255;  // top-right blue
  img.At(2, 1)[3] = 255;
  std::string error;
  auto png = EncodePng(img, &error);
  // Fatal on failure, because png is dereferenced next.
  ASSERT_TRUE(png) << error;
  auto tex = Texture2D::FromPng(*png, "inline");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->GetPixel(0, 0), Color::red());
  EXPECT_EQ(tex->GetPixel(2, 1), Color::blue());
}

TEST(Texture2D, BadPngGivesNullAndNamesTheSource) {
  LogCapture logs;
  const std::uint8_t junk[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(Texture2D::FromPng(junk, "junk.png"), nullptr);
  EXPECT_TRUE(logs.Contains("junk.png"));
  EXPECT_EQ(Texture2D::LoadPng("/nonexistent/dir/tex.png"), nullptr);
  EXPECT_TRUE(logs.Contains("/nonexistent/dir/tex.png"));
}

TEST(RenderTexture, ReadBackWithoutAGpuIsBlankInTheClearColour) {
  LogCapture logs;
  RenderTexture rt(8, 4);
  rt.lastClearColor = Color::FromBytes(10, 20, 30);
  const Image img = rt.ReadPixels();
  EXPECT_EQ(img.width, 8);
  EXPECT_EQ(img.height, 4);
  EXPECT_EQ(img.channels, 3);
  // (7, 3) is the last pixel of the 8 by 4 image, so the fill must reach the far corner.
  EXPECT_EQ(img.At(7, 3)[0], 10);
  EXPECT_EQ(img.At(7, 3)[2], 30);
}

}  // namespace

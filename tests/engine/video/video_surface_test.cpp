/*
 * Plays a two-frame clip held in memory through a video surface under a headless runner. Reads
 * back the texture on the target image to check that its version moves with the shown frame and
 * not with each step.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/render/texture.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/video/video_surface.h"

using namespace engine;

namespace {

// Every fourth byte is alpha and stays opaque, so pixels[0] is the shade itself.
Image Flat(std::uint8_t shade) {
  Image img(4, 2, 4);
  for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = (i % 4 == 3) ? 255 : shade;
  return img;
}

TEST(VideoSurfaceTest, FramesReachTheRawImageOnlyWhenTheyChange) {
  HeadlessRunner runner(0.1f);
  auto& target = GameObject::CreateWith<RectTransform>("Screen").AddComponent<RawImage>();
  auto& surface = GameObject::Create("Video").AddComponent<VideoSurface>();
  surface.targetImage = target;
  surface.player.SetClip(VideoClip::FromFrames({Flat(10), Flat(200)}, 1.0f, "promo"));
  surface.player.Play();
  runner.Step(2);  // prepared, first frame shown
  ASSERT_NE(target.texture, nullptr);
  auto* tex = dynamic_cast<Texture2D*>(target.texture.get());
  ASSERT_NE(tex, nullptr);
  const int first = tex->image().pixels[0];
  const std::uint64_t version = tex->version();
  runner.Step(3);  // still the first frame at one frame a second: nothing uploaded
  EXPECT_EQ(tex->version(), version);
  // Thirteen steps of 0.1 make 1.3 seconds, past the one-second mark where the second frame
  // replaces the first.
  runner.Step(8);
  EXPECT_NE(int(tex->image().pixels[0]), first);
  EXPECT_EQ(target.texture.get(), tex);  // the same texture, updated in place
}

}  // namespace

/*
 * Drives VideoPlayer by passing time to Update by hand and reads back which frame is on show.
 * Marked, Stored and Shown form the round trip: frames carry their own index, a clip is made of
 * them, and the index is read from the player's current image. The usual order is SetClip, then
 * Play or Prepare, then one Update that only prepares, then Updates that move time. The tests also
 * follow the two callbacks and frameVersion, which tells whether the image has changed.
 */
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Frame i is a 2x2 image whose every byte is i, so the frame on show can be read back.
Image Marked(int i) {
  // The index is stored in one byte, so it is unique only up to 255; the longest clip built from
  // these has 200 frames.
  Image image(2, 2, 4);
  std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t(i));
  return image;
}

// The rate is passed on unchecked, so the tests can also build clips with a zero or NaN rate.
VideoClip Stored(int frames, float fps) {
  std::vector<Image> images;
  for (int i = 0; i < frames; ++i) images.push_back(Marked(i));
  return VideoClip::FromFrames(std::move(images), fps, "stored");
}

// -1 stands for no image, which cannot be confused with a frame index.
int Shown(const VideoPlayer& player) {
  return player.currentImage().empty() ? -1 : player.currentImage().pixels[0];
}

TEST(VideoPlayer, PrepareCompletesInTheNextUpdate) {
  VideoPlayer player;
  player.SetClip(Stored(5, 10.0f));
  int completed = 0;
  player.prepareCompleted = [&](VideoPlayer& p) {
    ++completed;
    EXPECT_TRUE(p.isPrepared());
  };
  player.Prepare();
  // Prepare only asks for the work. The image, the prepared state and the callback all come with
  // the next Update.
  EXPECT_FALSE(player.isPrepared());
  EXPECT_TRUE(player.currentImage().empty());
  player.Update(0.016f);
  EXPECT_TRUE(player.isPrepared());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Shown(player), 0);
  EXPECT_EQ(player.frameVersion(), 1u);
  EXPECT_FALSE(player.isPlaying());
  // Preparing again, or more frames, raise nothing more.
  player.Prepare();
  player.Update(0.016f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(player.time(), 0.0);
}

TEST(VideoPlayer, PlayBeforePrepareStartsOnceReady) {
  VideoPlayer player;
  player.SetClip(Stored(5, 10.0f));
  player.Play();
  // The request to play is remembered, so the player counts as playing before it is prepared.
  EXPECT_TRUE(player.isPlaying());
  EXPECT_FALSE(player.isPrepared());
  player.Update(0.1f);  // this frame prepares; time does not move yet
  EXPECT_TRUE(player.isPrepared());
  EXPECT_EQ(player.frame(), 0);
  player.Update(0.1f);
  EXPECT_EQ(player.frame(), 1);
  EXPECT_EQ(Shown(player), 1);
}

// `steps` counts the updates of `dt` seconds made after the one that prepares, and `frame` is the
// index expected at the end.
struct RateCase {
  const char* label;
  float fps;
  float dt;
  int steps;
  int frame;
};

class FrameAdvance : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameAdvance, FrameFollowsTimeAtTheFrameRate) {
  const RateCase& c = GetParam();
  VideoPlayer player;
  player.SetClip(Stored(200, c.fps));
  player.Play();
  player.Update(0.0f);  // prepare
  for (int i = 0; i < c.steps; ++i) player.Update(c.dt);
  EXPECT_NEAR(player.time(), double(c.dt) * c.steps, 1e-4);
  EXPECT_EQ(player.frame(), c.frame);
  EXPECT_EQ(Shown(player), c.frame);
}

// Thirty float steps of 1/30 may add up to slightly less than a second and must still give frame
// 30. The slack has to be small, as 0.016 s at 60 fps is 0.96 of a frame and stays on 0. The rest
// round down: 61 steps give 30.5, so 30, and three steps of 0.25 s at 10 fps give 7.5, so 7. 100
// steps at 24 fps come to exactly 40.
INSTANTIATE_TEST_SUITE_P(
    Rates, FrameAdvance,
    ::testing::Values(RateCase{"FloatStepsLandOnTheFrame", 30.0f, 1.0f / 30.0f, 30, 30},
                      RateCase{"TwoUpdatesPerFrame", 30.0f, 1.0f / 60.0f, 61, 30},
                      RateCase{"FilmRateOnAScreenRate", 24.0f, 1.0f / 60.0f, 100, 40},
                      RateCase{"SlowUpdatesSkipFrames", 10.0f, 0.25f, 3, 7},
                      RateCase{"TinyStepsStayOnFrameZero", 60.0f, 0.001f, 16, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(VideoPlayer, FrameVersionChangesOnlyWithTheImage) {
  VideoPlayer player;
  player.SetClip(Stored(10, 10.0f));
  player.Play();
  player.Update(0.0f);
  const auto prepared = player.frameVersion();
  // At 10 fps a frame lasts 0.1 s. The time goes 0.05, 0.09, 0.11 and then 0.36, so the image
  // changes at the last two updates only.
  player.Update(0.05f);
  player.Update(0.04f);
  EXPECT_EQ(player.frameVersion(), prepared);  // still frame 0
  player.Update(0.02f);
  EXPECT_EQ(player.frameVersion(), prepared + 1);
  player.Update(0.25f);  // skips to frame 3: one change, not two
  EXPECT_EQ(player.frame(), 3);
  EXPECT_EQ(player.frameVersion(), prepared + 2);
}

TEST(VideoPlayer, WithoutLoopingTheEndIsReachedOnceAndPlaybackStops) {
  VideoPlayer player;
  player.SetClip(Stored(4, 10.0f));
  int ends = 0;
  player.loopPointReached = [&](VideoPlayer&) { ++ends; };
  player.Play();
  player.Update(0.0f);
  // Four frames at 10 fps last 0.4 s. These updates reach 0.3, the start of the last frame, and
  // the next one reaches the end.
  for (int i = 0; i < 3; ++i) player.Update(0.1f);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(player.frame(), 3);
  player.Update(0.1f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.frame(), 3);  // holds the last frame
  EXPECT_DOUBLE_EQ(player.time(), 0.4);
  for (int i = 0; i < 10; ++i) player.Update(0.1f);
  EXPECT_EQ(ends, 1);

  // Playing again after the end starts over.
  player.Play();
  // Play itself rewinds, before any Update.
  EXPECT_EQ(player.frame(), 0);
  player.Update(0.1f);
  EXPECT_EQ(player.frame(), 1);
}

TEST(VideoPlayer, LoopingRaisesOncePerPassAndKeepsPlaying) {
  VideoPlayer player;
  player.isLooping = true;
  player.SetClip(Stored(4, 10.0f));
  std::vector<int> framesAtLoop;
  player.loopPointReached = [&](VideoPlayer& p) { framesAtLoop.push_back(p.frame()); };
  player.Play();
  player.Update(0.0f);
  // 1.2 s is three passes of 0.4 s. The callback reads frame 0 each time, so the time has already
  // wrapped when it is raised.
  for (int i = 0; i < 12; ++i) player.Update(0.1f);
  EXPECT_EQ(framesAtLoop, (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(player.isPlaying());
  player.Update(0.25f);
  EXPECT_EQ(player.frame(), 2);
  // One huge step past several ends counts as one pass.
  player.Update(2.0f);
  EXPECT_EQ(framesAtLoop.size(), 4u);
  EXPECT_LT(player.time(), 0.4);
}

TEST(VideoPlayer, StopRewindsAndPauseKeepsTheTime) {
  VideoPlayer player;
  player.SetClip(Stored(10, 10.0f));
  player.Play();
  player.Update(0.0f);
  player.Update(0.35f);
  player.Pause();
  EXPECT_FALSE(player.isPlaying());
  // A paused player ignores this whole second: the frame is still 3, from 0.35 s.
  player.Update(1.0f);
  EXPECT_EQ(player.frame(), 3);
  const auto before = player.frameVersion();

  // Stop shows frame 0 at once, without an Update, and keeps the clip prepared. The version goes
  // up because the image changes from 3 to 0; a second Stop changes nothing.
  player.Stop();
  EXPECT_EQ(player.time(), 0.0);
  EXPECT_EQ(player.frame(), 0);
  EXPECT_EQ(Shown(player), 0);
  EXPECT_EQ(player.frameVersion(), before + 1);
  EXPECT_TRUE(player.isPrepared());
  EXPECT_FALSE(player.isPlaying());
  player.Stop();
  EXPECT_EQ(player.frameVersion(), before + 1);  // already on frame 0

  // No preparing update is needed after Stop, so the first 0.1 s already moves to frame 1.
  player.Play();
  player.Update(0.1f);
  EXPECT_EQ(player.frame(), 1);
}

TEST(VideoPlayer, GeneratedFramesAreDrawnOnlyWhenShown) {
  // Declared before the player, so it outlives the clip whose function writes to it.
  std::vector<int> drawn;
  VideoPlayer player;
  player.SetClip(VideoClip::FromFunction(
      100, 25.0f,
      [&](int i) {
        drawn.push_back(i);
        return Marked(i);
      },
      "generated"));
  EXPECT_DOUBLE_EQ(player.clip().length(), 4.0);
  player.Play();
  player.Update(0.0f);
  player.Update(0.01f);  // same frame
  player.Update(1.0f);   // jumps to frame 25
  // The function ran for frame 0 while preparing and for frame 25 at 1.01 s, since 1.01 * 25 =
  // 25.25. The frames jumped over were never drawn.
  EXPECT_EQ(drawn, (std::vector<int>{0, 25}));
  EXPECT_EQ(Shown(player), 25);
}

TEST(VideoPlayer, BadFramesShowNothingAndLogOnce) {
  LogCapture log;
  VideoPlayer player;
  player.SetClip(VideoClip::FromFunction(
      10, 10.0f,
      [](int) {
        Image broken(4, 4, 4);
        broken.pixels.resize(3);  // claims 4x4 but holds three bytes
        return broken;
      },
      "broken"));
  player.Play();
  player.Update(0.0f);
  // These updates move on through further frames, each as broken as the first, but the log must
  // still hold one line for the clip.
  for (int i = 0; i < 5; ++i) player.Update(0.1f);
  EXPECT_TRUE(player.currentImage().empty());
  int lines = 0;
  for (const auto& line : log.lines()) lines += line.find("'broken'") != std::string::npos;
  EXPECT_EQ(lines, 1);

  // The middle image has seven channels and is refused. It keeps its place as an empty frame, so
  // the count stays 3 and the frames after it keep their indexes.
  std::vector<Image> frames{Marked(0), Image(3, 3, 7), Marked(2)};
  const VideoClip stored = VideoClip::FromFrames(std::move(frames), 10.0f, "stored");
  EXPECT_EQ(stored.frameCount(), 3);
  Image scratch;
  EXPECT_TRUE(stored.FrameAt(1, scratch).empty());
  EXPECT_EQ(stored.FrameAt(99, scratch).pixels[0], 2);  // clamped to the last frame
  EXPECT_TRUE(log.Contains("frame 1 of 'stored'"));
}

TEST(VideoPlayer, UnplayableClipsAreRefusedWithALogLine) {
  struct Case {
    const char* label;
    VideoClip clip;
  };
  const Case cases[] = {
      {"empty", VideoClip()},
      {"zero rate", Stored(3, 0.0f)},
      {"nan rate", Stored(3, std::nanf(""))},
      {"no frames", VideoClip::FromFrames({}, 30.0f, "none")},
      {"no function", VideoClip::FromFunction(10, 30.0f, nullptr, "none")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new capture for each case, so every clip has to produce a log line of its own.
    LogCapture log;
    VideoPlayer player;
    int prepared = 0;
    player.prepareCompleted = [&](VideoPlayer&) { ++prepared; };
    player.SetClip(c.clip);
    player.Play();
    for (int i = 0; i < 3; ++i) player.Update(0.1f);
    EXPECT_FALSE(player.isPrepared());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(prepared, 0);
    EXPECT_TRUE(player.currentImage().empty());
    EXPECT_FALSE(log.lines().empty());
  }
}

TEST(VideoPlayer, CallbacksMayDriveThePlayer) {
  VideoPlayer player;
  player.SetClip(Stored(3, 10.0f));
  // The promotion flow: prepare, then play from the completion callback; at the end swap in
  // another clip from inside the end callback.
  player.prepareCompleted = [](VideoPlayer& p) { p.Play(); };
  player.loopPointReached = [](VideoPlayer& p) {
    p.loopPointReached = nullptr;  // replacing itself while running
    // SetClip stops playback, so Play has to come after it.
    p.SetClip(Stored(6, 10.0f));
    p.Play();
  };
  player.Prepare();
  player.Update(0.0f);
  EXPECT_TRUE(player.isPlaying());
  // Three updates reach 0.3 s, the end of the three-frame clip, and the callback swaps clips
  // within the last of them. Both the new clip and the empty image are therefore visible straight
  // away.
  for (int i = 0; i < 3; ++i) player.Update(0.1f);
  EXPECT_EQ(player.clip().frameCount(), 6);
  EXPECT_TRUE(player.currentImage().empty());  // the new clip is not prepared yet
  player.Update(0.1f);  // prepares it (and plays, via the completion callback)
  player.Update(0.1f);
  EXPECT_EQ(player.frame(), 1);
}

TEST(VideoPlayer, SetClipStopsAndClearsTheImage) {
  VideoPlayer player;
  player.SetClip(Stored(10, 10.0f));
  player.Play();
  player.Update(0.0f);
  player.Update(0.3f);
  const auto before = player.frameVersion();
  player.SetClip(Stored(5, 10.0f));
  EXPECT_FALSE(player.isPrepared());
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.time(), 0.0);
  EXPECT_TRUE(player.currentImage().empty());
  // Clearing the image counts as a change too, so code that watches the version notices that the
  // old frame is gone.
  EXPECT_GT(player.frameVersion(), before);
}

}  // namespace
}  // namespace engine

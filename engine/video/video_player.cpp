/*
 * Plays a clip as a small state machine of flags plus a time in seconds. Prepare sets preparing_,
 * the next Update turns that into prepared_, and later ones advance time_ while playing_ is set.
 * Show and ClearImage are the places that change image_, and both step frameVersion_ when they do.
 * Update raises its callbacks last, once the state is settled, because a callback may call back
 * into the player.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

const Image kNoImage;

// Time adds up in float steps; 30 steps of 1/30 s must land on frame 30, not 29.
constexpr double kFrameTolerance = 1e-6;

// Calls a copy: the callback may replace itself.
void Raise(const std::function<void(VideoPlayer&)>& callback, VideoPlayer& player) {
  if (!callback) return;
  auto copy = callback;
  copy(player);
}

}  // namespace

void VideoPlayer::SetClip(VideoClip clip) {
  clip_ = std::move(clip);
  preparing_ = prepared_ = playing_ = playWhenPrepared_ = atEnd_ = false;
  time_ = 0.0;
  frame_ = 0;
  // image_ may still point into the old clip's frames, so nothing may read through it before this.
  ClearImage();
}

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_) return;
  if (clip_.empty()) {
    Log("Video: nothing to prepare in '" + clip_.name() + "'");
    return;
  }
  preparing_ = true;
}

void VideoPlayer::Play() {
  if (!prepared_) {
    Prepare();
    // Still false if Prepare refused an empty clip, so Play then waits for nothing.
    playWhenPrepared_ = preparing_;
    return;
  }
  if (atEnd_) {
    atEnd_ = false;
    time_ = 0.0;
    Show(0);
  }
  playing_ = true;
}

void VideoPlayer::Pause() { playing_ = playWhenPrepared_ = false; }

void VideoPlayer::Stop() {
  playing_ = playWhenPrepared_ = atEnd_ = false;
  time_ = 0.0;
  if (prepared_) Show(0);
}

void VideoPlayer::Update(float dt) {
  if (preparing_) {
    preparing_ = false;
    prepared_ = true;
    Show(0);
    if (playWhenPrepared_) {
      playWhenPrepared_ = false;
      playing_ = true;
    }
    Raise(prepareCompleted, *this);
    return;
  }
  if (!playing_ || !std::isfinite(dt) || dt <= 0.0f) return;

  // Only a non-empty clip gets prepared, so length and rate are above zero here.
  const double length = clip_.length();
  const double rate = clip_.frameRate();
  time_ += dt;
  bool reachedEnd = false;
  // The tolerance is a fraction of a frame; dividing by the rate turns it into seconds.
  if (time_ >= length - kFrameTolerance / rate) {
    reachedEnd = true;
    if (isLooping) {
      // One long frame may pass the end more than once; it still counts as one pass here.
      time_ = std::fmod(time_, length);
      // A remainder a rounding error short of the end belongs to the next pass, so it starts at 0.
      if (time_ >= length - kFrameTolerance / rate) time_ = 0.0;
    } else {
      time_ = length;
      playing_ = false;
      atEnd_ = true;
    }
  }
  // At the very end this is one too many, 45 for a 45-frame clip, and Show clamps it to 44.
  Show(int(std::floor(time_ * rate + kFrameTolerance)));
  if (reachedEnd) Raise(loopPointReached, *this);
}

const Image& VideoPlayer::currentImage() const { return image_ ? *image_ : kNoImage; }

void VideoPlayer::Show(int index) {
  index = std::clamp(index, 0, std::max(clip_.frameCount() - 1, 0));
  // frame_ is already 0 before anything shows, so the test of image_ lets the first frame through.
  if (image_ && index == frame_) return;
  frame_ = index;
  image_ = &clip_.FrameAt(index, scratch_);
  ++frameVersion_;
}

void VideoPlayer::ClearImage() {
  if (image_) ++frameVersion_;
  image_ = nullptr;
  scratch_ = Image();
}

}  // namespace engine

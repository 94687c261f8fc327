#pragma once

#include <cstdint>
#include <functional>

#include "engine/render/image.h"
#include "engine/video/video_clip.h"

namespace engine {

// Plays a VideoClip into an image the UI uploads to a texture. Preparing takes one Update, as a
// real decoder would, so callers are written for the asynchronous case from the start.
// Main thread only; the callbacks may call any operation of the player.
class VideoPlayer {
 public:
  // Raised in the Update that finishes preparing.
  std::function<void(VideoPlayer&)> prepareCompleted;
  // Raised when playback reaches the end: once per pass when looping, once when not (playback
  // then stops on the last frame).
  std::function<void(VideoPlayer&)> loopPointReached;
  // Read whenever the end is reached, so it may change during playback.
  bool isLooping = false;

  // Replaces the clip: playback stops, the player is no longer prepared and shows nothing.
  void SetClip(VideoClip clip);
  const VideoClip& clip() const { return clip_; }

  // Starts preparing; the next Update completes it (shows frame 0 and raises prepareCompleted).
  // Does nothing when prepared or preparing already; an empty clip gives a log line instead.
  void Prepare();
  bool isPrepared() const { return prepared_; }

  // Plays from the current time; after the end of a non-looping clip, from the start. Before
  // preparation it prepares first and starts advancing in the Update after that.
  void Play();
  // Stops advancing and keeps the time.
  void Pause();
  // Stops and rewinds to frame 0; the player stays prepared.
  void Stop();
  // True while time advances (and while a Play waits for preparation).
  bool isPlaying() const { return playing_ || playWhenPrepared_; }

  // Seconds into the clip.
  double time() const { return time_; }
  // Index of the frame on show.
  int frame() const { return frame_; }

  // Completes preparation, or advances playback by dt seconds.
  void Update(float dt);

  // The frame to draw; empty until prepared.
  const Image& currentImage() const;
  // Increases whenever currentImage() changes, so a texture is uploaded only then.
  std::uint64_t frameVersion() const { return frameVersion_; }

 private:
  void Show(int index);
  void ClearImage();

  VideoClip clip_;
  bool preparing_ = false;
  bool prepared_ = false;
  bool playing_ = false;
  bool playWhenPrepared_ = false;
  bool atEnd_ = false;
  double time_ = 0.0;
  int frame_ = 0;
  const Image* image_ = nullptr;
  Image scratch_;
  std::uint64_t frameVersion_ = 0;
};

}  // namespace engine

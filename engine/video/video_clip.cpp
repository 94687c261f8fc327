/*
 * Keeps a clip's frames, or the function that draws them, in one Data block behind a shared
 * pointer. The two factories check their input and return either a clip with a filled Data or one
 * with none, for which the accessors answer with an empty name and zeros. FrameAt is where both
 * kinds of clip meet, and it hands out either a valid image or an empty one.
 */
#include "engine/video/video_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

struct VideoClip::Data {
  std::string name;
  float frameRate = 0.0f;
  // For stored frames this equals frames.size(); FrameAt clamps against it before indexing.
  int frameCount = 0;
  std::vector<Image> frames;  // stored frames, or empty for a generated clip
  // Set only for a generated clip, which is how FrameAt tells the two kinds apart.
  FrameFunction makeFrame;
  // A broken generator would otherwise log on every frame shown.
  mutable bool reportedBadFrame = false;
};

namespace {

// FrameAt returns a reference, so the empty result needs an object that outlives the call.
const Image kNoImage;

bool ValidImage(const Image& image) {
  // Signs are tested first because the product below is unsigned: -2 by -2 would pass as 4 pixels.
  if (image.width <= 0 || image.height <= 0 || image.channels < 1 || image.channels > 4)
    return false;
  return image.pixels.size() ==
         std::size_t(image.width) * std::size_t(image.height) * std::size_t(image.channels);
}

bool ValidRate(float frameRate) {
  return std::isfinite(frameRate) && frameRate > 0.0f && frameRate <= 1000.0f;
}

}  // namespace

VideoClip VideoClip::FromFrames(std::vector<Image> frames, float frameRate, std::string name) {
  if (!ValidRate(frameRate)) {
    Log("Video: clip '" + name + "' has frame rate " + std::to_string(frameRate) +
        "; it will not play");
    return {};
  }
  auto data = std::make_shared<Data>();
  data->name = std::move(name);
  data->frameRate = frameRate;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (!ValidImage(frames[i])) {
      Log("Video: frame " + std::to_string(i) + " of '" + data->name + "' is not a valid image");
      // The slot stays, so later frames keep their index and the clip its length.
      frames[i] = Image();
    }
  }
  // Counted before the move on the next line empties the vector.
  data->frameCount = int(frames.size());
  data->frames = std::move(frames);
  return VideoClip(std::move(data));
}

VideoClip VideoClip::FromFunction(int frameCount, float frameRate, FrameFunction makeFrame,
                                  std::string name) {
  // A count of 0 is accepted: that clip keeps its name and rate but is empty().
  if (!ValidRate(frameRate) || frameCount < 0 || !makeFrame) {
    Log("Video: clip '" + name + "' has no usable frames; it will not play");
    return {};
  }
  auto data = std::make_shared<Data>();
  data->name = std::move(name);
  data->frameRate = frameRate;
  data->frameCount = frameCount;
  data->makeFrame = std::move(makeFrame);
  return VideoClip(std::move(data));
}

const std::string& VideoClip::name() const {
  static const std::string kNoName;
  return data_ ? data_->name : kNoName;
}

int VideoClip::frameCount() const { return data_ ? data_->frameCount : 0; }

float VideoClip::frameRate() const { return data_ ? data_->frameRate : 0.0f; }

double VideoClip::length() const {
  // 45 frames at 30 per second last 1.5 seconds.
  return data_ && data_->frameRate > 0.0f ? double(data_->frameCount) / data_->frameRate : 0.0;
}

const Image& VideoClip::FrameAt(int index, Image& scratch) const {
  // Must precede the clamp, whose upper bound would be -1 for a clip without frames; it also rules
  // out a null data_.
  if (empty()) return kNoImage;
  index = std::clamp(index, 0, data_->frameCount - 1);
  if (!data_->makeFrame) return data_->frames[std::size_t(index)];
  // Nothing is cached: each call draws the frame again and overwrites what scratch held.
  scratch = data_->makeFrame(index);
  if (!ValidImage(scratch)) {
    if (!data_->reportedBadFrame)
      Log("Video: frame " + std::to_string(index) + " of '" + data_->name +
          "' is not a valid image");
    // The flag lives in the shared Data, so all copies of a clip log once between them.
    data_->reportedBadFrame = true;
    scratch = Image();
  }
  return scratch;
}

}  // namespace engine

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace engine {

// A short silent video: a frame count at a frame rate, whose frames are either stored images
// or drawn on demand by a function (a generated clip costs one frame of memory, not the whole
// video). Images have row 0 at the bottom. Copies share the frames.
class VideoClip {
 public:
  using FrameFunction = std::function<Image(int frame)>;

  // An empty clip: no frames, nothing to play.
  VideoClip() = default;

  // Invalid frames (pixel count not matching the size) are kept as empty images with a log
  // line; a frame rate outside (0, 1000] gives a log line and an empty clip.
  static VideoClip FromFrames(std::vector<Image> frames, float frameRate, std::string name);
  // Frame i of `frameCount` comes from makeFrame(i), called only when that frame is shown.
  static VideoClip FromFunction(int frameCount, float frameRate, FrameFunction makeFrame,
                                std::string name);

  const std::string& name() const;
  int frameCount() const;
  float frameRate() const;
  // Seconds: frameCount / frameRate.
  double length() const;
  bool empty() const { return frameCount() == 0; }

  // Frame `index` (clamped into range). A stored frame is returned in place; a generated one is
  // drawn into `scratch` and `scratch` is returned. A generated frame that is not a valid image
  // comes back empty (logged the first time).
  const Image& FrameAt(int index, Image& scratch) const;

 private:
  struct Data;
  explicit VideoClip(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

  std::shared_ptr<const Data> data_;
};

}  // namespace engine

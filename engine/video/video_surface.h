#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/video/video_player.h"

namespace engine {

class RawImage;
class Texture2D;

// Plays a video into a raw image: advances its player every frame and uploads the shown frame
// into the image's texture only when the frame changed.
class VideoSurface : public Component {
 public:
  VideoPlayer player;
  Ref<RawImage> targetImage;
  // Promotions keep playing while the game is paused behind them.
  bool useUnscaledTime = true;

  // The texture the frames go into (created with the first frame).
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }

 protected:
  void Update() override;

 private:
  std::shared_ptr<Texture2D> texture_;
  std::uint64_t uploadedVersion_ = 0;
};

}  // namespace engine

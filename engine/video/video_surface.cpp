/*
 * Advances the player, then copies its frame into a texture for the target image when the frame
 * version has moved.
 */
#include "engine/video/video_surface.h"

#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/ui/raw_image.h"

namespace engine {

void VideoSurface::Update() {
  player.Update(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  if (player.frameVersion() == uploadedVersion_) return;
  uploadedVersion_ = player.frameVersion();
  const Image& frame = player.currentImage();
  // The version is already recorded, so an empty frame leaves the previous picture in place.
  if (frame.empty()) return;
  if (!texture_ || texture_->width() != frame.width || texture_->height() != frame.height)
    texture_ = std::make_shared<Texture2D>(frame);
  else
    texture_->SetImage(frame);
  if (RawImage* image = targetImage.get()) image->texture = texture_;
}

}  // namespace engine

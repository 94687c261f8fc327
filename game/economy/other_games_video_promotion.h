#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/video/video_clip.h"

namespace engine {
class Text;
class VideoSurface;
}  // namespace engine

namespace game {

// One promoted game: its name, its store pages and a short video.
struct VideoPromotion {
  std::string gameName;
  std::string IOS_URL, android_URL;
  engine::VideoClip videoClip;
};

// Plays the video of a randomly chosen promotion and opens that game's store page on request.
// Store pages come from the publisher's settings by game name, and only https addresses are
// opened.
class OtherGamesVideoPromotion : public engine::Component {
 public:
  engine::Ref<engine::Text> gameNameText;
  engine::Ref<engine::VideoSurface> videoPlayer;
  std::vector<VideoPromotion> promotions;

  int randomIndex = -1;
  const VideoPromotion* currentPromotion = nullptr;

  // The promotion's button.
  void OpenPromotionURL();
  engine::Routine ShowPromotion(engine::VideoSurface* vp);

 protected:
  void Start() override;
};

}  // namespace game

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Sprite;
class Text;
class UIImage;
}  // namespace engine

namespace game {

// The player's name and avatar on the feed's profile header, refreshed whenever it shows.
class GalleryUsername : public engine::Component {
 public:
  engine::Ref<engine::Text> tmp, tmp2;
  std::vector<std::shared_ptr<engine::Sprite>> icons;
  // The player's avatar as she looks now; without it, `icons` by the chosen character.
  std::function<std::shared_ptr<engine::Sprite>()> avatar;
  engine::Ref<engine::UIImage> icon, icon2;

  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace game

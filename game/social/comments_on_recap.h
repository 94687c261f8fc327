#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Sprite;
class Text;
class UIImage;
}  // namespace engine

namespace game {

// One comment bubble of the recap: a random commenter's picture, name and line, chosen when the
// bubble is made (the three lists run in parallel).
class CommentsOnRecap : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> DisplayImage;
  std::vector<std::string> DisplayName, DisplayComments;
  engine::Ref<engine::UIImage> Image;
  engine::Ref<engine::Text> Name, Comments;
  int randomNumber = -1;

  // Animation event: the bubble's pop.
  void PopSound();

 protected:
  void Awake() override;
};

}  // namespace game

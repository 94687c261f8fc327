#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace game {

// A sale tag with a made-up price from $2 to $9, drawn anew each time it is created.
class PriceTagRandomNum : public engine::Component {
 public:
  engine::Ref<engine::Text> PriceTagText;
  int randomNum = 0;

 protected:
  void Start() override;
};

}  // namespace game

#pragma once

#include "engine/core/component.h"

namespace game {

// On a panel: when the panel shows, the resize step's comment overlay (the object tagged
// "Comments") and the emoji overlay (tagged "EmojiCanvas") are turned on or off with `on`.
class ForCommentsUse : public engine::Component {
 public:
  bool on = false;

 protected:
  void OnEnable() override;
};

}  // namespace game

#pragma once

#include "engine/core/component.h"

namespace game {

// The new-character badge: gone once the player has seen the characters.
class NotifOff : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace game

#pragma once

#include "engine/core/component.h"

namespace game {

// The menu's play button: an interstitial may run first, then the level starts with its intro.
class StartButton : public engine::Component {
 public:
  // Bound to the button.
  void StartGame();

 private:
  bool waiting_ = false;  // a second tap while the ad is up must not start the level twice
};

}  // namespace game

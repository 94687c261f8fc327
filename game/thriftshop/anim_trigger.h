#pragma once

#include "engine/core/component.h"

namespace game {

// Relays animation events to triggers of the animator on the same object, so a clip can hand
// over to the next state by name.
class AnimTrigger : public engine::Component {
 public:
  void goBackToIdle();   // "IntroBackIdle"
  void goToOtherIdle();  // "OtherIdle"
  void goToIdle();       // "IntroIdle"
  void goToLoop();       // "loop"

 private:
  void Fire(const char* trigger);
};

}  // namespace game

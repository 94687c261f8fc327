#pragma once

#include "engine/core/component.h"

namespace engine {
class Animator;
}

namespace game {

// The bus at the stop: both doors and the two stop signs open and close together.
class BusControl : public engine::Component {
 public:
  engine::Ref<engine::Animator> Door1, Door2, StopSign1, StopSign3;
  float OpenCloseSpeed = 1.0f;  // not read
  bool isOpen = false;

  // Fires "Open" (open) or "Close" on the doors and signs. isOpen flips on every call, whatever
  // was asked, so ToggleDoor alternates from whatever state the last call left.
  void Open(bool open);
  void ToggleDoor();
};

}  // namespace game

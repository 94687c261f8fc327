#pragma once

#include "engine/core/component.h"

namespace game {

// Removes its object when its animation says so (a floating text at the end of its rise).
class AutoDelete : public engine::Component {
 public:
  // Animation event.
  void TextDestroy();
};

}  // namespace game

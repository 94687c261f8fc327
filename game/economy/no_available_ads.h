#pragma once

#include "engine/core/component.h"

namespace game {

// On a direct child of the no-ads panel's root: closing the notice removes the whole panel.
class NoAvailableAds : public engine::Component {
 public:
  void DestroyParent();
};

}  // namespace game

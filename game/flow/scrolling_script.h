#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class ScrollRect;
}

namespace game {

// Keeps its scroll view at the bottom, where the newest entries appear.
class ScrollingScript : public engine::Component {
 public:
  // The scroll view; found on this object when not set.
  engine::Ref<engine::ScrollRect> scrollRect;

 protected:
  void Update() override;
};

}  // namespace game

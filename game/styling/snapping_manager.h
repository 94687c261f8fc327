#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

// Reports the end of the snap chain of the ObjectSnapper on its object or below it.
class SnappingManager : public engine::Component {
 public:
  engine::Event<> onFinish;

  // Called by the snapper when its last point is reached.
  void OnSnap() { onFinish.Invoke(); }
};

}  // namespace game

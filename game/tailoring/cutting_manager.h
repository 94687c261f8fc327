#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

// A group of line cuts; the group's final cut calls OnCut.
class CuttingManager : public engine::Component {
 public:
  engine::Event<> _onFinish;
  void OnCut() { _onFinish.Invoke(); }
};

}  // namespace game

#pragma once

#include <functional>

#include "engine/core/component.h"

namespace game {

// Raises an authored event when the object starts, optionally after a delay.
class AwakeEvent : public engine::Component {
 public:
  float _delay = 0.0f;
  std::function<void()> _onAwake;

 protected:
  void Start() override;

 private:
  engine::Routine Delayed();
  void Raise();
};

}  // namespace game

#pragma once

#include "engine/core/component.h"

namespace engine {
class Animator;
}

namespace game {

// Moves a background walker along its facing while its walk plays; a walker whose animator has
// been switched off (a rag doll) stops where it is.
class WalkForward : public engine::Component {
 public:
  float speed = 1.2f;  // metres per second

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Animator> animator_;
};

}  // namespace game

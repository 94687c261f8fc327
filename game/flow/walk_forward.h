#pragma once

#include "engine/core/component.h"

namespace engine {
class Animator;
}

namespace game {

// Moves a background walker along its facing while its walk plays; a walker whose animator has
// been switched off (a rag doll) stops where it is. A walker that catches up with another one
// walking ahead of it in its lane (a sibling under the same street) keeps `keepBehind` metres
// back instead of walking through it.
class WalkForward : public engine::Component {
 public:
  float speed = 1.2f;       // metres per second
  float keepBehind = 1.2f;  // metres between centres: a stride apart, feet and all
  float laneWidth = 0.5f;   // metres to either side in which a walker ahead is in the way

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Animator> animator_;
};

}  // namespace game

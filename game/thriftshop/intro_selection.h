#pragma once

#include "engine/core/game_object.h"
#include "game/flow/step.h"

namespace engine {
class Animator;
}

namespace game {

// A thrift-shop step that only marks its place in the sequence: its start is every step's start.
class IntroSelection : public Step {
 public:
  int selectedClothe = 0;
  engine::Ref<engine::GameObject> Hclothes;
};

// The references of the thrift-shop intro's rig; no behaviour.
class IntroAnimator : public engine::Component {
 public:
  engine::Ref<engine::Animator> metarigAnim;
  engine::Ref<engine::GameObject> startButton;
};

}  // namespace game

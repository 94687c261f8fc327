/*
 * Moves the object along its forward axis each frame, scaled by frame time.
 */
#include "game/flow/walk_forward.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {

using namespace engine;

void WalkForward::Awake() { animator_ = GetComponent<Animator>(); }

void WalkForward::Update() {
  // Only a disabled animator stops the walk; an object without one keeps moving.
  if (Animator* a = animator_.get(); a && !a->enabled()) return;
  transform().SetPosition(transform().position() + transform().forward() * (speed * Time::deltaTime));
}

}  // namespace game

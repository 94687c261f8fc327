/*
 * Closes part of the remaining gap to the target on each frame, and holds still without one.
 */
#include "game/services/tweener.h"

#include "engine/core/time.h"

namespace game {

using namespace engine;

void Tweener::Update() {
  Transform* t = target.get();
  if (!t) return;
  const float dt = Time::deltaTime;
  // Speed 10 with a 0.02 s frame covers 0.2 of the gap; the clamp keeps a long frame from
  // overshooting.
  const float k = Mathf::Clamp01(dt * speed);
  Transform& self = transform();
  self.SetPosition(self.position() + (t->position() - self.position()) * k);
  self.SetRotation(Slerp(self.rotation(), t->rotation(), dt * speed));
  self.localScale += (t->localScale - self.localScale) * Mathf::Clamp01(dt * scaleSpeed);
}

}  // namespace game

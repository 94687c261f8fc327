/*
 * Each frame, a walker scans its siblings for active walkers ahead in its lane and shortens its
 * step to suit the nearest.
 */
#include "game/flow/walk_forward.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {

using namespace engine;

void WalkForward::Awake() { animator_ = GetComponent<Animator>(); }

void WalkForward::Update() {
  // A walker that has no animator at all still moves.
  if (Animator* a = animator_.get(); a && !a->enabled()) return;
  const Vec3 at = transform().position();
  const Vec3 forward = transform().forward();
  float step = speed * Time::deltaTime;
  if (Transform* street = transform().parent())
    for (int i = 0; i < street->childCount(); ++i) {
      Transform& other = street->GetChild(i);
      if (&other == &transform()) continue;
      const WalkForward* walker = other.GetComponent<WalkForward>();
      if (!walker || !walker->enabled() || !other.gameObject().activeInHierarchy()) continue;
      Vec3 gap = other.position() - at;
      gap.y = 0.0f;
      const float ahead = glm::dot(gap, forward);
      if (ahead <= 0.0f || glm::length(gap - forward * ahead) > laneWidth) continue;
      // With keepBehind at 1.2, a walker 1.21 m ahead caps the step at 0.01 m; one 1.0 m ahead
      // caps it at 0, so this one waits instead of backing up.
      step = std::min(step, std::max(0.0f, ahead - keepBehind));
    }
  transform().SetPosition(at + forward * step);
}

}  // namespace game

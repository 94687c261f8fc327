#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace game {

// Makes its object follow `target` smoothly: world position and rotation at `speed`, local
// scale at `scaleSpeed` (fractions of the remaining way per second, capped at all of it).
class Tweener : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float speed = 10.0f;
  float scaleSpeed = 10.0f;

  void UpdateTarget(engine::Transform* newTarget) { target = newTarget; }
  void SetSpeed(float newSpeed) { speed = newSpeed; }
  void SetScaleSpeed(float newSpeed) { scaleSpeed = newSpeed; }

 protected:
  void Update() override;
};

}  // namespace game

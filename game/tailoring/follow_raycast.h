#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace game {

// A tool that, while the finger is down, glides to where a ray from raycastOrigin meets the
// garment (plus an offset), optionally turning its up axis against the surface.
class FollowRaycast : public engine::Component {
 public:
  engine::Ref<engine::Transform> raycastOrigin;
  bool isActivated = true;
  bool faceTowardsHitReflection = false;
  float speed = 1.0f;
  engine::Vec3 offset{0.0f};
  engine::Vec3 targetPos{0.0f};
  engine::Vec3 targetRotationUp{0.0f};

  void Activate(bool on) { isActivated = on; }
  void SetTarget(engine::Transform& target, bool alsoUp);
  void ResetTarget();

 protected:
  void Start() override { targetPos = transform().position(); }
  void Update() override;
};

}  // namespace game

#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/physics/layer_mask.h"

namespace game {

// Moves a tool inside `bounds` by the pointer's motion while the finger is down, smoothly, and
// turns it to face the surface in front of it.
class FollowTool : public engine::Component {
 public:
  static constexpr const char* mX = "Mouse X";
  static constexpr const char* mY = "Mouse Y";

  engine::Ref<engine::Transform> tool;
  float mouseSensitivity = 1.0f;
  float positionSmoothTime = 0.12f;
  float rotationSpeed = 2.0f;
  int layermask = engine::LayerMask::Everything;
  engine::Bounds bounds;
  engine::Vec3 position{0.0f};
  engine::Vec3 positionSmoothVelocity{0.0f};

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game

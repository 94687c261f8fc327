#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// Hides an overlay (a "tap to start" hint) on the first new press.
class PhotoClick : public engine::Component {
 public:
  engine::Ref<engine::GameObject> parent;

 protected:
  void Update() override;
};

// Sways its object (a camera) from side to side around a reference rotation, and lets the
// player turn it by dragging, within [limit_x, limit_y] degrees. Idle until Setup has run and
// a second has passed.
class CameraRotate : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float angle = 30.0f;
  float speed = 1.0f;
  float limit_x = -20.0f, limit_y = 20.0f;

  bool enable = false;
  bool isRotating = false;
  engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 mousePosition{0.0f};
  float currentAngle = 0.0f;
  float direction = 0.03f;

  void Setup();
  void Resetval();
  void SetRotating(bool value);
  engine::Routine EnableRoutine();

 protected:
  void Start() override { direction = 0.03f; }
  void Update() override;
  void LateUpdate() override;
};

}  // namespace game

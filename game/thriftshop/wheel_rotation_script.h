#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace game {

// Turns the thrift-shop rack a quarter turn per horizontal swipe. The rack has four quarter-turn
// positions with hangers at three of them, so passing the empty one (slot 2 to 0 and back) is a
// half turn. A garment that is in the keeper's hand is skipped in the direction of travel. Only the
// front hanger's collider stays enabled, so only it can be tapped.
class WheelRotationScript : public engine::Component {
 public:
  // A swipe must move further than this (pixels) to turn the rack.
  static constexpr float kSwipeThreshold = 30.0f;
  static constexpr float kStepDegrees = 2.5f;

  float angle = 90.0f;
  // Turned about its local z axis.
  engine::Ref<engine::GameObject> RotateObject;
  engine::Vec3 mousePosition{0.0f};
  bool rotating = false;
  int clothesCountIndex = 0;
  // The hangers' colliders, by rack slot.
  std::vector<engine::Ref<engine::Collider>> Colliders;
  engine::Ref<engine::Animator> SwipeTutorial;
  bool TurnRight = false;
  bool TurnLeft = false;
  std::vector<engine::Ref<engine::Animator>> anim;
  engine::Ref<engine::GameObject> shineFX, sparkleFX, shineFX2, sparkleFX2;
  bool TurnOffTutorial = false;

  // One swipe's worth of turning (also the skip past a hidden garment).
  void TurnLeftOnce();
  void TurnRightOnce();

 protected:
  // Only slot 0's collider starts enabled: at creation (a template has set the fields by then)
  // and again at start (for objects wired up after creation).
  void Awake() override { EnableFrontColliderOnly(); }
  void Start() override { EnableFrontColliderOnly(); }
  void Update() override;

 private:
  engine::Routine Turn(float degrees);
  engine::Routine HideSwipeHint();
  void BeginTurn();
  void EnableFrontColliderOnly();
  bool HiddenAt(int slot) const;

  int runningTurns_ = 0;
};

}  // namespace game

#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_handlers.h"

namespace game {

// A turntable for a model: two held buttons or a horizontal drag turn `rotateModel` about its
// own vertical axis while the pointer is down. It stays where it was left.
class WheelRotation : public engine::Component, public engine::IDragHandler {
 public:
  engine::Ref<engine::GameObject> rotateModel;
  // Degrees per second.
  float rotateSpeed = 90.0f;
  bool rotateRight = false;
  bool rotateLeft = false;

  void RotateRight(bool value) { rotateRight = value; }
  void RotateLeft(bool value) { rotateLeft = value; }
  // The drag's horizontal movement picks the direction; none stops it.
  void Rotate(float horizontalDelta);
  // Turns by one frame at `speed` degrees per second.
  void RotateModel(float speed);

  void OnDrag(engine::PointerEventData& e) override { Rotate(e.delta.x); }

 protected:
  void Update() override;
};

}  // namespace game

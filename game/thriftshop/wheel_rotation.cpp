/*
 * Turns the model in Update while the pointer is held, in the direction last set by the buttons or
 * a drag.
 */
#include "game/thriftshop/wheel_rotation.h"

#include "engine/core/time.h"
#include "engine/input/input.h"

namespace game {

using namespace engine;

void WheelRotation::Rotate(float horizontalDelta) {
  rotateRight = horizontalDelta > 0.0f;
  rotateLeft = horizontalDelta < 0.0f;
}

void WheelRotation::RotateModel(float speed) {
  if (GameObject* model = rotateModel.get()) model->transform().Rotate(Vec3(0.0f, 1.0f, 0.0f), Time::deltaTime * speed);
}

void WheelRotation::Update() {
  if (!Input::GetMouseButton(0)) return;
  // Right is a negative angle: at 90 degrees per second, a 0.02 second frame turns it by -1.8
  // degrees. With both flags set the turns cancel out.
  if (rotateRight) RotateModel(-rotateSpeed);
  if (rotateLeft) RotateModel(rotateSpeed);
}

}  // namespace game

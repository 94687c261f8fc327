#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace game {

// Lets a 3D effect show over the UI for a moment by rendering the canvas through the effect
// camera, then puts the canvas back on the overlay.
class TakeCamera : public engine::Component {
 public:
  // Seconds the canvas stays on the camera.
  static constexpr float kCameraSeconds = 2.5f;

  // Found at start: the camera of the object named "CanvasCamera".
  engine::Ref<engine::Camera> Camera;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::GameObject> recap, unlockPanel;

  // Called by the recap.
  void ChangeCanvasMode();
  void ChangeBackToOverlap();

 protected:
  void Start() override;
};

}  // namespace game

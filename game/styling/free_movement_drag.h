#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/layer_mask.h"

namespace game {

// Moves a tool with the finger inside a clamped area of its parent's space (one area per camera
// framing, chosen by SetMinMax) and can tilt a second object to lie on the surface in front of
// it. Drags that start over the UI move nothing.
//
// By default the object moves by the finger's travel. With followPointer it is put where the
// live camera's ray through the finger crosses its own depth plane (still clamped) and looks
// along the ray from the camera, so a ray cast along its forward meets what is drawn under the
// finger: a tool that follows that ray sits under the finger, wherever the press began.
class FreeMovementDrag : public engine::Component {
 public:
  bool followPointer = false;
  engine::Vec3 mouseDelta{0.0f};
  float XMovementSpeed = 0.0f;
  float YMovementSpeed = 1.0f;
  float YrotationSpeed = 1.0f, XrotationSpeed = 0.0f;
  engine::Vec2 yPosMinMax{-1.15f, 0.42f};
  engine::Vec2 xPosMinMax{-0.4f, 0.4f};
  engine::Ref<engine::Transform> modelToReposition;
  engine::Ref<engine::Transform> modelToRotate;
  bool lookAtRaycast = true;
  int layerToHit = engine::LayerMask::Everything;
  std::vector<engine::Vec2> YpositionsMinMax, XpositionsMinMax;
  bool isDragging = false;
  engine::Vec3 lastMousePos{0.0f};
  engine::Vec3 newPos{0.0f};

  // Takes the ranges of framing `index`; an index without ranges keeps the current ones (and
  // says so), rather than reading past the lists.
  void SetMinMax(int index);

 protected:
  void Update() override;

 private:
  // Puts `model` on the camera's ray through `pointer`, at its own local depth.
  static void PlaceUnderPointer(engine::Transform& model, const engine::Vec3& pointer);
  // Turns `model` to look along the ray from the camera through it.
  static void FaceFromCamera(engine::Transform& model);
};

// Turns `t` the least way so that its up axis points along `up` (a zero vector leaves it).
void SetUpAxis(engine::Transform& t, const engine::Vec3& up);

}  // namespace game

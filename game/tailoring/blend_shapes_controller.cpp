/*
 * Lets a held pointer push two blend shapes up to full weight. Each frame Update compares the
 * pointer's x with the x stored at the press, and the swipe methods hand Grow the shape to raise
 * and the one to test. Growing one leaves the other's weight alone.
 */
#include "game/tailoring/blend_shapes_controller.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace game {

using namespace engine;

namespace {
constexpr float kFull = 99.9f;
}

void BlendShapesController::Update() {
  if (Input::GetMouseButtonDown(0)) {
    _position = Input::mousePosition();
    return;
  }
  if (!Input::GetMouseButton(0)) return;
  const float x = Input::mousePosition().x;
  if (x > _position.x) SwipeRight();
  else if (x < _position.x) SwipeLeft();
}

void BlendShapesController::Grow(int grow, int other) {
  SkinnedMeshRenderer* r = _skinnedMeshRenderer.get();
  if (!r) return;
  float w = r->GetBlendShapeWeight(grow) + _blendSpeed * Time::deltaTime;
  if (w > kFull) {
    // Tests the other shape, since this one has just passed the threshold; enabled() keeps the
    // finish from firing twice.
    if (r->GetBlendShapeWeight(other) > kFull && enabled()) {
      SetEnabled(false);
      _onFinish.Invoke();
    }
    w = 100.0f;
  }
  r->SetBlendShapeWeight(grow, w);
}

void BlendShapesController::SwipeRight() { Grow(_rightIndex, _leftIndex); }
void BlendShapesController::SwipeLeft() { Grow(_leftIndex, _rightIndex); }

void BlendShapesController::Check(int index) {
  SkinnedMeshRenderer* r = _skinnedMeshRenderer.get();
  if (r && r->GetBlendShapeWeight(index) > kFull && enabled()) {
    SetEnabled(false);
    _onFinish.Invoke();
  }
}

}  // namespace game

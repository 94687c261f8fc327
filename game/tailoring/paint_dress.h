#pragma once

#include <memory>
#include <vector>

#include "game/flow/step.h"

namespace engine {
class PaintEmitter;
class SpherePainter;
class Texture2D;
class Transform;
}  // namespace engine

namespace game {

// The paint-over step: the player picks a pattern and paints it on freely while the finger is
// down; confirming fills the whole garment with the chosen pattern and moves on a second later.
// A pattern other than the wanted one shows the red banner and counts one wrong adjustment.
class PaintDress : public Step {
 public:
  static constexpr float kFillRadius = 100.0f;  // wider than any garment

  engine::Ref<engine::SpherePainter> painter;
  engine::Ref<engine::PaintEmitter> hitBetween;
  std::vector<std::shared_ptr<engine::Texture2D>> textures;
  engine::Ref<engine::GameObject> UISelector;
  std::int32_t correctIndex = 0;
  std::int32_t currentIndex = 0;
  bool isDone = false;
  // Optional: put on the camera's ray through the finger each frame, so the brush paints under
  // it (the emitter's line starts here).
  engine::Ref<engine::Transform> pointerRay;
  // Optional: where that line is put for the fill at confirmation (in front of the garment,
  // looking at it), since the finger is then on the confirm button.
  engine::Ref<engine::Transform> fillFrom;

  void ChangePaint(int index);
  void Confirm();
  void NextStep();

 protected:
  void Update() override;

 private:
  bool pressOnUI_ = false;
};

}  // namespace game

#pragma once

#include <memory>

#include "engine/math/math.h"
#include "game/tailoring/tool_step.h"

namespace engine {
class DecalPainter;
class ParticleSystem;
class Texture;
}  // namespace engine

namespace game {

// The steaming step: progress fills while the steamer touches the garment and moves; at 99 %
// the creases go (the garment's normal map becomes the smooth one), stars play, the model is
// happy and the level moves on two seconds later. Its heat gauge is the IronLoader.
class Ironing : public ToolStep {
 public:
  static constexpr float kDoneAt = 0.99f;
  static constexpr int kLayer = 1;  // the steam layer

  float progressSpeed = 1.0f;
  // The brush that paints the steam layer (a decal painter).
  engine::Ref<engine::DecalPainter> painterScript;
  std::shared_ptr<engine::Texture> doneTexture;
  engine::Ref<engine::ParticleSystem> starFX;
  engine::Vec3 lastMousePos{0.0f};
  bool activated = false;

  float progress() const { return progress_; }

  void OnStepStart() override;
  void OnStepEnd() override;
  engine::Routine DoneRoutine();
  // Authored but never started.
  engine::Routine BlinkRoutine();

 protected:
  void Update() override;
  void TargetLayer(engine::GameObject& garment, int layer) override;

 private:
  void SetProgress(float value);
  float progress_ = 0.0f;
};

}  // namespace game

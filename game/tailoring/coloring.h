#pragma once

#include <vector>

#include "engine/math/math.h"
#include "game/tailoring/tool_step.h"

namespace engine {
class Renderer;
class SpherePainter;
class UIImage;
}  // namespace engine

namespace game {

// The spray step: a hint shows the wanted colour, the palette buttons choose the spray colour
// (a short burst shows it), and holding the finger on the garment sprays its colour layer. The
// confirm button ends it: happy when the gun was ever switched on with the wanted colour, sad
// otherwise, and a wrong result counts two wrong adjustments.
class Coloring : public ToolStep {
 public:
  static constexpr int kLayer = 2;  // the colour layer
  static constexpr float kBurstSeconds = 0.5f;

  std::vector<engine::Color> paintColors;
  bool changeAnimation = false;  // the model takes her "paint" pose
  std::int32_t correctIndex = 0;
  engine::Ref<engine::SpherePainter> painterScript;
  engine::Ref<engine::Renderer> toolRenderer;      // the gun's paint tank; optional
  engine::Ref<engine::Renderer> particleRenderer;  // the spray particles; optional
  engine::Ref<engine::UIImage> tipImage;
  engine::Ref<engine::Transform> groupSelectorParent;
  bool isWin = false;
  std::int32_t currentIndex = 0;
  bool isBursting = false;

  void OnStepStart() override;
  void OnStepEnd() override;
  // A palette button: the spray takes colour `index`, and a burst shows it.
  void ChangePaintColor(int index);
  // The gun came on: spraying with the wanted colour wins, once and for all.
  void CheckIfCorrect();
  void Confirm();
  engine::Routine ShortSprayFX();
  engine::Routine DoneRoutine();
  // Authored but never started.
  engine::Routine BlinkRoutine();

  void OnToolSwitchedOn() override { CheckIfCorrect(); }

 protected:
  void TargetLayer(engine::GameObject& garment, int layer) override;
};

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/flow/step.h"
#include "game/tailoring/clothe_resizer_info.h"

namespace engine {
class Animator;
}

namespace game {

class Tweener;

// The hold-to-cut step: its cuts (one ClotheCutter per child of clotheResizerParent) run one after
// another in child order; the step ends after the last.
class CutClothes : public Step {
 public:
  // The cutting step of the current level; the cutters reach the scissors through it.
  static inline engine::Ref<CutClothes> instance;

  engine::Ref<Tweener> mainScissor;             // eases the scissor model to its target
  engine::Ref<engine::Animator> mainScissorAnimator;  // blades: "cut", "idle"
  engine::Ref<engine::Transform> scissorModelOrigin;  // where the scissors rest
  engine::Ref<engine::Transform> clotheResizerParent;
  std::vector<BlendshapeDefaults> blendShapeDefaults;
  engine::Ref<engine::Animator> ScissorAnimator;  // the cut path, placed by "motionTime"

  void OnStepStart() override;
  // Starts the first unfinished cut, or ends the step when none is left.
  void CheckIfDone();
  void CheckForSkipResizers();
  void SetupBlendShapeDefaultValues();
  void MainScissorAnimTrigger(const std::string& trigger);
  void SetHandGuideMotionTime(float motionTime);
  void MainScissorBackToOrigin();

 protected:
  void Awake() override { instance = this; }
};

}  // namespace game

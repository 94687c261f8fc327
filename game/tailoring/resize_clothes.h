#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "game/flow/step.h"
#include "game/tailoring/clothe_resizer_info.h"

namespace game {

// The resizing step: its adjustments (one ClotheResizer per child of clotheResizerParent) run in
// child order; after the last an interstitial may show, then the level moves on.
class ResizeClothes : public Step {
 public:
  static inline engine::Ref<ResizeClothes> instance;

  engine::Ref<engine::Transform> clotheResizerParent;
  std::vector<BlendshapeDefaults> blendShapeDefaults;

  // The live comment feed (tagged "Comments"), whose first child shows while resizing.
  engine::GameObject* commentsCanvas() const { return comments_.get(); }

  void OnStepStart() override;
  void OnStepEnd() override;
  void CheckIfDone();
  void CheckForSkipResizers();
  void SetupBlendShapeDefaultValues();
  void SetHandGuideMotionTime(float) {}

 protected:
  void Awake() override { instance = this; }

 private:
  engine::Ref<engine::GameObject> comments_;
  bool ending_ = false;
};

}  // namespace game

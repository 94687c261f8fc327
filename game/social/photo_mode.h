#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/math/math.h"
#include "game/economy/unlock_targets.h"
#include "game/flow/step.h"

namespace engine {
class Animator;
class Material;
}  // namespace engine

namespace game {

class ItemLockedState;

// The photo shoot: the model strikes a pose in front of a backdrop, both chosen from item panels
// with locks, prices and ad offers like the other styling items. A tapped item shows at once; a
// locked one is paid for after the interstitial (or unlocked by a watched ad) and applied again.
class PhotoMode : public Step, public PhotoOptionTarget {
 public:
  std::vector<std::string> poseTriggerNames;
  std::vector<std::shared_ptr<engine::Material>> backdropMaterials;
  engine::Ref<engine::Animator> modelAnim;
  // Item panels: child i is item i, with its ItemLockedState.
  engine::Ref<engine::Transform> pose, backdrop;
  engine::Quat modelOriPos{0.0f, 0.0f, 1.0f, 0.0f};  // (w, x, y, z): turned 180 degrees about y
  engine::Template noAdsCanvas;
  // The finish button (wired to NextStep).
  engine::Ref<engine::GameObject> finishButton;
  bool isRewarded = false;
  // What shows now (tests and the report read it).
  int currentPose = 0, currentBackdrop = 0;

  void OnStepStart() override;
  void OnStepEnd() override;
  void SetPose(int index) override;
  void SetBackdrop(int index) override;
  // The finish button.
  void NextStep();
  // Used by the shop: the first backdrop again, the pose left as it is.
  void SetBackPoseAndBackDrop();

  // The item of a panel, or null.
  ItemLockedState* Item(bool isPose, int index) const;

 private:
  void Choose(bool isPose, int index);
  void Apply(bool isPose, int index);
  // Paid unlock through the registry; on success it applies the item again.
  void PromptUnlock(bool isPose, int index);
  bool IsLocked(bool isPose, int index) const;
};

}  // namespace game

/*
 * Runs the cuts as a chain. OnStepStart applies the preset weights, drops the cuts that are not
 * wanted and, after a short delay, calls CheckIfDone, which starts one cut and returns.
 * CheckIfDone has to be called again after a cut is done for the next one to start or the step to
 * end.
 */
#include "game/tailoring/cut_clothes.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "game/flow/level_manager.h"
#include "game/flow/steps_manager.h"
#include "game/services/tweener.h"
#include "game/tailoring/clothe_cutter.h"

namespace game {

using namespace engine;

void CutClothes::OnStepStart() {
  Step::OnStepStart();
  SetupBlendShapeDefaultValues();
  CheckForSkipResizers();
  // Removed cuts are gone at the end of this frame.
  Invoke("CheckIfDone", 0.1f, [this] { CheckIfDone(); });
}

void CutClothes::SetupBlendShapeDefaultValues() {
  for (const BlendshapeDefaults& d : blendShapeDefaults) d.Setup();
}

void CutClothes::CheckForSkipResizers() {
  Transform* parent = clotheResizerParent.get();
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) {
    GameObject& child = parent->GetChild(i).gameObject();
    ClotheCutter* cutter = child.GetComponent<ClotheCutter>();
    // An inactive child counts as skipped, also when it is hidden through a parent. Destroy takes
    // effect later, so the child count and the indices stay valid during this loop.
    if ((cutter && cutter->skip) || !child.activeInHierarchy()) Destroy(child);
  }
}

void CutClothes::CheckIfDone() {
  if (Transform* parent = clotheResizerParent.get())
    for (int i = 0; i < parent->childCount(); ++i) {
      ClotheCutter* cutter = parent->GetChild(i).GetComponent<ClotheCutter>();
      if (cutter && !cutter->isDone()) {
        cutter->StartResizer(this);
        return;
      }
    }
  if (LevelManager* lm = LevelManager::instance.get())
    if (GameObject* hand = lm->handModel.get()) hand->SetActive(false);
  Log("ALL RESIZERS DONE");
  if (auto* steps = StepsManager::instance.get()) steps->NextStep();
}

void CutClothes::MainScissorAnimTrigger(const std::string& trigger) {
  if (Animator* a = mainScissorAnimator.get()) a->SetTrigger(trigger);
}

// The value places the cut path's animation directly, so the caller decides how far along the path
// it stands.
void CutClothes::SetHandGuideMotionTime(float motionTime) {
  if (Animator* a = ScissorAnimator.get()) a->SetFloat("motionTime", motionTime);
}

void CutClothes::MainScissorBackToOrigin() {
  if (Tweener* t = mainScissor.get()) t->target = scissorModelOrigin;
}

}  // namespace game

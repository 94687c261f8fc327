/*
 * Plays the garment's adjustments one at a time, in child order. The start sets the blend shape
 * defaults, removes the adjustments not to be played and, half a second later, calls CheckIfDone.
 * That method starts the first unfinished adjustment and returns, so it has to be called again
 * after each one for the step to advance. When none is left it asks for the interstitial, whose
 * callback moves the level on.
 */
#include "game/tailoring/resize_clothes.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "game/flow/level_manager.h"
#include "game/flow/steps_manager.h"
#include "game/tailoring/clothe_resizer.h"
#include "publisher/services.h"

namespace game {

using namespace engine;

void ResizeClothes::OnStepStart() {
  Step::OnStepStart();
  SetupBlendShapeDefaultValues();
  CheckForSkipResizers();
  if (LevelManager* lm = LevelManager::instance.get())
    if (lm->showHandModel)
      if (GameObject* hand = lm->handModel.get()) hand->SetActive(true);
  Invoke("CheckIfDone", 0.5f, [this] { CheckIfDone(); });
  comments_ = GameObject::FindWithTag("Comments");
  if (GameObject* c = comments_.get())
    if (c->transform().childCount() > 0) c->transform().GetChild(0).gameObject().SetActive(true);
}

void ResizeClothes::OnStepEnd() {
  Step::OnStepEnd();
  if (LevelManager* lm = LevelManager::instance.get())
    if (Animator* a = lm->characterAnim.get()) a->SetTrigger("neutralStandingIdle");
}

void ResizeClothes::SetupBlendShapeDefaultValues() {
  for (const BlendshapeDefaults& d : blendShapeDefaults) d.Setup();
}

// Hidden children go the same way as skipped ones. The index moves on after a Destroy, so the loop
// relies on the child keeping its place in the parent until later.
void ResizeClothes::CheckForSkipResizers() {
  Transform* parent = clotheResizerParent.get();
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) {
    GameObject& child = parent->GetChild(i).gameObject();
    ClotheResizer* resizer = child.GetComponent<ClotheResizer>();
    if ((resizer && resizer->skip) || !child.activeInHierarchy()) Destroy(child);
  }
}

void ResizeClothes::CheckIfDone() {
  if (Transform* parent = clotheResizerParent.get())
    for (int i = 0; i < parent->childCount(); ++i) {
      ClotheResizer* resizer = parent->GetChild(i).GetComponent<ClotheResizer>();
      if (resizer && !resizer->isDone()) {
        resizer->StartResizer(this);
        return;
      }
    }
  // One interstitial per step, even if a late call asks again while it shows.
  if (ending_) return;
  // Not cleared again in this class, so one step object ends at most once.
  ending_ = true;
  // The step may be gone by the time the ad closes; the callback tests this reference before it
  // touches the level.
  Ref<ResizeClothes> self(this);
  publisher::Services::Get().ShowInterstitial("FlippingEnd", [self] {
    if (!self) return;
    LevelManager* lm = LevelManager::instance.get();
    if (lm)
      if (GameObject* hand = lm->handModel.get()) hand->SetActive(false);
    Log("ALL RESIZERS DONE");
    if (lm)
      if (Animator* a = lm->characterAnim.get()) a->SetTrigger("lookForward");
    if (auto* steps = StepsManager::instance.get()) steps->NextStep();
  });
}

}  // namespace game

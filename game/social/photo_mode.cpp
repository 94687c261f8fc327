/*
 * Lets the player choose a pose and a backdrop for the photo and decides whether a choice needs an
 * ad or an unlock first. SetPose and SetBackdrop both go through Choose, which weighs the item's
 * state and the GameManager's isChanging, isUnlocked and isShop flags, while Apply changes the
 * scene. Ad callbacks arrive later, so they hold a Ref to this object and check the current choice
 * again. currentPose and currentBackdrop record what was last applied, which is how a try-on can
 * be taken back.
 */
#include "game/social/photo_mode.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/unlockable_items.h"
#include "game/flow/game_manager.h"
#include "game/flow/steps_manager.h"
#include "game/services/haptic_manager.h"
#include "publisher/services.h"

namespace game {

using namespace engine;


void PhotoMode::OnStepStart() {
  Step::OnStepStart();
  if (Animator* a = modelAnim.get()) {
    if (!poseTriggerNames.empty()) a->SetTrigger(poseTriggerNames.front());
    if (Transform* root = a->transform().parent()) root->SetRotation(modelOriPos);
  }
  if (GameManager* gm = GameManager::instance.get()) gm->ShowPhotoModeEnvironment();
  // Goes through Choose like a player's pick, so the ad and lock rules hold for the first backdrop
  // too.
  SetBackdrop(0);
}

void PhotoMode::OnStepEnd() { Step::OnStepEnd(); }

// Finds the item by its position in the panel, so the children must stand in the same order as the
// pose triggers or backdrop materials.
ItemLockedState* PhotoMode::Item(bool isPose, int index) const {
  Transform* panel = (isPose ? pose : backdrop).get();
  if (!panel || index < 0 || index >= panel->childCount()) return nullptr;
  return panel->GetChild(index).GetComponent<ItemLockedState>();
}

// The registry has the say when there is one; otherwise the item's own state is used, and an item
// that can't be found counts as unlocked.
bool PhotoMode::IsLocked(bool isPose, int index) const {
  UnlockableItems* registry = UnlockableItems::instance.get();
  if (registry) return registry->CheckPoseOrBackdropStateLocked(isPose, index);
  ItemLockedState* item = Item(isPose, index);
  return item && item->LockedState();
}

void PhotoMode::SetPose(int index) { Choose(true, index); }
void PhotoMode::SetBackdrop(int index) { Choose(false, index); }

void PhotoMode::Choose(bool isPose, int index) {
  GameManager* gm = GameManager::instance.get();
  // A change already under way skips ads and locks; Apply then clears the flag, so the next pick
  // takes the full route.
  if (gm && gm->isChanging) {
    Apply(isPose, index);
    return;
  }
  auto& services = publisher::Services::Get();
  ItemLockedState* item = Item(isPose, index);
  Ref<PhotoMode> self(this);
  if (item && item->isRewarded) {
    isRewarded = true;
    if (!services.IsRewardedAdReady()) {
      if (noAdsCanvas) Instantiate(noAdsCanvas, &transform());
      return;
    }
    // The ad item shows at once, but only as a try-on: without the reward the one shown before
    // comes back, so an ad closed early leaves nothing of it in the photo.
    const int before = isPose ? currentPose : currentBackdrop;
    services.ShowRewardedAd(isPose ? "PoseSelection" : "BackdropSelection", [self, isPose, index, before](bool rewarded) {
      PhotoMode* p = self.get();
      if (!p) return;
      UnlockableItems* registry = UnlockableItems::instance.get();
      if (rewarded) {
        if (registry) registry->PromptUnlockRewarded(0, index, false, false, true, isPose);
        return;
      }
      // Goes back only if the ad item is still on show. With pose 2 before and 5 tried on, a
      // closed ad restores 2, but if the player has since moved to 3, that stays.
      if ((isPose ? p->currentPose : p->currentBackdrop) == index && before != index) p->Apply(isPose, before);
    });
  } else {
    isRewarded = false;
  }
  // With isUnlocked set, a locked item outside the shop brings the prompt without a preview. An
  // open one uses up the flag and is applied without an interstitial.
  if (gm && gm->isUnlocked) {
    if (!gm->isShop) {
      if (isRewarded) return;
      if (IsLocked(isPose, index)) {
        PromptUnlock(isPose, index);
        return;
      }
    }
    gm->isUnlocked = false;
  } else if (!isRewarded) {
    // Apply below doesn't wait for this ad, so a locked item is already previewed when the prompt
    // comes. The conditions are tested in the callback because they may have changed meanwhile.
    services.ShowInterstitial(isPose ? "ChangePose" : "ChangeBackdrop", [self, isPose, index] {
      PhotoMode* p = self.get();
      GameManager* g = GameManager::instance.get();
      if (!p || (g && g->isShop) || p->isRewarded || !p->IsLocked(isPose, index)) return;
      p->PromptUnlock(isPose, index);
    });
  }
  Apply(isPose, index);
}

void PhotoMode::Apply(bool isPose, int index) {
  GameManager* gm = GameManager::instance.get();
  if (isPose) {
    if (Animator* a = modelAnim.get(); a && index >= 0 && index < int(poseTriggerNames.size()))
      a->SetTrigger(poseTriggerNames[size_t(index)]);
    // Recorded even when no trigger fits the index, as the reward callback compares against it.
    currentPose = index;
  } else {
    GameObject* screen = gm ? gm->greenScreen.get() : nullptr;
    if (screen && screen->transform().childCount() > 1 && index >= 0 && index < int(backdropMaterials.size()))
      if (auto* r = screen->transform().GetChild(1).GetComponent<Renderer>())
        r->SetSharedMaterial(backdropMaterials[size_t(index)]);
    currentBackdrop = index;
  }
  isRewarded = false;
  if (gm) gm->isChanging = false;
}

void PhotoMode::PromptUnlock(bool isPose, int index) {
  // A refused payment leaves the preview on show; the registry says what is missing.
  if (UnlockableItems* registry = UnlockableItems::instance.get())
    registry->PromptUnlock(0, index, false, false, true, isPose);
}

// The step changes inside the callback, so the sequencer moves on only when the ad service calls
// back.
void PhotoMode::NextStep() {
  publisher::Services::Get().ShowInterstitial("FinishPhoto", [] {
    if (auto* h = HapticManager::instance.get()) h->LightHaptic();
    if (auto* steps = StepsManager::instance.get()) steps->NextStep();
  });
}

// Puts the first backdrop back directly, without Choose or Apply: no ad, no prompt, and the
// GameManager's flags and currentPose stay as they are.
void PhotoMode::SetBackPoseAndBackDrop() {
  GameManager* gm = GameManager::instance.get();
  GameObject* screen = gm ? gm->greenScreen.get() : nullptr;
  if (screen && screen->transform().childCount() > 1 && !backdropMaterials.empty())
    if (auto* r = screen->transform().GetChild(1).GetComponent<Renderer>()) r->SetSharedMaterial(backdropMaterials.front());
  currentBackdrop = 0;
}

}  // namespace game

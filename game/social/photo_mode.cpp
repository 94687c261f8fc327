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

namespace {
std::vector<bool>* LockList(UnlockableItems& r, bool isPose, bool rewarded) {
  if (rewarded) return isPose ? &r.itemRewardedAds.poseRewardedLocked : &r.itemRewardedAds.backDropRewardedLocked;
  return isPose ? &r.itemList.poseListLocked : &r.itemList.backdropListLocked;
}
bool At(const std::vector<bool>& list, int i) { return i >= 0 && i < int(list.size()) && list[size_t(i)]; }
}  // namespace

void PhotoMode::OnStepStart() {
  Step::OnStepStart();
  RefreshLocks();
  if (Animator* a = modelAnim.get()) {
    if (!poseTriggerNames.empty()) a->SetTrigger(poseTriggerNames.front());
    if (Transform* root = a->transform().parent()) root->SetRotation(modelOriPos);
  }
  if (GameManager* gm = GameManager::instance.get()) gm->ShowPhotoModeEnvironment();
  SetBackdrop(0);
}

void PhotoMode::OnStepEnd() { Step::OnStepEnd(); }

void PhotoMode::RefreshLocks() {
  UnlockableItems* registry = UnlockableItems::instance.get();
  if (!registry) return;
  for (bool isPose : {true, false}) {
    Transform* panel = (isPose ? pose : backdrop).get();
    if (!panel) continue;
    for (int i = 0; i < panel->childCount(); ++i)
      if (auto* item = panel->GetChild(i).GetComponent<ItemLockedState>()) {
        item->lockedState = At(*LockList(*registry, isPose, false), i);
        item->isRewarded = item->lockedState && At(*LockList(*registry, isPose, true), i);
        if (GameObject* overlay = item->lockedObj.get()) overlay->SetActive(item->lockedState);
      }
  }
}

ItemLockedState* PhotoMode::Item(bool isPose, int index) const {
  Transform* panel = (isPose ? pose : backdrop).get();
  if (!panel || index < 0 || index >= panel->childCount()) return nullptr;
  return panel->GetChild(index).GetComponent<ItemLockedState>();
}

bool PhotoMode::IsLocked(bool isPose, int index) const {
  if (ItemLockedState* item = Item(isPose, index)) return item->LockedState();
  UnlockableItems* registry = UnlockableItems::instance.get();
  return registry && At(*LockList(*registry, isPose, false), index);
}

void PhotoMode::SetPose(int index) { Choose(true, index); }
void PhotoMode::SetBackdrop(int index) { Choose(false, index); }

void PhotoMode::Choose(bool isPose, int index) {
  GameManager* gm = GameManager::instance.get();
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
    services.ShowRewardedAd(isPose ? "PoseSelection" : "BackdropSelection", [self, isPose, index](bool rewarded) {
      if (PhotoMode* p = self.get(); p && rewarded) p->UnlockRewarded(isPose, index);
    });
  } else {
    isRewarded = false;
  }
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
  UnlockableItems* registry = UnlockableItems::instance.get();
  ItemLockedState* item = Item(isPose, index);
  if (!registry || !item) return;
  // A refused payment leaves the preview on show; the registry says what is missing.
  if (!registry->UnlockItem(*item, *LockList(*registry, isPose, false))) return;
  if (GameManager* gm = GameManager::instance.get()) gm->isChanging = true;
  Choose(isPose, index);
}

void PhotoMode::UnlockRewarded(bool isPose, int index) {
  UnlockableItems* registry = UnlockableItems::instance.get();
  ItemLockedState* item = Item(isPose, index);
  if (!registry || !item) return;
  registry->unlockItemReward(*item, *LockList(*registry, isPose, false));
  if (auto* list = LockList(*registry, isPose, true); index >= 0 && index < int(list->size())) (*list)[size_t(index)] = false;
  registry->SaveAllLists();
  GameManager* gm = GameManager::instance.get();
  if (gm) gm->isUnlocked = true;
  Choose(isPose, index);
}

void PhotoMode::NextStep() {
  publisher::Services::Get().ShowInterstitial("FinishPhoto", [] {
    if (auto* h = HapticManager::instance.get()) h->LightHaptic();
    if (auto* steps = StepsManager::instance.get()) steps->NextStep();
  });
}

void PhotoMode::SetBackPoseAndBackDrop() {
  GameManager* gm = GameManager::instance.get();
  GameObject* screen = gm ? gm->greenScreen.get() : nullptr;
  if (screen && screen->transform().childCount() > 1 && !backdropMaterials.empty())
    if (auto* r = screen->transform().GetChild(1).GetComponent<Renderer>()) r->SetSharedMaterial(backdropMaterials.front());
  currentBackdrop = 0;
}

}  // namespace game

/*
 * Decides how one item button looks: open, locked with a price, or locked behind a rewarded video.
 * Each time the button is enabled it works out its unlock group from its flags, reads lock, price
 * and ad status from the registry, and then sets up the overlay, badge and toggle. Between
 * enables, UnlockItem and ResetLocked adjust the button alone, and the next enable reads the
 * registry again.
 */
#include "game/economy/item_locked_state.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "game/economy/coin_text.h"
#include "game/economy/unlockable_items.h"
#include "game/flow/game_manager.h"
#include "publisher/services.h"

namespace game {

using namespace engine;

namespace {
const Color kBadgeReady(1, 1, 1, 1);
const Color kBadgeGrey(0.5568628f, 0.5568628f, 0.5568628f, 1);
}  // namespace

void ItemLockedState::Awake() {
  if (transform().childCount() > 1) lockedObj = transform().GetChild(1).gameObject();
  if (auto* a = GetComponent<Animator>()) a->SetEnabled(true);
}

void ItemLockedState::OnEnable() {
  // The position among the siblings is the item's index in the registry, so reordering the buttons
  // changes which item each one stands for.
  indexValue = transform().GetSiblingIndex();
  GameManager* gm = GameManager::instance.get();
  UnlockableItems* registry = UnlockableItems::instance.get();
  if (GameObject* overlay = lockedObj.get()) costText = overlay->GetComponentInChildren<Text>(true);

  if (registry) {
    std::optional<UnlockGroup> group;
    // The character flag is tested first and overrides the state and the other flags.
    if (isThisCharacter) group = UnlockGroup::character;
    else group = GroupOf(int(state), isThisTopBottomOrDress, !isThisColor, isThisPoseOrBackdrop, isThisPose);
    if (group) {
      lockedState = registry->IsLocked(*group, indexValue);
      unlockCost = registry->CostOf(*group, indexValue);
      // The shop sells a fabric or colour for every garment kind at once; its badge says what
      // that purchase takes.
      if (gm && gm->isShop && isThisTopBottomOrDress && lockedState)
        unlockCost = registry->GarmentOptionCost(indexValue, !isThisColor);
      isRewarded = registry->IsRewardedItem(*group, indexValue);
      documentationText = UnlockableItems::LocationOf(*group);
      if (!isThisCharacter) {
        GameObject* panel = transform().parent() ? &transform().parent()->gameObject() : nullptr;
        if (*group == UnlockGroup::pose || *group == UnlockGroup::backdrop)
          registry->TryAssignPoseOrBackdropParent(isThisPose, panel);
        else
          registry->AssignParent(*group, panel);
      }
    } else {
      Log("Invalid State For Unlockables");
    }
  }

  auto* animator = GetComponent<Animator>();
  GameObject* overlay = lockedObj.get();
  GameObject* badge = overlay && overlay->transform().childCount() > 0 ? &overlay->transform().GetChild(0).gameObject() : nullptr;
  if (isRewarded) {
    if (Text* t = costText.get()) t->gameObject().SetActive(false);
    if (overlay) overlay->SetActive(lockedState);
    if (badge)
      if (auto* image = badge->GetComponent<UIImage>()) image->sprite = lockReward;
    if (badge && badge->transform().childCount() > 1) badge->transform().GetChild(1).gameObject().SetActive(false);
    if (animator) animator->SetTrigger("idle");
  }
  // A locked ad item skips this block. A paid item gets its price and returns here, before the ad
  // impression is logged; an unlocked ad item has its overlay hidden and goes on.
  if (!lockedState || !isRewarded) {
    if (animator) animator->SetTrigger("idle");
    if (Text* t = costText.get()) t->text = ShortCoinText(unlockCost);
    if (overlay) overlay->SetActive(lockedState);
    if (!isRewarded) return;
  }
  const int levelCount = gm ? gm->levelCount : 0;
  const bool ready = publisher::Services::Get().IsRewardedAdReady();
  // With a levelCount of 4, lastMissionID is 5 once the level has started and 4 before that.
  publisher::Services::Get().LogEvent(
      publisher::kAnalyticsTarget, "rvImpression",
      {{"location", documentationText},
       {"adReady", ready ? 1 : 0},
       {"lastMissionID", gm && gm->isStarted ? levelCount + 1 : levelCount}});
  ShowAdReadiness(ready);
}

// With no ad ready the toggle is disabled as well as the badge greyed, so the item cannot be
// chosen; the highlight is hidden in either case.
void ItemLockedState::ShowAdReadiness(bool ready) {
  if (auto* toggle = GetComponent<Toggle>()) {
    toggle->interactable = ready;
    toggle->SetEnabled(ready);
  }
  GameObject* overlay = lockedObj.get();
  if (overlay && overlay->transform().childCount() > 0)
    if (auto* image = overlay->transform().GetChild(0).GetComponent<UIImage>()) image->color = ready ? kBadgeReady : kBadgeGrey;
  if (transform().childCount() > 0 && transform().GetChild(0).childCount() > 0)
    transform().GetChild(0).GetChild(0).gameObject().SetActive(false);
}

// Works in one direction: it greys the item out but does not bring it back when an ad becomes
// ready, which the next enable does.
void ItemLockedState::ResetLocked() {
  if (!isRewarded || publisher::Services::Get().IsRewardedAdReady()) return;
  ShowAdReadiness(false);
}

void ItemLockedState::UnlockItem() {
  lockedState = false;
  if (GameObject* overlay = lockedObj.get()) overlay->SetActive(false);
  // Cleared so that ResetLocked leaves the item alone from here on.
  isRewarded = false;
  if (auto* a = GetComponent<Animator>()) a->SetTrigger("idle");
}

}  // namespace game

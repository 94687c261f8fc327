/*
 * Runs the selection side of an item panel. It maps an index to the item on the matching toggle,
 * marks the chosen locked item on its badge, and shows either the buy button or the owned label.
 * The toggles are collected once and the list is then reused, and BuyButton finds its item through
 * it too.
 */
#include "game/economy/item_purchase.h"

#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_image.h"
#include "game/economy/item_locked_state.h"
#include "game/flow/game_manager.h"
#include "game/styling/custom_state_tag.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* kMarker = "CheckSelect";

// The badge of a lock overlay: the overlay's first child.
Transform* BadgeOf(ItemLockedState& item) {
  GameObject* overlay = item.lockedObj.get();
  return overlay && overlay->transform().childCount() > 0 ? &overlay->transform().GetChild(0) : nullptr;
}
}  // namespace

void ItemPurchase::CollectToggles() {
  // Methods that may run before Start call this first; a filled list is kept, so toggles added
  // later are not picked up.
  if (!toggle.empty()) return;
  for (Toggle* t : GetComponentsInChildren<Toggle>(true)) toggle.emplace_back(*t);
}

void ItemPurchase::Start() { CollectToggles(); }

void ItemPurchase::OnEnable() {
  if (!isBackdrop) return;
  if (GameManager* gm = GameManager::instance.get()) gm->OnGreenScreen();
}

ItemLockedState* ItemPurchase::Item(int index) const {
  if (index < 0 || index >= int(toggle.size())) return nullptr;
  Toggle* t = toggle[size_t(index)].get();
  return t ? t->GetComponent<ItemLockedState>() : nullptr;
}

void ItemPurchase::WhenClicked(int index) {
  CollectToggles();
  for (int i = 0; i < int(toggle.size()); ++i) {
    ItemLockedState* item = Item(i);
    if (!item || !item->LockedState()) continue;
    Transform* badge = BadgeOf(*item);
    if (!badge) continue;
    // Undoes the reordering of an earlier click: a marker moved to the front goes back to the end,
    // where the next lines expect it as child 2.
    if (badge->childCount() > 0 && badge->GetChild(0).gameObject().name == kMarker) badge->GetChild(0).SetAsLastSibling();
    if (auto* image = badge->GetComponent<UIImage>()) image->SetEnabled(true);
    if (badge->childCount() > 2) badge->GetChild(2).gameObject().SetActive(false);
  }
  ItemLockedState* clicked = Item(index);
  isLocked = clicked && clicked->LockedState();
  if (!isLocked) return;
  Transform* badge = BadgeOf(*clicked);
  // The marker must be the third child; a badge with fewer keeps its normal look.
  if (!badge || badge->childCount() < 3) return;
  if (auto* image = badge->GetComponent<UIImage>()) image->SetEnabled(false);
  Transform& marker = badge->GetChild(2);
  // Children A, B, marker become marker, A, B, so the marker is drawn beneath the other two, in
  // place of the badge's disabled image.
  marker.SetAsFirstSibling();
  if (auto* image = marker.GetComponent<UIImage>()) image->sprite = clicked->isRewarded ? selectRewardSprite : selectLockedSprite;
  marker.gameObject().SetActive(true);
}

void ItemPurchase::ItemPurchaseStatusCheck(int index) {
  CollectToggles();
  if (ToggleGroup* group = toggleGroup.get()) group->allowSwitchOff = false;
  ItemLockedState* item = Item(index);
  const bool locked = item && item->LockedState();
  if (GameObject* b = button.get()) b->SetActive(locked);
  if (GameObject* o = ownedText.get()) o->SetActive(!locked);
}

// The new state decides the registry group that each item reads its lock and price from when it is
// next enabled.
void ItemPurchase::ChangeState(int state) {
  CollectToggles();
  for (int i = 0; i < int(toggle.size()); ++i)
    if (ItemLockedState* item = Item(i)) item->state = CustomizeStates(state);
}

}  // namespace game

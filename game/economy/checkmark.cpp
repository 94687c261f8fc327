/*
 * Shows or hides the tick of an item picked by its index among the children of toggleGroupParent,
 * which Start looks up. An index with no item or no tick changes nothing.
 */
#include "game/economy/checkmark.h"

#include "engine/ui/ui_image.h"
#include "game/economy/item_locked_state.h"
#include "game/flow/game_manager.h"

namespace game {

using namespace engine;

void Checkmark::Start() {
  Transform& t = transform();
  if (t.childCount() > 0 && t.GetChild(0).childCount() > 0 && t.GetChild(0).GetChild(0).childCount() > 0)
    toggleGroupParent = t.GetChild(0).GetChild(0).GetChild(0).gameObject();
}

GameObject* Checkmark::Item(int index) {
  GameObject* group = toggleGroupParent.get();
  // Item's bounds check also covers WhenClicked and DisableCheckmark, as both reach the tick
  // through TickOf.
  if (!group || index < 0 || index >= group->transform().childCount()) return nullptr;
  return &group->transform().GetChild(index).gameObject();
}

GameObject* Checkmark::TickOf(int index) {
  GameObject* item = Item(index);
  if (!item || item->transform().childCount() == 0 || item->transform().GetChild(0).childCount() == 0)
    return nullptr;
  return &item->transform().GetChild(0).GetChild(0).gameObject();
}

void Checkmark::WhenClicked(int index) {
  GameObject* tick = TickOf(index);
  if (!tick) return;
  checkmarkObj = tick;
  auto* lock = Item(index)->GetComponent<ItemLockedState>();
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->isShop) {
    isLocked = lock && lock->LockedState();
    // In the shop a locked item's tick has its image disabled while the object's active state is
    // left alone; an unlocked item gets both turned on.
    if (auto* image = tick->GetComponent<UIImage>()) image->SetEnabled(!isLocked);
    if (!isLocked) tick->SetActive(true);
    return;
  }
  tick->SetActive(true);
  if (lock && lock->isRewarded && isLocked) tick->SetActive(false);
}

void Checkmark::DisableCheckmark(int index) {
  if (GameObject* tick = TickOf(index)) tick->SetActive(false);
}

}  // namespace game

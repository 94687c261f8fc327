#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"

namespace engine {
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace game {

class ItemLockedState;

// The selection on one shop item panel: which item is chosen, whether it is still for sale
// (the buy button or the "owned" label), and the marker on a chosen locked item's badge.
class ItemPurchase : public engine::Component {
 public:
  // The panel's item toggles, collected when it starts; toggle i is item i.
  std::vector<engine::Ref<engine::Toggle>> toggle;
  engine::Ref<engine::GameObject> button, ownedText;
  engine::Ref<engine::ToggleGroup> toggleGroup;
  bool isBackdrop = false;
  std::shared_ptr<engine::Sprite> selectLockedSprite, selectRewardSprite;
  bool isLocked = false;

  // An item was tapped: the marker moves onto its badge when it is locked.
  void WhenClicked(int index);
  // The buy button for a locked item, the "owned" label for one the player has.
  void ItemPurchaseStatusCheck(int index);
  // Every item of the panel now belongs to garment state `state`.
  void ChangeState(int state);

  // The lock badge of item `index`, or null.
  ItemLockedState* Item(int index) const;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void CollectToggles();
};

}  // namespace game

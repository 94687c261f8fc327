#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"
#include "game/styling/custom_state_tag.h"

namespace engine {
class Text;
}

namespace game {

// The lock, price or ad badge of one item button. The button's first child holds the highlight
// as its own first child; the second child is the lock overlay, whose first child is the badge
// and the badge's second child the price icon.
class ItemLockedState : public engine::Component {
 public:
  // Analytics locations of the item groups.
  static constexpr const char* color = "ColorSelection";
  static constexpr const char* texture = "TextureSelection";
  static constexpr const char* shoe = "ShoeSelection";
  static constexpr const char* acce = "AccessoriesSelection";
  static constexpr const char* hair = "HairSelection";
  static constexpr const char* waist = "WaistSelection";
  static constexpr const char* hip = "HipSelection";
  static constexpr const char* backdrop = "BackdropSelection";
  static constexpr const char* pose = "PoseSelection";
  static constexpr const char* character = "CharacterSelection";

  CustomizeStates state = CustomizeStates::selectionState;
  bool isThisTopBottomOrDress = false, isThisColor = false;
  bool isThisPoseOrBackdrop = false, isThisPose = false;
  bool isThisCharacter = false;
  std::shared_ptr<engine::Sprite> lockReward;

  int indexValue = 0;
  bool lockedState = false;
  int unlockCost = 0;
  bool isRewarded = false;
  std::string documentationText;
  engine::Ref<engine::GameObject> lockedObj;
  engine::Ref<engine::Text> costText;

  int Index() const { return indexValue; }
  bool LockedState() const { return lockedState; }
  int UnlockCost() const { return unlockCost; }

  // Shown as unlocked from now on.
  void UnlockItem();
  // Greys an ad item out again while no ad is ready.
  void ResetLocked();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void ShowAdReadiness(bool ready);
};

}  // namespace game

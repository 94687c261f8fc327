#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/storage/json.h"

namespace game {

class ItemLockedState;

// Which items of each group are locked (saved as "ItemLists").
struct ItemLists {
  std::vector<bool> hairListLocked, accessoryListLocked, topTextureListLocked, topColorListLocked,
      bottomTextureListLocked, bottomColorListLocked, dressTextureListLocked, dressColorListLocked,
      waistBeltListLocked, hipBeltListLocked, shoeListLocked, poseListLocked, backdropListLocked,
      characterLocked;
};
// Which locked items need a rewarded ad instead of money (saved as "RewardedLists").
struct ItemRewardedAds {
  std::vector<bool> hairRewardedLocked, acceRewardedLocked, topTexRewardedLocked, topColRewardedLocked,
      botTexRewardedLocked, botColRewardedLocked, dresTexRewardedLocked, dresColRewardedLocked,
      waistRewardedLocked, hipRewardedLocked, shoeRewardedLocked, poseRewardedLocked,
      backDropRewardedLocked, characterRewardedLocked;
};

// Compact JSON with every member in its fixed order, as the saved texts hold them.
std::string ToJsonText(const ItemLists& lists);
std::string ToJsonText(const ItemRewardedAds& lists);
// A saved text must carry all fourteen members as arrays of booleans; anything else is refused
// with the reason in `error` and the caller keeps what it had.
bool FromJsonText(const std::string& text, ItemLists& out, std::string* error);
bool FromJsonText(const std::string& text, ItemRewardedAds& out, std::string* error);

// The registry of locked items, saved whole after every unlock. The first instance of a scene
// is kept; later copies remove themselves.
class UnlockableItems : public engine::Component {
 public:
  static inline engine::Ref<UnlockableItems> instance;

  ItemLists itemList;
  ItemRewardedAds itemRewardedAds;
  std::vector<int> characterCostList;
  engine::Template notEnoughMoney;
  engine::Ref<engine::GameObject> canvasParent;
  int hipBeltListCount = 0;

  bool CheckCharacterLocked(int index) const;
  int CharacterCheckCost(int index) const;
  bool checkIfRewardedCharacter(int index) const;

  // Paid unlock of character `index`; on success switches to it.
  void PromptUnlockCharacter(int index);
  // After a watched ad: unlocks character `index` if its button is found, then switches to it.
  void UnlockCharacterRewarded(int index);

  // Pays for one item from the saved balance; false (with the not-enough-money message and the
  // item's tick cleared) when the balance is short.
  bool UnlockItem(ItemLockedState& item, std::vector<bool>& lockedList);
  void unlockItemReward(ItemLockedState& item, std::vector<bool>& lockedList);

  void LoadAllLists();
  void SaveAllLists();
  // Development: forgets both saved texts.
  void ClearSavedLists();

 protected:
  void Awake() override;

 private:
  ItemLockedState* FindCharacterItem(int index) const;
  engine::Routine ResetCheckmark(engine::Ref<ItemLockedState> item);
};

}  // namespace game

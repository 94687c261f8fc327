#pragma once

#include <optional>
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

// The fourteen item groups, in the order of the saved lists.
enum class UnlockGroup {
  hair,
  accessory,
  topTexture,
  topColor,
  bottomTexture,
  bottomColor,
  dressTexture,
  dressColor,
  waistBelt,
  hipBelt,
  shoe,
  pose,
  backdrop,
  character,
};
inline constexpr int kUnlockGroupCount = 14;

// The group an item belongs to, chosen the way the item buttons and the prompts choose it:
// texture or colour of a top, bottom or dress (garment state 1..3), pose or backdrop, or a worn
// item of garment state 4..8. Nothing for any other state.
std::optional<UnlockGroup> GroupOf(int state, bool isThisTextureOrColor, bool isThisTexture,
                                   bool isThisPoseOrBackdrop, bool isThisPose);
bool IsTextureGroup(UnlockGroup g);

// The registry of locked items, saved whole after every unlock. The first instance of a scene
// is kept; later copies remove themselves.
class UnlockableItems : public engine::Component {
 public:
  static inline engine::Ref<UnlockableItems> instance;

  ItemLists itemList;
  ItemRewardedAds itemRewardedAds;
  std::vector<int> hairCostList, accessoryCostList, topTextureCostList, topColorCostList,
      bottomTextureCostList, bottomColorCostList, dressTextureCostList, dressColorCostList,
      waistBeltCostList, hipBeltCostList, shoeCostList, poseCostList, backdropCostList,
      characterCostList;
  // The panels whose children are the groups' item buttons, registered by the buttons.
  engine::Ref<engine::GameObject> hairGroupParent, accessoryGroupParent, topTextureGroupParent,
      topColorGroupParent, bottomTextureGroupParent, bottomColorGroupParent, dressTextureGroupParent,
      dressColorGroupParent, waistBeltGroupParent, hipBeltGroupParent, shoeGroupParent,
      poseGroupParent, backdropGroupParent, characterGroupParent;
  engine::Template notEnoughMoney;
  engine::Ref<engine::GameObject> canvasParent;
  int hipBeltListCount = 0;

  // One family for every group: lock flag, price, ad flag and the analytics location.
  bool IsLocked(UnlockGroup g, int index) const;
  int CostOf(UnlockGroup g, int index) const;
  bool IsRewardedItem(UnlockGroup g, int index) const;
  static const char* LocationOf(UnlockGroup g);
  // What buying texture or colour `index` for tops, bottoms and dresses at once costs, as the
  // shop sells them: a texture is paid once and is then every garment's, a colour once for each
  // kind it is still locked for.
  int GarmentOptionCost(int index, bool texture) const;
  std::vector<bool>& LockList(UnlockGroup g);
  std::vector<bool>& AdList(UnlockGroup g);
  void AssignParent(UnlockGroup g, engine::GameObject* panel);
  engine::GameObject* PanelOf(UnlockGroup g) const;

  // Garment states 4..8 (hip belt, shoe, accessory, hair, waist belt).
  bool CheckStateLocked(int state, int index) const;
  int CheckCost(int state, int index) const;
  bool checkIfStateRewarded(int state, int index) const;
  void TryAssignParent(int state, engine::GameObject* panel);
  // Textures and colours of garment states 1..3 (top, bottom, dress).
  bool TextureCheckStateLocked(int state, int index) const;
  int TextureCheckCost(int state, int index) const;
  bool checkIfRewardedTex(int state, int index) const;
  void TryAssignTextureParent(int state, engine::GameObject* panel);
  bool ColorCheckStateLocked(int state, int index) const;
  int ColorCheckCost(int state, int index) const;
  bool checkIfRewardedColor(int state, int index) const;
  void TryAssignColorParent(int state, engine::GameObject* panel);
  // Poses (true) and backdrops (false); the first panel registered is kept.
  bool CheckPoseOrBackdropStateLocked(bool isPose, int index) const;
  int CheckPoseOrBackdropCost(bool isPose, int index) const;
  bool checkIfPoseOrBackDropRewarded(bool isPose, int index) const;
  void TryAssignPoseOrBackdropParent(bool isPose, engine::GameObject* panel);
  bool CheckCharacterLocked(int index) const;
  int CharacterCheckCost(int index) const;
  bool checkIfRewardedCharacter(int index) const;
  bool TextureCheckStateLockedTop(int index) const { return IsLocked(UnlockGroup::topTexture, index); }
  bool TextureCheckStateLockedBottom(int index) const { return IsLocked(UnlockGroup::bottomTexture, index); }
  bool ColorCheckStateLockedTop(int index) const { return IsLocked(UnlockGroup::topColor, index); }
  bool ColorCheckStateLockedBottom(int index) const { return IsLocked(UnlockGroup::bottomColor, index); }

  // Paid unlock of one option, then the current step applies it.
  void PromptUnlock(int state, int index, bool isThisTextureOrColor, bool isThisTexture,
                    bool isThisPoseOrBackdrop, bool isThisPose);
  // Unlock after a watched ad, then the current step applies it.
  void PromptUnlockRewarded(int state, int index, bool isThisTextureOrColor, bool isThisTexture,
                            bool isThisPoseOrBackdrop, bool isThisPose);
  // Paid unlock of a top's or bottom's texture or colour for the single-garment steps.
  void PromptUnlockTop(int index, bool isThisTextureOrColor, bool isThisTexture);
  void PromptUnlockBottom(int index, bool isThisTextureOrColor, bool isThisTexture);
  // Paid unlock of character `index`; on success switches to it.
  void PromptUnlockCharacter(int index);
  // After a watched ad: unlocks character `index` if its button is found, then switches to it.
  void UnlockCharacterRewarded(int index);

  // Pays for one item from the balance; false (with the not-enough-money message and the item's
  // tick cleared) when the balance is short.
  bool UnlockItem(ItemLockedState& item, std::vector<bool>& lockedList);
  void unlockItemReward(ItemLockedState& item, std::vector<bool>& lockedList);

  void LoadAllLists();
  void SaveAllLists();
  // Development: forgets both saved texts.
  void ClearSavedLists();

 protected:
  void Awake() override;

 private:
  ItemLockedState* FindItem(UnlockGroup g, int index) const;
  void ApplyToCurrentStep(UnlockGroup g, int index);
  void PromptUnlockGarment(UnlockGroup g, int index);
  engine::Routine ResetCheckmark(engine::Ref<ItemLockedState> item);
};

}  // namespace game

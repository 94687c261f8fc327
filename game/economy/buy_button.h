#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace game {

class GroupSelector;
class ItemLockedState;
class ItemPurchase;

// The buy button of a shop item panel: pays for the chosen item through the unlock registry, or
// offers a rewarded video for an ad item, and shows the "owned" label once it is the player's.
// Its first child is the money label, its second the ad label.
class BuyButton : public engine::Component {
 public:
  // The panel's group selector; its object also carries the panel's ItemPurchase.
  engine::Ref<game::GroupSelector> GroupSelector;
  int unlockType = 0;
  engine::Ref<engine::GameObject> ownedText;
  engine::Template noAdsCanvas;
  int getIndex = 0;
  std::string showText;
  // After the item became the player's (the shop puts the preview on again).
  std::function<void(int index)> onOwned;

  // An item was chosen: the button now sells it, for money or for a video.
  void AssignIndexReference(int itemIndexRef);
  // Handlers, one per kind of panel.
  void BuyItem();
  void BuyColor();
  void BuyTexture();
  void BuyPose();
  void BuyBackDrop();

  ItemPurchase* Purchase() const;
  ItemLockedState* Selected() const;

 private:
  // Texture and colour items are sold for tops, bottoms and dresses alike.
  void BuyGarmentOption(bool texture);
  void BuyPoseOrBackdrop(bool pose);
  void MarkOwned();
  // Reads and clears the registry's success flag.
  bool TakeShopBuy();
  // The rewarded offer; `onReward` runs once the video was watched to the end.
  void OfferAd(const std::string& location, std::function<void(BuyButton&)> onReward);
};

}  // namespace game

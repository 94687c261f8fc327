/*
 * Sells the chosen item of a shop panel, either for balance money or for watching a rewarded
 * video. AssignIndexReference has to run first: it stores the item's index, which the handlers use
 * through Selected(). A money purchase goes through the registry's PromptUnlock, and its success
 * comes back in the game manager's shopBuy flag, which TakeShopBuy consumes. A video purchase goes
 * through OfferAd, whose callback unlocks the item later and so works from captured values and a
 * Ref to the button. Both paths end in MarkOwned and AfterOwned.
 */
#include "game/economy/buy_button.h"

#include <string>

#include "engine/core/objects.h"
#include "engine/ui/text.h"
#include "game/economy/checkmark.h"
#include "game/economy/coin_text.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/item_purchase.h"
#include "game/economy/unlockable_items.h"
#include "game/flow/game_manager.h"
#include "game/services/haptic_manager.h"
#include "game/styling/custom_state_tag.h"
#include "game/styling/group_selector.h"
#include "publisher/services.h"

namespace game {

using namespace engine;

namespace {

GameManager* GM() { return GameManager::instance.get(); }
UnlockableItems* Registry() { return UnlockableItems::instance.get(); }
// The mission number for analytics counts from 1: a levelCount of 4 is reported as 5, and 1 is
// used without a game manager.
int MissionId() { return GM() ? GM()->levelCount + 1 : 1; }
void LightHaptic() {
  if (HapticManager* h = HapticManager::instance.get()) h->LightHaptic();
}
GameObject* PanelOf(ItemLockedState& item) {
  Transform* parent = item.transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}
const char* WornLocation(int state) {
  switch (CustomizeStates(state)) {
    case CustomizeStates::hipBeltState: return ItemLockedState::hip;
    case CustomizeStates::shoeState: return ItemLockedState::shoe;
    case CustomizeStates::accState: return ItemLockedState::acce;
    case CustomizeStates::hairState: return ItemLockedState::hair;
    case CustomizeStates::waistBeltState: return ItemLockedState::waist;
    default: return "";
  }
}

}  // namespace

ItemPurchase* BuyButton::Purchase() const {
  game::GroupSelector* selector = GroupSelector.get();
  return selector ? selector->GetComponent<ItemPurchase>() : nullptr;
}

ItemLockedState* BuyButton::Selected() const {
  ItemPurchase* purchase = Purchase();
  return purchase ? purchase->Item(getIndex) : nullptr;
}

// The index is stored before the lookup because Selected() reads it. If no item is found,
// unlockType and both labels keep their earlier values.
void BuyButton::AssignIndexReference(int itemIndexRef) {
  getIndex = itemIndexRef;
  ItemLockedState* item = Selected();
  if (!item) return;
  unlockType = int(item->state);
  const bool ad = item->isRewarded;
  if (transform().childCount() > 0) {
    GameObject& money = transform().GetChild(0).gameObject();
    money.SetActive(!ad);
    // What the press pays: a fabric or colour is bought for every garment kind at once.
    int cost = item->UnlockCost();
    if (UnlockableItems* registry = Registry(); registry && item->isThisTopBottomOrDress)
      cost = registry->GarmentOptionCost(getIndex, !item->isThisColor);
    if (Text* price = money.GetComponentInChildren<Text>(true)) price->text = "Buy  " + CoinText(cost);
  }
  if (transform().childCount() > 1) transform().GetChild(1).gameObject().SetActive(ad);
}

void BuyButton::MarkOwned() {
  if (GameObject* owned = ownedText.get()) owned->SetActive(true);
  gameObject().SetActive(false);
}

// One success counts for one press: the flag is cleared as it is read, so a later failed purchase
// cannot pass as bought.
bool BuyButton::TakeShopBuy() {
  GameManager* gm = GM();
  if (!gm || !gm->shopBuy) return false;
  gm->shopBuy = false;
  return true;
}

void BuyButton::OfferAd(const std::string& location, std::function<void(BuyButton&)> onReward) {
  showText = location;
  auto& ads = publisher::Services::Get();
  const bool ready = ads.IsRewardedAdReady();
  // The click is logged before the readiness check, so presses that find no ad are counted too,
  // with adReady 0.
  ads.LogEvent(publisher::kAnalyticsTarget, "rvClicked",
               {{"location", location}, {"adReady", ready ? 1 : 0}, {"lastMissionID", MissionId()}});
  if (!ready) {
    if (!noAdsCanvas) return;
    // Over everything of the game's UI; a scene without it gets the panel over the shop itself.
    GameObject* ui = GameObject::Find("UI");
    Instantiate(noAdsCanvas, ui ? &ui->transform() : &transform().root());
    return;
  }
  // The video can end after this method has returned, and the button may be gone by then; the Ref
  // lets the callback notice and stop. The reward is also skipped when the video was not earned.
  Ref<BuyButton> self(this);
  ads.ShowRewardedAd(location, [self, location, onReward](bool earned) {
    BuyButton* b = self.get();
    if (!b || !earned) return;
    onReward(*b);
    publisher::Services::Get().LogEvent(publisher::kAnalyticsTarget, "rvWatched",
                                        {{"location", location}, {"lastMissionID", MissionId()}});
  });
}

namespace {
// Shows the tick of an item that has just become the player's and lets the shop preview it.
void AfterOwned(BuyButton& b, int index) {
  if (ItemPurchase* purchase = b.Purchase())
    if (auto* check = purchase->GetComponent<Checkmark>()) check->WhenClicked(index);
  if (b.onOwned) b.onOwned(index);
}
}  // namespace

void BuyButton::BuyItem() {
  LightHaptic();
  ItemLockedState* item = Selected();
  UnlockableItems* registry = Registry();
  if (!item || !registry) return;
  const int index = getIndex;
  if (!item->isRewarded) {
    registry->TryAssignParent(unlockType, PanelOf(*item));
    registry->PromptUnlock(unlockType, index, false, false, false, false);
    if (TakeShopBuy()) {
      MarkOwned();
      AfterOwned(*this, index);
    }
    return;
  }
  // Copied now because choosing another item while the offer is open would change unlockType and
  // getIndex; the video pays for the item that was pressed.
  const int state = unlockType;
  OfferAd(WornLocation(state), [state, index](BuyButton& b) {
    b.MarkOwned();
    if (UnlockableItems* r = Registry()) {
      if (ItemLockedState* it = b.Selected()) r->TryAssignParent(state, PanelOf(*it));
      r->PromptUnlockRewarded(state, index, false, false, false, false);
    }
    AfterOwned(b, index);
  });
}

void BuyButton::BuyColor() { BuyGarmentOption(false); }
void BuyButton::BuyTexture() { BuyGarmentOption(true); }

// One button item stands in for all three garment kinds: each pass retags it with state 1, 2 or 3
// and hands its panel to the registry for that kind. For a colour already owned for state 1 and
// priced 200 and 300 for the others, pass 1 is skipped and passes 2 and 3 prompt for 200 and then
// 300.
void BuyButton::BuyGarmentOption(bool texture) {
  LightHaptic();
  ItemLockedState* item = Selected();
  UnlockableItems* registry = Registry();
  if (!item || !registry) return;
  const int index = getIndex;
  auto assign = [texture](UnlockableItems& r, ItemLockedState& it, int state) {
    it.state = CustomizeStates(state);
    if (texture) r.TryAssignTextureParent(state, PanelOf(it));
    else r.TryAssignColorParent(state, PanelOf(it));
  };
  auto locked = [texture](UnlockableItems& r, int state, int i) {
    return texture ? r.TextureCheckStateLocked(state, i) : r.ColorCheckStateLocked(state, i);
  };
  if (!item->isRewarded) {
    // One purchase per garment kind, each at that kind's price. A kind that is already the
    // player's (a texture bought for tops is everybody's) is not paid for again.
    bool stillLocked = false;
    for (int state = 1; state <= 3; ++state) {
      ItemLockedState* it = Selected();
      if (!it) return;
      assign(*registry, *it, state);
      if (!locked(*registry, state, index)) continue;
      // Set before the prompt, since the item still carries the price of the previous kind or the
      // combined shop price.
      it->unlockCost = texture ? registry->TextureCheckCost(state, index) : registry->ColorCheckCost(state, index);
      registry->PromptUnlock(state, index, true, texture, false, false);
      // Checked again after the prompt: a kind that is still locked was not paid for, and it keeps
      // the option on sale even if the other kinds went through.
      stillLocked = stillLocked || locked(*registry, state, index);
    }
    unlockType = 3;
    // Read before the partial case returns, so a success from one of the kinds is not left set for
    // the next purchase.
    const bool bought = TakeShopBuy();
    if (stillLocked) {
      // Part of it could not be paid: it stays on sale for the kinds still locked.
      if (ItemLockedState* it = Selected()) {
        it->lockedState = true;
        if (GameObject* overlay = it->lockedObj.get()) overlay->SetActive(true);
      }
      return;
    }
    if (bought) {
      MarkOwned();
      AfterOwned(*this, index);
    }
    return;
  }
  OfferAd(texture ? ItemLockedState::texture : ItemLockedState::color, [texture, index, assign](BuyButton& b) {
    b.MarkOwned();
    UnlockableItems* r = Registry();
    // One video pays for all three kinds, so no lock or price is checked here. Without a registry
    // the loop does not run.
    for (int state = 1; state <= 3 && r; ++state) {
      ItemLockedState* it = b.Selected();
      if (!it) break;
      assign(*r, *it, state);
      r->PromptUnlockRewarded(state, index, true, texture, false, false);
    }
    b.unlockType = 3;
    AfterOwned(b, index);
  });
}

void BuyButton::BuyPose() { BuyPoseOrBackdrop(true); }
void BuyButton::BuyBackDrop() { BuyPoseOrBackdrop(false); }

void BuyButton::BuyPoseOrBackdrop(bool pose) {
  LightHaptic();
  ItemLockedState* item = Selected();
  UnlockableItems* registry = Registry();
  if (!item || !registry) return;
  const int index = getIndex;
  // Poses and backdrops have no garment state, so 0 is passed on and the last two flags of the
  // prompt say what is sold: the first marks the pair, the second picks pose over backdrop.
  unlockType = 0;
  const UnlockGroup group = pose ? UnlockGroup::pose : UnlockGroup::backdrop;
  if (!item->isRewarded) {
    // The shop's own panel is the one to look the item up in, whichever registered first.
    registry->AssignParent(group, PanelOf(*item));
    registry->PromptUnlock(0, index, false, false, true, pose);
    if (TakeShopBuy()) {
      MarkOwned();
      AfterOwned(*this, index);
    }
    return;
  }
  OfferAd(pose ? ItemLockedState::pose : "BackDropSelection", [pose, group, index](BuyButton& b) {
    b.unlockType = 0;
    b.MarkOwned();
    if (UnlockableItems* r = Registry()) {
      if (ItemLockedState* it = b.Selected()) r->AssignParent(group, PanelOf(*it));
      r->PromptUnlockRewarded(0, index, false, false, true, pose);
    }
    AfterOwned(b, index);
  });
}

}  // namespace game

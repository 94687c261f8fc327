// The bot in the shop: on some days it opens the shop from the thrift shop (mostly on days its
// balance covers a priced item), looks through a few tabs trying items on, buys one it can
// afford and now and then one through a rewarded video, and goes back. Whatever it bought it
// looks for again, unlocked, in the styling steps of the levels that follow.

#include <algorithm>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "content/ui/shop_ui.h"
#include "engine/core/objects.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/economy/buy_button.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/item_purchase.h"
#include "game/economy/no_available_ads.h"
#include "game/economy/shop_canvas.h"
#include "game/economy/unlockable_items.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/saved_keys.h"
#include "game/social/photo_mode.h"
#include "game/styling/customize_step.h"
#include "game/thriftshop/new_intro.h"

namespace app {

using namespace engine;
using game::UnlockGroup;

namespace {

// Runs a shop visit as a state machine: a call to Play queues at most one tap, and phase_ and
// tabPos_ keep the place for the next call. While a ShopCanvas exists, PlayShop works through a
// random plan of tabs; the first call after it is gone writes the visit to the journal. Purchases
// seen to unlock go into awaiting_, which the NoteMet overloads empty as the pieces turn up in
// later steps. Tabs travel as plain numbers, so these values must keep the order of barSelection,
// itemPanel and kShopTabNames, which are indexed with them.
enum Tab { hair, acc, shoe, waist, hip, fabric, colour, pose, backdrop };

// The registry groups an item of a tab is sold in (colours are sold for all three garments).
std::vector<UnlockGroup> GroupsOf(int tab) {
  switch (tab) {
    case hair: return {UnlockGroup::hair};
    case acc: return {UnlockGroup::accessory};
    case shoe: return {UnlockGroup::shoe};
    case waist: return {UnlockGroup::waistBelt};
    case hip: return {UnlockGroup::hipBelt};
    case fabric: return {UnlockGroup::topTexture, UnlockGroup::bottomTexture, UnlockGroup::dressTexture};
    case colour: return {UnlockGroup::topColor, UnlockGroup::bottomColor, UnlockGroup::dressColor};
    case pose: return {UnlockGroup::pose};
    default: return {UnlockGroup::backdrop};
  }
}

// One locked group is enough to call the item locked, so a colour counts as bought once the top,
// bottom and dress groups are all open at that index. With no registry the answer is also
// "locked", which keeps an unconfirmed purchase out of bought_.
bool StillLocked(int tab, int index) {
  game::UnlockableItems* registry = game::UnlockableItems::instance.get();
  if (!registry) return true;
  for (UnlockGroup g : GroupsOf(tab))
    if (registry->IsLocked(g, index)) return true;
  return false;
}

// The money a tab's item `index` takes from the balance, as its badge shows it (a fabric or a
// colour is sold for every garment kind at once); 0 when it is free, owned or a video item.
int ShopPrice(game::UnlockableItems& registry, int tab, int index) {
  const UnlockGroup first = GroupsOf(tab).front();
  if (!registry.IsLocked(first, index) || registry.IsRewardedItem(first, index)) return 0;
  if (tab == fabric || tab == colour) return registry.GarmentOptionCost(index, tab == fabric);
  return registry.CostOf(first, index);
}

// The tabs the level track has opened (the shop hides the others).
std::vector<int> OpenTabs() {
  const int unlocked = Prefs::GetInt(game::keys::ToUnlock, 0);
  std::vector<int> tabs;
  for (int tab = hair; tab <= backdrop; ++tab) {
    if ((tab == hair && unlocked < 1) || (tab == acc && unlocked < 2) || (tab == waist && unlocked < 3)) continue;
    tabs.push_back(tab);
  }
  return tabs;
}

// The first open tab with a priced item the balance covers, or -1.
int TabWithAffordableItem() {
  game::UnlockableItems* registry = game::UnlockableItems::instance.get();
  if (!registry) return -1;
  const int balance = Prefs::GetInt(game::keys::balance, 0);
  for (int tab : OpenTabs()) {
    const int count = int(registry->LockList(GroupsOf(tab).front()).size());
    for (int i = 0; i < count; ++i)
      if (const int price = ShopPrice(*registry, tab, i); price > 0 && price <= balance) return tab;
  }
  return -1;
}

// A press that acts at once (a purchase, the way back): at a hand's pace for a person, without
// the near miss of a choice.
void Press(AutoplayContext& ctx, Vec2 at) {
  if (ctx.person()) ctx.pointer.MoveTo(at, ctx.HandFrames(ctx.pointer.position(), at)).Wait(ctx.Between(2, 8));
  ctx.pointer.Tap(at);
}

// Filled when the item is tapped, before the buy button is pressed, so the same record can end up
// either in bought_ or in the refused list. A video purchase has price 0.
struct Purchase {
  int tab = 0, index = 0;
  std::string how;  // "money" or "video"
  int price = 0;
};

Json Describe(const Purchase& p) {
  return {{"tab", content::kShopTabNames[p.tab]}, {"index", p.index}, {"how", p.how}, {"price", p.price}};
}

class ShopPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    if (game::ShopCanvas* shop = game::ShopCanvas::instance.get()) return PlayShop(*shop, ctx);
    if (inShop_) FinishVisit();
    if (auto* styling = dynamic_cast<game::CustomizeStep*>(step)) NoteMet(*styling);
    if (auto* photo = dynamic_cast<game::PhotoMode*>(step)) NoteMet(*photo);
    auto* intro = dynamic_cast<game::NewIntro*>(step);
    if (!intro || !intro->canClick || intro == decided_.get()) return false;
    decided_ = intro;
    game::GameManager* gm = game::GameManager::instance.get();
    // Spends when it can; otherwise it browses now and then.
    const double go = TabWithAffordableItem() >= 0 ? 0.8 : gm && gm->levelCount > 0 ? 0.4 : 0.3;
    if (!gm || !ctx.Chance(go) || !ClaimSideTrip(ctx)) return false;
    GameObject* button = GameObject::Find("ShopButton");
    if (auto p = ctx.PressOn(button ? button->GetComponent<Button>() : nullptr)) {
      ctx.TapChoice(*p);
      ctx.pointer.Wait(ctx.Between(40, 70));
      return true;
    }
    return false;
  }

 private:
  // A tab goes through openTab, tryOn, choose, buy and check in this order. It can be left early
  // through NextTab, when its button can't be pressed, nothing suits, or the buy button is not
  // available.
  enum class Phase { openTab, tryOn, choose, buy, check, next };

  bool PlayShop(game::ShopCanvas& shop, AutoplayContext& ctx) {
    if (!inShop_) StartVisit(shop, ctx);
    // A video was asked for and none could be shown: the notice goes.
    for (game::NoAvailableAds* notice : FindObjectsOfType<game::NoAvailableAds>()) {
      Transform* ok = notice->transform().Find("Card/OK");
      if (auto p = ctx.PressOn(ok ? ok->GetComponent<Button>() : nullptr)) {
        ++noAds_;
        Press(ctx, *p);
        ctx.pointer.Wait(ctx.Between(20, 40));
        return true;
      }
    }
    if (tabPos_ >= int(plan_.size())) return Leave(shop, ctx);
    const int tab = plan_[size_t(tabPos_)];
    game::ItemPurchase* items = PanelOf(shop, tab);
    switch (phase_) {
      case Phase::openTab: {
        GameObject* button = tab < int(shop.barSelection.size()) ? shop.barSelection[size_t(tab)].get() : nullptr;
        if (shop.CurrentTab() == tab) {
          phase_ = Phase::tryOn;
          ctx.waitFrames = ctx.Between(15, 30);
          return true;
        }
        if (auto p = ctx.PressOn(button ? button->GetComponent<Button>() : nullptr)) {
          ctx.TapChoice(*p);
          ctx.pointer.Wait(ctx.Between(30, 50));  // the camera glides to the tab's view
          return true;
        }
        return NextTab(ctx);
      }
      case Phase::tryOn: {
        if (tryOns_-- > 0 && items)
          if (auto p = Pick(*items, ctx, [](game::ItemLockedState&) { return true; })) {
            ctx.TapChoice(p->second);
            ctx.pointer.Wait(ctx.Between(25, 50));
            visited_.push_back(content::kShopTabNames[tab]);
            ++previews_;
            return true;
          }
        phase_ = Phase::choose;
        ctx.waitFrames = 5;
        return true;
      }
      case Phase::choose: {
        if (!items) return NextTab(ctx);
        const int balance = Prefs::GetInt(game::keys::balance, 0);
        // A priced one it can pay for, once a visit; a video one now and then.
        if (!boughtWithMoney_)
          if (auto p = Pick(*items, ctx, [balance](game::ItemLockedState& s) {
                return s.LockedState() && !s.isRewarded && s.UnlockCost() > 0 && s.UnlockCost() <= balance;
              })) {
            pending_ = {tab, p->first, "money", items->Item(p->first)->UnlockCost()};
            boughtWithMoney_ = true;
            phase_ = Phase::buy;
            ctx.TapChoice(p->second);
            ctx.pointer.Wait(ctx.Between(20, 40));
            return true;
          }
        if (!askedForVideo_ && ctx.Chance(0.6))
          if (auto p = Pick(*items, ctx, [](game::ItemLockedState& s) { return s.LockedState() && s.isRewarded; })) {
            pending_ = {tab, p->first, "video", 0};
            askedForVideo_ = true;
            phase_ = Phase::buy;
            ctx.TapChoice(p->second);
            ctx.pointer.Wait(ctx.Between(20, 40));
            return true;
          }
        return NextTab(ctx);
      }
      case Phase::buy: {
        GameObject* buy = items ? items->button.get() : nullptr;
        if (auto p = ctx.PressOn(buy ? buy->GetComponent<Button>() : nullptr)) {
          phase_ = Phase::check;
          checks_ = 0;
          Press(ctx, *p);
          ctx.pointer.Wait(ctx.Between(30, 50));
          return true;
        }
        refused_.push_back(Describe(pending_));
        return NextTab(ctx);
      }
      case Phase::check: {
        // The video plays first (the publisher's player watches it through).
        if (!StillLocked(pending_.tab, pending_.index)) {
          bought_.push_back(pending_);
          awaiting_.push_back(pending_);
          ctx.waitFrames = ctx.Between(30, 50);  // a look at the new piece
          return NextTab(ctx);
        }
        if (++checks_ < 4) {
          ctx.waitFrames = 20;
          return true;
        }
        refused_.push_back(Describe(pending_));
        return NextTab(ctx);
      }
      case Phase::next: return NextTab(ctx);
    }
    return false;
  }

  void StartVisit(game::ShopCanvas& shop, AutoplayContext& ctx) {
    inShop_ = true;
    plan_.clear();
    visited_.clear();
    bought_.clear();
    refused_.clear();
    previews_ = noAds_ = 0;
    boughtWithMoney_ = askedForVideo_ = false;
    std::vector<int> open;
    for (int i = 0; i < int(shop.barSelection.size()); ++i)
      if (GameObject* b = shop.barSelection[size_t(i)].get(); b && b->activeSelf()) open.push_back(i);
    int want = std::min(int(open.size()), ctx.Between(2, 4));
    // The tab with something it can pay for is among those it looks through.
    if (auto it = std::find(open.begin(), open.end(), TabWithAffordableItem()); it != open.end()) {
      plan_.push_back(*it);
      open.erase(it);
      --want;
    }
    for (int k = 0; k < want && !open.empty(); ++k) {
      const int at = ctx.Between(0, int(open.size()) - 1);
      plan_.push_back(open[size_t(at)]);
      open.erase(open.begin() + at);
    }
    tabPos_ = 0;
    BeginTab(ctx);
    ctx.waitFrames = ctx.Between(30, 50);  // the shop fades in
  }

  void BeginTab(AutoplayContext& ctx) {
    phase_ = Phase::openTab;
    tryOns_ = ctx.Between(1, 3);
  }

  bool NextTab(AutoplayContext& ctx) {
    ++tabPos_;
    BeginTab(ctx);
    // Keeps a wait the caller has already set, such as the look at a new piece, and fills in 10
    // frames where there is none.
    if (ctx.waitFrames <= 0) ctx.waitFrames = 10;
    return true;
  }

  bool Leave(game::ShopCanvas& shop, AutoplayContext& ctx) {
    Transform* back = shop.transform().Find("ShopScreen/BackButton");
    if (auto p = ctx.PressOn(back ? back->GetComponent<Button>() : nullptr)) {
      Press(ctx, *p);
      ctx.pointer.Wait(ctx.Between(30, 50));
      return true;
    }
    ctx.waitFrames = 10;
    return true;
  }

  // Writes the visit into the record of the day it comes before.
  void FinishVisit() {
    // Cleared first thing, so the visit is written once, though Play keeps being called without a
    // shop.
    inShop_ = false;
    Json tabs = Json::array();
    // visited_ has one entry per item tried on, so repeats are dropped here and the first order
    // kept: hair, hair, shoe becomes hair, shoe.
    for (const std::string& t : visited_)
      if (std::find(tabs.begin(), tabs.end(), t) == tabs.end()) tabs.push_back(t);
    Json bought = Json::array();
    for (const Purchase& p : bought_) bought.push_back(Describe(p));
    game::PlayJournal::SetFieldOfNextDay(
        "shop", {{"tabs", tabs}, {"previews", previews_}, {"bought", bought}, {"refused", refused_}, {"noAds", noAds_}});
  }

  // The item panel of a tab, by its selection keeper.
  static game::ItemPurchase* PanelOf(game::ShopCanvas& shop, int tab) {
    // Null stands for a tab without a panel, a panel not on show, or one with no ItemPurchase in
    // it. The phases then skip trying on and buying.
    GameObject* panel = tab < int(shop.itemPanel.size()) ? shop.itemPanel[size_t(tab)].get() : nullptr;
    return panel && panel->activeInHierarchy() ? panel->GetComponentInChildren<game::ItemPurchase>() : nullptr;
  }

  // An item the predicate accepts, among those drawn and pressable, with where to press it.
  template <class Pred>
  std::optional<std::pair<int, Vec2>> Pick(game::ItemPurchase& items, AutoplayContext& ctx, Pred pred) {
    std::vector<std::pair<int, Vec2>> options;
    for (int i = 0; i < int(items.toggle.size()); ++i) {
      game::ItemLockedState* lock = items.Item(i);
      Toggle* toggle = items.toggle[size_t(i)].get();
      if (!lock || !pred(*lock)) continue;
      if (auto p = ctx.PressOn(toggle); p && toggle->enabled()) options.emplace_back(i, *p);
    }
    if (options.empty()) return std::nullopt;
    return options[size_t(ctx.Between(0, int(options.size()) - 1))];
  }

  // A bought piece on the option sheet of a later level, where it must show unlocked.
  void Met(const Purchase& p, game::ItemLockedState* option) {
    // A missing option is noted as not unlocked, the same as one still showing its lock.
    met_.push_back({{"tab", content::kShopTabNames[p.tab]}, {"index", p.index}, {"how", p.how},
                    {"unlocked", option && !option->LockedState()}});
    game::PlayJournal::SetField("shopItemsMet", met_);
  }

  void NoteMet(game::CustomizeStep& styling) {
    if (awaiting_.empty()) return;
    if (&styling != lastStyling_.get()) {
      lastStyling_ = styling;
      // met_ holds the finds of one day, so a changed levelCount starts an empty list before
      // anything is added.
      if (day_ != CurrentDay()) met_ = Json::array(), day_ = CurrentDay();
    }
    for (auto it = awaiting_.begin(); it != awaiting_.end();) {
      GameObject* group = nullptr;
      switch (it->tab) {
        case hair: group = styling.hair.get(); break;
        case acc: group = styling.acce.get(); break;
        case shoe: group = styling.shoe.get(); break;
        case waist: group = styling.waist.get(); break;
        case hip: group = styling.hip.get(); break;
        // One garment's sheet stands for all three, top before bottom before dress, because
        // StillLocked required the index to be open in each group.
        case fabric: group = styling.topTex ? styling.topTex.get() : styling.botTex ? styling.botTex.get() : styling.dresTex.get(); break;
        case colour: group = styling.topCol ? styling.topCol.get() : styling.botCol ? styling.botCol.get() : styling.dressCol.get(); break;
        // Poses and backdrops have no sheet here; they stay in awaiting_ for the photo overload.
        default: break;
      }
      // Only a sheet on show has read its badges from the registry.
      if (group && group->activeInHierarchy() && it->index < group->transform().childCount()) {
        Met(*it, group->transform().GetChild(it->index).GetComponent<game::ItemLockedState>());
        it = awaiting_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void NoteMet(game::PhotoMode& photo) {
    if (day_ != CurrentDay()) met_ = Json::array(), day_ = CurrentDay();
    for (auto it = awaiting_.begin(); it != awaiting_.end();) {
      const bool isPose = it->tab == pose;
      // For any tab but pose this yields the backdrop panel, so the test below must also check the
      // tab, or a waiting shoe would be looked up among the backdrops.
      Transform* panel = (isPose ? photo.pose : photo.backdrop).get();
      if ((it->tab == pose || it->tab == backdrop) && panel && panel->gameObject().activeInHierarchy()) {
        Met(*it, photo.Item(isPose, it->index));
        it = awaiting_.erase(it);
      } else {
        ++it;
      }
    }
  }

  static int CurrentDay() {
    game::GameManager* gm = game::GameManager::instance.get();
    // -1 is also the starting value of day_, and stands for no known day.
    return gm ? gm->levelCount : -1;
  }

  Ref<game::NewIntro> decided_;
  bool inShop_ = false;
  std::vector<int> plan_;
  int tabPos_ = 0, tryOns_ = 0, checks_ = 0, previews_ = 0, noAds_ = 0;
  Phase phase_ = Phase::openTab;
  bool boughtWithMoney_ = false, askedForVideo_ = false;
  Purchase pending_;
  std::vector<std::string> visited_;
  std::vector<Purchase> bought_, awaiting_;
  Json refused_ = Json::array();
  Ref<game::CustomizeStep> lastStyling_;
  Json met_ = Json::array();
  int day_ = -1;
};

}  // namespace

std::unique_ptr<StepPlayer> MakeShopPlayer() { return std::make_unique<ShopPlayer>(); }

}  // namespace app

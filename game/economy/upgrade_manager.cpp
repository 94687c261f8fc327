/*
 * Sells room upgrades and keeps the saved balance, the level fields and the room's look in step.
 * Buy either takes the price and raises the level, or hands over to OfferAd, whose callback raises
 * the level without payment; both routes then save and refresh through AfterUpgrade. The stored
 * balance is the authority and the field a copy, so code that spends or adds money reads it again
 * first. UpdateUI works out the prices Buy charges, so it must run before a purchase and after a
 * level change. Entering and leaving the room are coroutines that also switch cameras.
 */
#include "game/economy/upgrade_manager.h"

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/render/renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/economy/coin_text.h"
#include "game/economy/decoration_stages.h"
#include "game/economy/upgrade_prices.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/saved_keys.h"
#include "game/flow/utility.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/utils.h"
#include "game/styling/garment_records.h"
#include "publisher/services.h"

namespace game {

using namespace engine;

namespace {

// Without a game manager this is 0, which keeps the notification hidden and stops EnterRoom from
// marking the room as seen.
int LevelCount() {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->levelCount : 0;
}

const UpgradePrices* PricesOn(const Ref<GameObject>& parent) {
  GameObject* p = parent.get();
  return p ? p->GetComponent<UpgradePrices>() : nullptr;
}

// Null when the parent is unset or has no list; MaxLevel then answers 0 and UpdateDecorations
// leaves the material as it is.
const TextureList* LooksOn(const Ref<GameObject>& parent) {
  GameObject* p = parent.get();
  return p ? p->GetComponent<TextureList>() : nullptr;
}

void SetText(Text* t, const std::string& s) {
  if (t) t->text = s;
}

// A tag's text size; a text that shrinks to fit grows back no larger than it.
void SetFontSize(Text& t, float size) {
  t.fontSize = size;
  if (t.resizeTextForBestFit) t.resizeTextMaxSize = size;
}

void ButtonFeedback() {
  if (SoundManager* s = SoundManager::instance.get()) s->TriggerSound(0);
  if (HapticManager* h = HapticManager::instance.get()) h->ButtonHaptic();
}

}  // namespace

// Any other name counts as the floor. UpdateUI passes the same three texts as literals, so a
// change here must be made there too, or impressions and clicks are reported under different
// locations.
const char* UpgradeLocation(const std::string& item) {
  if (item == "decor") return "DecorUpgrade";
  if (item == "wall") return "WallUpgrade";
  return "FloorUpgrade";
}

void UpgradeManager::Awake() {
  instance = this;
  // The floor key stands for all four: if it is absent, this is a first start. The transaction
  // keeps an interrupted start from saving that key without the others, which would then never be
  // filled in here.
  if (!Prefs::HasKey(keys::floorLevel)) {
    auto tx = Prefs::BeginTransaction();
    Prefs::SetInt(keys::floorLevel, 0);
    Prefs::SetInt(keys::wallLevel, 0);
    Prefs::SetInt(keys::decorLevel, 0);
    Prefs::SetInt(keys::balance, 0);
    tx.Commit();
  }
  // The levels must be loaded before the looks and prices are worked out from them. Nothing has
  // just been bought, so no sparkle.
  SyncLocalVariables();
  UpdateDecorations(false, "all");
  UpdateUI();
  // The room is drawn only while it is open.
  Utils::SetVisible(upgradeEnvironment, false);
  UpdateBalance.Invoke();
}

void UpgradeManager::SyncLocalVariables() {
  balance = Prefs::GetInt(keys::balance, 0);
  floorLevel = Prefs::GetInt(keys::floorLevel, 0);
  wallLevel = Prefs::GetInt(keys::wallLevel, 0);
  decorLevel = Prefs::GetInt(keys::decorLevel, 0);
}

// Writes all four fields whatever changed, so each must be current. A stale balance would
// overwrite money stored since it was read, which is why Buy and the ad callback read it again
// first.
void UpgradeManager::SaveLocalVariables() {
  // The payment and the level it bought land together or not at all.
  auto tx = Prefs::BeginTransaction();
  Prefs::SetInt(keys::balance, balance);
  Prefs::SetInt(keys::floorLevel, floorLevel);
  Prefs::SetInt(keys::wallLevel, wallLevel);
  Prefs::SetInt(keys::decorLevel, decorLevel);
  tx.Commit();
  PlayJournal::SetField("balance", balance);
}

// Levels count from 0, so five textures give a maximum of 4. With no list the answer is 0 and with
// an empty one -1; either way a track at level 0 is already at its maximum and is not sold.
int UpgradeManager::MaxLevel(const std::string& item) const {
  if (item == "decor") {
    const DecorationStages* d = decorationScript.get();
    return d ? d->DecorationsCount() - 1 : 0;
  }
  const TextureList* looks = LooksOn(item == "wall" ? wallParent : floorParent);
  return looks ? int(looks->textures.size()) - 1 : 0;
}

bool UpgradeManager::IsAtMax(const std::string& item) const {
  const int level = item == "decor" ? decorLevel : item == "wall" ? wallLevel : floorLevel;
  // Not a test for equality, so a saved level beyond the end of a shorter list also counts as the
  // maximum.
  return level >= MaxLevel(item);
}

// Points at the field itself so that callers can raise the level in place. An unknown name gives
// null here, while MaxLevel and IsAtMax take it for the floor, so Buy checks this first.
int* UpgradeManager::LevelOf(const std::string& item) {
  if (item == "decor") return &decorLevel;
  if (item == "wall") return &wallLevel;
  if (item == "floor") return &floorLevel;
  return nullptr;
}

bool UpgradeManager::CheckBalanceEnoughForItem(int cost) {
  // The recap and the first-launch grant write the stored balance directly; read it fresh so a
  // check never runs on a stale copy.
  balance = Prefs::GetInt(keys::balance, 0);
  return balance >= cost;
}

bool UpgradeManager::BuyCustomizeItem(int cost) {
  ButtonFeedback();
  balance = Prefs::GetInt(keys::balance, 0);
  // A negative cost would add money, so it is refused too. With a balance of 300, a cost of 300
  // passes and leaves 0, while 301 is refused.
  if (cost < 0 || cost > balance) {
    Log("Purchase of " + std::to_string(cost) + " refused: the balance is " + std::to_string(balance));
    return false;
  }
  balance -= cost;
  Prefs::SetInt(keys::balance, balance);
  PlayJournal::SetField("balance", balance);
  // Displays read the saved value again, so the event must come after the write.
  UpdateBalance.Invoke();
  return true;
}

void UpgradeManager::Buy(const std::string& item) {
  ButtonFeedback();
  int* level = LevelOf(item);
  if (!level) return;
  // A track at its last look has nothing left to sell, whatever reaches this handler.
  if (IsAtMax(item)) return;
  balance = Prefs::GetInt(keys::balance, 0);
  // The price UpdateUI last stored for the next level. With a balance of 500 and a price of 200,
  // 300 is left and the level rises by one; with a balance of 150 nothing is taken and the ad is
  // offered.
  const int price = item == "decor" ? currentDecorPrice : item == "wall" ? currentWallPrice : currentFloorPrice;
  if (balance >= price) {
    balance -= price;
    ++*level;
    SaveLocalVariables();
    AfterUpgrade(item);
    return;
  }
  OfferAd(item);
}

void UpgradeManager::OfferAd(const std::string& item) {
  auto& ads = publisher::Services::Get();
  const bool ready = ads.IsRewardedAdReady();
  const std::string location = UpgradeLocation(item);
  const int mission = LevelCount() + 1;
  ads.LogEvent(publisher::kAnalyticsTarget, "rvClicked",
               {{"location", location}, {"adReady", ready ? 1 : 0}, {"lastMissionID", mission}});
  // The buttons show the readiness found at the last UpdateUI, so it is asked again at the press.
  if (!ready) {
    if (noAdsCanvas) Instantiate(noAdsCanvas, &transform());
    return;
  }
  // The ad ends later, when this manager may be gone; the callback looks it up through the
  // reference instead of holding a bare pointer.
  Ref<UpgradeManager> self(this);
  ads.ShowRewardedAd(location, [self, item, location, mission](bool rewarded) {
    UpgradeManager* m = self.get();
    if (!m || !rewarded) return;
    int* level = m->LevelOf(item);
    // The level may have changed while the ad ran, so the limit is tested again before the reward
    // is given.
    if (!level || m->IsAtMax(item)) return;
    ++*level;
    publisher::Services::Get().LogEvent(publisher::kAnalyticsTarget, "rvWatched",
                                        {{"location", location}, {"lastMissionID", mission}});
    // Saving writes the balance as well, so it is refreshed to keep money stored during the ad.
    m->balance = Prefs::GetInt(keys::balance, 0);
    m->SaveLocalVariables();
    m->AfterUpgrade(item);
  });
}

// The item must be a known track, as the level pointer is used unchecked; both callers have tested
// it.
void UpgradeManager::AfterUpgrade(const std::string& item) {
  Log("Room " + item + " upgraded to level " + std::to_string(*LevelOf(item)));
  UpdateDecorations(true, item);
  UpdateUI();
}

// Turns a price tag into a free offer by changing its image, text and size and hiding the second
// child. UpdateUI undoes this at its start, so anything else changed here must be restored there.
void UpgradeManager::ShowAsAdOffer(UIImage* tag, const char* location, bool panelShown, bool ready) {
  if (!tag) return;
  tag->sprite = RewardedSprite;
  Transform& t = tag->transform();
  if (t.childCount() > 1) t.GetChild(1).gameObject().SetActive(false);
  if (t.childCount() > 0)
    if (auto* text = t.GetChild(0).GetComponent<Text>()) {
      text->text = "FREE";
      SetFontSize(*text, 25);
    }
  // UpdateUI also runs at start-up, so an impression is reported only while the panel is on
  // screen.
  if (panelShown)
    publisher::Services::Get().LogEvent(publisher::kAnalyticsTarget, "rvImpression",
                                        {{"location", std::string(location)},
                                         {"adReady", ready ? 1 : 0},
                                         {"lastMissionID", LevelCount()}});
  // The tag and its parent may each carry a button; both follow the ad's readiness.
  if (auto* b = tag->GetComponent<Button>()) b->interactable = ready;
  if (Transform* parent = t.parent())
    if (auto* b = parent->GetComponent<Button>()) b->interactable = ready;
}

void UpgradeManager::UpdateUI() {
  balance = Prefs::GetInt(keys::balance, balance);
  SetText(balancetext.get(), CoinText(balance));
  SetText(floorLevelHeader.get(), "Level " + std::to_string(floorLevel));
  SetText(wallLevelHeader.get(), "Level " + std::to_string(wallLevel));
  SetText(decorHeaderLevel.get(), "Level " + std::to_string(decorLevel));

  // Every tag goes back to its money form first, since a tag turned into an offer earlier may now
  // be affordable.
  for (UIImage* tag : {price1.get(), price2.get(), price3.get()}) {
    if (!tag) continue;
    tag->sprite = origSprite;
    Transform& t = tag->transform();
    if (t.childCount() > 1) t.GetChild(1).gameObject().SetActive(true);
    if (t.childCount() > 0)
      if (auto* text = t.GetChild(0).GetComponent<Text>()) SetFontSize(*text, 35);
    if (auto* b = tag->GetComponent<Button>()) b->interactable = true;
    if (Transform* parent = t.parent())
      if (auto* b = parent->GetComponent<Button>()) b->interactable = true;
  }

  // The references let the loop below write straight into the manager's current price fields.
  struct Track {
    const char* item;
    int level;
    Ref<Text>& header;
    Ref<GameObject>& priceObject;
    Ref<CanvasGroup>& buyButton;
    Ref<GameObject>& parent;
    int& price;
  };
  Track tracks[] = {
      {"floor", floorLevel, floorLevelHeader, floorPriceObject, floorBuyButton, floorParent, currentFloorPrice},
      {"wall", wallLevel, wallLevelHeader, wallPriceObject, wallBuyButton, wallParent, currentWallPrice},
      {"decor", decorLevel, decorHeaderLevel, decorPriceObject, decorBuyButton, decorationsParent, currentDecorPrice},
  };
  const bool roomSeen = Prefs::GetInt(keys::roomUpgrade, 0) != 0;
  for (Track& tr : tracks) {
    const bool atMax = IsAtMax(tr.item);
    Utils::SetVisible(tr.priceObject, !atMax);
    if (CanvasGroup* g = tr.buyButton.get()) {
      g->interactable = !atMax;
      g->alpha = atMax ? 0.5f : 1.0f;
    }
    if (atMax) {
      SetText(tr.header.get(), "MAX");
      continue;
    }
    const UpgradePrices* prices = PricesOn(tr.parent);
    // The price is that of the next level: at level 2 with prices 0, 100, 250, 400 it is entry 3,
    // so 400. A track at its maximum skips this and keeps its old price, so the checks below test
    // for the maximum first.
    tr.price = prices ? prices->PriceOf(tr.level + 1) : 0;
    if (GameObject* p = tr.priceObject.get())
      if (p->transform().childCount() > 0)
        if (auto* text = p->transform().GetChild(0).GetComponent<Text>()) text->text = CoinText(tr.price);
    if (balance >= tr.price && LevelCount() != 0 && !roomSeen) Utils::SetVisible(notif, true);
  }

  const bool panelShown = upgradeUIPanel && upgradeUIPanel->activeInHierarchy();
  const bool ready = publisher::Services::Get().IsRewardedAdReady();
  // The tags are numbered decorations, floor, wall, which is not the order of the tracks above.
  if (!IsAtMax("decor") && balance < currentDecorPrice) ShowAsAdOffer(price1.get(), "DecorUpgrade", panelShown, ready);
  if (!IsAtMax("floor") && balance < currentFloorPrice) ShowAsAdOffer(price2.get(), "FloorUpgrade", panelShown, ready);
  if (!IsAtMax("wall") && balance < currentWallPrice) ShowAsAdOffer(price3.get(), "WallUpgrade", panelShown, ready);
}

void UpgradeManager::UpdateDecorations(bool sparkle, const std::string& item) {
  auto look = [](const Ref<GameObject>& parent, int level) -> std::shared_ptr<Material> {
    const TextureList* looks = LooksOn(parent);
    if (!looks || looks->textures.empty()) return nullptr;
    // Level 7 with five textures shows the last one, index 4, instead of reading past the end.
    return looks->textures[size_t(std::clamp(level, 0, int(looks->textures.size()) - 1))];
  };
  if (Renderer* r = floorRenderer.get())
    if (auto m = look(floorParent, floorLevel)) r->SetSharedMaterial(m);
  if (Renderer* r = wallRenderer.get())
    if (auto m = look(wallParent, wallLevel)) r->SetSharedMaterial(m);
  struct Set {
    const char* item;
    DecorationStages* stages;
    int level;
  };
  for (const Set& s : {Set{"decor", decorationScript.get(), decorLevel},
                       Set{"wall", wallDecorationScript.get(), wallLevel},
                       Set{"floor", floorDecorationScript.get(), floorLevel}}) {
    if (!s.stages) continue;
    // A named track is refreshed with the caller's sparkle even when the purchase has just brought
    // it to its maximum.
    if (item == s.item || (item == "all" && !IsAtMax(s.item))) s.stages->UpdateDecorations(s.level, sparkle);
    // A maxed track still shows what it bought.
    else if (item == "all") s.stages->UpdateDecorations(s.level, false);
  }
}

void UpgradeManager::ToggleEnvironment(bool mainEnvironment) {
  Utils::SetVisible(upgradeEnvironment, false);
  Utils::SetVisible(mainGameEnvironment, false);
  Utils::SetVisible(mainEnvironment ? mainGameEnvironment : upgradeEnvironment, true);
}

// Stops a running LeaveRoom, whose delayed steps would otherwise switch the fader and cameras
// after the room has opened.
void UpgradeManager::ToUpgradePanel() {
  StopAllCoroutines();
  StartCoroutine(EnterRoom());
}

void UpgradeManager::ToMainMenupanel() {
  StopAllCoroutines();
  StartCoroutine(LeaveRoom());
}

Routine UpgradeManager::EnterRoom() {
  Log("Room opened");
  roomOpen_ = true;
  Utils::SetVisible(gameMainObject, false);
  // Set before UpdateUI runs below, which would otherwise show the notification again just after
  // it is hidden.
  if (LevelCount() != 0) Prefs::SetInt(keys::roomUpgrade, 1);
  balance = Prefs::GetInt(keys::balance, 0);
  SetText(balancetext.get(), CoinText(balance));
  UpdateBalance.Invoke();
  Utils::SetVisible(persistentPanel, false);
  // The panel must be active before UpdateUI, which reports ad impressions only for a visible
  // panel.
  Utils::SetVisible(upgradeUIPanel, true);
  // Off until the end of the frame and then on, so the fader is enabled anew at each entry even if
  // it was still on.
  Utils::SetVisible(fader, false);
  Utils::SetVisible(notif, false);
  Utils::SetVisible(upgradeEnvironment, true);
  UpdateUI();
  co_await WaitForEndOfFrame{};
  Utils::SetVisible(fader, true);
  co_await WaitForSeconds{0.05f};
  if (VirtualCamera* cam = menuUpgradeCam.get()) {
    // The screen under the room keeps its own camera order; it comes back on leaving.
    savedPriorities_.clear();
    for (VirtualCamera* vc : FindObjectsOfType<VirtualCamera>(true)) savedPriorities_.emplace_back(vc, vc->priority);
    Utility::SetVirtualCameraSolo(*cam);
  }
}

Routine UpgradeManager::LeaveRoom() {
  roomOpen_ = false;
  Utils::SetVisible(upgradeEnvironment, false);
  Utils::SetVisible(gameMainObject, true);
  Utils::SetVisible(persistentPanel, true);
  Utils::SetVisible(upgradeUIPanel, false);
  Utils::SetVisible(notif, false);
  Utils::SetVisible(fader, false);
  co_await WaitForEndOfFrame{};
  Utils::SetVisible(fader, true);
  co_await WaitForSeconds{0.05f};
  if (VirtualCamera* cam = menuOriginalCam.get()) {
    Utility::SetVirtualCameraSolo(*cam);
  } else {
    for (auto& [vc, priority] : savedPriorities_)
      if (VirtualCamera* c = vc.get()) c->priority = priority;
    // Comes after the loop, because the saved list can hold the room camera too and would give it
    // back its old priority.
    if (VirtualCamera* room = menuUpgradeCam.get()) room->priority = 0;
  }
  savedPriorities_.clear();
}

void UpgradeManager::Earn(int amount) {
  // Zero or negative amounts change nothing and raise no event.
  if (amount <= 0) return;
  balance = Prefs::GetInt(keys::balance, 0) + amount;
  Prefs::SetInt(keys::balance, balance);
  PlayJournal::SetField("balance", balance);
  UpdateBalance.Invoke();
}

void UpgradeManager::AddManyCash() {
  Prefs::SetInt(keys::balance, 99999);
  balance = 99999;
  UpdateBalance.Invoke();
}

void UpgradeManager::RemoveCash() {
  Prefs::SetInt(keys::balance, 0);
  balance = 0;
  UpdateBalance.Invoke();
}

// Writes only the saved levels; SyncLocalVariables loads them into the fields.
void UpgradeManager::ResetUpgradeLevel() {
  Prefs::SetInt(keys::floorLevel, 0);
  Prefs::SetInt(keys::wallLevel, 0);
  Prefs::SetInt(keys::decorLevel, 0);
}

}  // namespace game

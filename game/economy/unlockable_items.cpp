#include "game/economy/unlockable_items.h"

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/storage/prefs.h"
#include "game/economy/checkmark.h"
#include "game/economy/item_locked_state.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/saved_values.h"

namespace game {

using namespace engine;

namespace {

template <class Record>
using Members = std::vector<std::pair<const char*, std::vector<bool> Record::*>>;

const Members<ItemLists>& ListMembers() {
  static const Members<ItemLists> m = {
      {"hairListLocked", &ItemLists::hairListLocked},
      {"accessoryListLocked", &ItemLists::accessoryListLocked},
      {"topTextureListLocked", &ItemLists::topTextureListLocked},
      {"topColorListLocked", &ItemLists::topColorListLocked},
      {"bottomTextureListLocked", &ItemLists::bottomTextureListLocked},
      {"bottomColorListLocked", &ItemLists::bottomColorListLocked},
      {"dressTextureListLocked", &ItemLists::dressTextureListLocked},
      {"dressColorListLocked", &ItemLists::dressColorListLocked},
      {"waistBeltListLocked", &ItemLists::waistBeltListLocked},
      {"hipBeltListLocked", &ItemLists::hipBeltListLocked},
      {"shoeListLocked", &ItemLists::shoeListLocked},
      {"poseListLocked", &ItemLists::poseListLocked},
      {"backdropListLocked", &ItemLists::backdropListLocked},
      {"characterLocked", &ItemLists::characterLocked},
  };
  return m;
}

const Members<ItemRewardedAds>& AdMembers() {
  static const Members<ItemRewardedAds> m = {
      {"hairRewardedLocked", &ItemRewardedAds::hairRewardedLocked},
      {"acceRewardedLocked", &ItemRewardedAds::acceRewardedLocked},
      {"topTexRewardedLocked", &ItemRewardedAds::topTexRewardedLocked},
      {"topColRewardedLocked", &ItemRewardedAds::topColRewardedLocked},
      {"botTexRewardedLocked", &ItemRewardedAds::botTexRewardedLocked},
      {"botColRewardedLocked", &ItemRewardedAds::botColRewardedLocked},
      {"dresTexRewardedLocked", &ItemRewardedAds::dresTexRewardedLocked},
      {"dresColRewardedLocked", &ItemRewardedAds::dresColRewardedLocked},
      {"waistRewardedLocked", &ItemRewardedAds::waistRewardedLocked},
      {"hipRewardedLocked", &ItemRewardedAds::hipRewardedLocked},
      {"shoeRewardedLocked", &ItemRewardedAds::shoeRewardedLocked},
      {"poseRewardedLocked", &ItemRewardedAds::poseRewardedLocked},
      {"backDropRewardedLocked", &ItemRewardedAds::backDropRewardedLocked},
      {"characterRewardedLocked", &ItemRewardedAds::characterRewardedLocked},
  };
  return m;
}

template <class Record>
std::string Dump(const Record& r, const Members<Record>& members) {
  Json j = Json::object();
  for (const auto& [name, field] : members) {
    Json a = Json::array();
    for (bool b : r.*field) a.push_back(b);
    j[name] = std::move(a);
  }
  return DumpJson(j);
}

template <class Record>
bool Parse(const std::string& text, Record& out, const Members<Record>& members, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::string parseError;
  auto j = ParseJson(text, &parseError);
  if (!j) return fail(parseError);
  if (!j->is_object()) return fail("not a JSON object");
  Record r;
  for (const auto& [name, field] : members) {
    auto it = j->find(name);
    if (it == j->end()) return fail(std::string("member ") + name + " is missing");
    if (!it->is_array()) return fail(std::string("member ") + name + " is not an array");
    for (const Json& b : *it) {
      if (!b.is_boolean()) return fail(std::string("member ") + name + " holds a value that is not true or false");
      (r.*field).push_back(b.get<bool>());
    }
  }
  out = std::move(r);
  return true;
}

bool At(const std::vector<bool>& list, int index) {
  return index >= 0 && index < int(list.size()) && list[size_t(index)];
}
void Clear(std::vector<bool>& list, int index) {
  if (index >= 0 && index < int(list.size())) list[size_t(index)] = false;
}

}  // namespace

std::string ToJsonText(const ItemLists& lists) { return Dump(lists, ListMembers()); }
std::string ToJsonText(const ItemRewardedAds& lists) { return Dump(lists, AdMembers()); }
bool FromJsonText(const std::string& text, ItemLists& out, std::string* error) {
  return Parse(text, out, ListMembers(), error);
}
bool FromJsonText(const std::string& text, ItemRewardedAds& out, std::string* error) {
  return Parse(text, out, AdMembers(), error);
}

void UnlockableItems::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  LoadAllLists();
}

void UnlockableItems::LoadAllLists() {
  // A damaged text keeps the authored lists rather than unlocking or locking everything; the
  // next unlock writes a good text over it.
  std::string error;
  const std::string lists = Prefs::GetString(keys::ItemLists);
  if (!lists.empty() && !FromJsonText(lists, itemList, &error))
    Log("Saved ItemLists ignored: " + error);
  const std::string ads = Prefs::GetString(keys::RewardedLists);
  if (!ads.empty() && !FromJsonText(ads, itemRewardedAds, &error))
    Log("Saved RewardedLists ignored: " + error);
  hipBeltListCount = int(itemList.hipBeltListLocked.size());
}

void UnlockableItems::SaveAllLists() {
  // Both texts change together or not at all.
  auto tx = Prefs::BeginTransaction();
  Prefs::SetString(keys::ItemLists, ToJsonText(itemList));
  Prefs::SetString(keys::RewardedLists, ToJsonText(itemRewardedAds));
  tx.Commit();
}

void UnlockableItems::ClearSavedLists() {
  Prefs::DeleteKey(keys::ItemLists);
  Prefs::DeleteKey(keys::RewardedLists);
}

bool UnlockableItems::CheckCharacterLocked(int index) const { return At(itemList.characterLocked, index); }
bool UnlockableItems::checkIfRewardedCharacter(int index) const {
  return At(itemRewardedAds.characterRewardedLocked, index);
}
int UnlockableItems::CharacterCheckCost(int index) const {
  return index >= 0 && index < int(characterCostList.size()) ? characterCostList[size_t(index)] : 0;
}

ItemLockedState* UnlockableItems::FindCharacterItem(int index) const {
  GameManager* gm = GameManager::instance.get();
  GameObject* panel = gm ? gm->character.get() : nullptr;
  if (!panel || index < 0 || index >= panel->transform().childCount()) return nullptr;
  return panel->transform().GetChild(index).GetComponent<ItemLockedState>();
}

bool UnlockableItems::UnlockItem(ItemLockedState& item, std::vector<bool>& lockedList) {
  const int balance = SavedValues::Counter(keys::balance);
  if (balance < item.UnlockCost()) {
    if (notEnoughMoney) Instantiate(notEnoughMoney, canvasParent ? &canvasParent->transform() : nullptr);
    StartCoroutine(ResetCheckmark(Ref<ItemLockedState>(&item)));
    return false;
  }
  Prefs::SetInt(keys::balance, balance - item.UnlockCost());
  GameManager::UpdateBalance.Invoke();
  item.UnlockItem();
  Clear(lockedList, item.Index());
  SaveAllLists();
  return true;
}

void UnlockableItems::unlockItemReward(ItemLockedState& item, std::vector<bool>& lockedList) {
  item.UnlockItem();
  Clear(lockedList, item.Index());
  SaveAllLists();
}

Routine UnlockableItems::ResetCheckmark(Ref<ItemLockedState> item) {
  co_await WaitForEndOfFrame{};
  ItemLockedState* s = item.get();
  if (!s) co_return;
  Transform* t = &s->transform();
  for (int i = 0; i < 4 && t; ++i) t = t->parent();
  if (!t) co_return;
  if (auto* check = t->GetComponent<Checkmark>()) check->DisableCheckmark(s->Index());
}

void UnlockableItems::PromptUnlockCharacter(int index) {
  ItemLockedState* item = FindCharacterItem(index);
  if (!item) return;
  if (!UnlockItem(*item, itemList.characterLocked)) return;
  if (GameManager* gm = GameManager::instance.get()) gm->changeCharacter(index);
}

void UnlockableItems::UnlockCharacterRewarded(int index) {
  if (ItemLockedState* item = FindCharacterItem(index)) {
    unlockItemReward(*item, itemList.characterLocked);
  } else {
    // The ad was watched: the character is the player's even without its button on screen.
    Clear(itemList.characterLocked, index);
    SaveAllLists();
  }
  if (GameManager* gm = GameManager::instance.get()) gm->changeCharacter(index);
}

}  // namespace game

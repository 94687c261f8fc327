/*
 * Keeps the lock flags and rewarded-ad flags of the customizing items, one list per UnlockGroup in
 * each of two records, and stores both records as JSON text in Prefs. Callers pass a state number
 * and flags, which GroupOf turns into a group; the group then indexes the tables that give its
 * flag list, cost list and panel. A prompt finds the item's button in that panel, takes the
 * payment or the reward, clears the flags, saves, and lets the current step or the game manager
 * apply the choice. A group's panel must be assigned before its prompts can find an item;
 * characters can fall back to the game manager's object.
 */
#include "game/economy/unlockable_items.h"

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/storage/prefs.h"
#include "game/economy/checkmark.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/unlock_targets.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/saved_values.h"
#include "game/flow/step.h"
#include "game/flow/steps_manager.h"

namespace game {

using namespace engine;

namespace {

// Pairs a JSON name with a pointer to the flag list it stands for. Dump and Parse walk the same
// table, so writing and reading cannot drift apart.
template <class Record>
using Members = std::vector<std::pair<const char*, std::vector<bool> Record::*>>;

// The position in this table is the numeric value of the UnlockGroup, because LockList and
// IsLocked index it with the group. The names are the keys in the saved text: Parse refuses a text
// that lacks one, so renaming or adding an entry makes texts saved earlier unreadable.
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

// Follows the same group order as ListMembers, since AdList and IsRewardedItem index it the same
// way. The cost and panel tables further down depend on that order too, so a new group needs an
// entry at the same position in all four.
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

// Writes each list as an array of booleans under its name: hair flags true, false become
// "hairListLocked": [true, false]. An empty list is still written as an empty array, because Parse
// treats an absent member as an error.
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

// Builds a separate record and moves it into out only after every member has passed, so a text
// that fails halfway leaves the caller's lists untouched. The error pointer may be null. Names
// that are not in the table are ignored.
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

// An index outside the list reads as false, so an item without an entry counts as neither locked
// nor rewarded.
bool At(const std::vector<bool>& list, int index) {
  return index >= 0 && index < int(list.size()) && list[size_t(index)];
}
// An index outside the list is ignored; the list is never made longer.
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

// The flags decide before the state does. State 2 with both texture flags set gives bottomTexture,
// with isThisTexture false it gives bottomColor, and with no flags it gives nothing, as worn items
// use 4 to 8. Poses and backdrops ignore the state. No combination gives the character group,
// which has methods of its own.
std::optional<UnlockGroup> GroupOf(int state, bool isThisTextureOrColor, bool isThisTexture,
                                   bool isThisPoseOrBackdrop, bool isThisPose) {
  if (isThisTextureOrColor) {
    switch (state) {
      case 1: return isThisTexture ? UnlockGroup::topTexture : UnlockGroup::topColor;
      case 2: return isThisTexture ? UnlockGroup::bottomTexture : UnlockGroup::bottomColor;
      case 3: return isThisTexture ? UnlockGroup::dressTexture : UnlockGroup::dressColor;
      default: return std::nullopt;
    }
  }
  if (isThisPoseOrBackdrop) return isThisPose ? UnlockGroup::pose : UnlockGroup::backdrop;
  switch (state) {
    case 4: return UnlockGroup::hipBelt;
    case 5: return UnlockGroup::shoe;
    case 6: return UnlockGroup::accessory;
    case 7: return UnlockGroup::hair;
    case 8: return UnlockGroup::waistBelt;
    default: return std::nullopt;
  }
}

bool IsTextureGroup(UnlockGroup g) {
  return g == UnlockGroup::topTexture || g == UnlockGroup::bottomTexture || g == UnlockGroup::dressTexture;
}

namespace {

// Logs an unknown state and returns nothing, which the queries below turn into false or a cost of
// 0 and the assigning methods into no action.
std::optional<UnlockGroup> WornGroup(int state) {
  if (auto g = GroupOf(state, false, false, false, false)) return g;
  Log("Invalid State For Unlockables");
  return std::nullopt;
}
// The caller supplies the message, so the log tells a failed cost query from a failed lock query.
std::optional<UnlockGroup> TextureGroup(int state, const char* invalid) {
  if (auto g = GroupOf(state, true, true, false, false)) return g;
  Log(invalid);
  return std::nullopt;
}
std::optional<UnlockGroup> ColorGroup(int state, const char* invalid) {
  if (auto g = GroupOf(state, true, false, false, false)) return g;
  Log(invalid);
  return std::nullopt;
}

}  // namespace

// Returns the member itself and not a copy: changes through it reach the next save, and UnlockItem
// recognizes texture lists by their address. The group is not range-checked.
std::vector<bool>& UnlockableItems::LockList(UnlockGroup g) {
  return itemList.*(ListMembers()[size_t(g)].second);
}
std::vector<bool>& UnlockableItems::AdList(UnlockGroup g) {
  return itemRewardedAds.*(AdMembers()[size_t(g)].second);
}

bool UnlockableItems::IsLocked(UnlockGroup g, int index) const {
  return At(itemList.*(ListMembers()[size_t(g)].second), index);
}
bool UnlockableItems::IsRewardedItem(UnlockGroup g, int index) const {
  return At(itemRewardedAds.*(AdMembers()[size_t(g)].second), index);
}
// Adds up what is still locked at this index for the three garment kinds. Say index 3 is locked
// for tops at 100 and bottoms at 120 but open for dresses: as a colour it costs 100 + 120 = 220,
// as a texture only 100, because the loop stops at the first locked kind.
int UnlockableItems::GarmentOptionCost(int index, bool texture) const {
  const UnlockGroup textures[] = {UnlockGroup::topTexture, UnlockGroup::bottomTexture, UnlockGroup::dressTexture};
  const UnlockGroup colours[] = {UnlockGroup::topColor, UnlockGroup::bottomColor, UnlockGroup::dressColor};
  int total = 0;
  for (UnlockGroup g : texture ? textures : colours) {
    if (!IsLocked(g, index)) continue;
    total += CostOf(g, index);
    if (texture) break;  // the first purchase unlocks it for the other kinds
  }
  return total;
}

// The table must keep the order of UnlockGroup, as the group is used directly as its index. An
// index without a price gives 0.
int UnlockableItems::CostOf(UnlockGroup g, int index) const {
  static const std::vector<int> UnlockableItems::*costs[kUnlockGroupCount] = {
      &UnlockableItems::hairCostList,          &UnlockableItems::accessoryCostList,
      &UnlockableItems::topTextureCostList,    &UnlockableItems::topColorCostList,
      &UnlockableItems::bottomTextureCostList, &UnlockableItems::bottomColorCostList,
      &UnlockableItems::dressTextureCostList,  &UnlockableItems::dressColorCostList,
      &UnlockableItems::waistBeltCostList,     &UnlockableItems::hipBeltCostList,
      &UnlockableItems::shoeCostList,          &UnlockableItems::poseCostList,
      &UnlockableItems::backdropCostList,      &UnlockableItems::characterCostList};
  const std::vector<int>& list = this->*costs[size_t(g)];
  return index >= 0 && index < int(list.size()) ? list[size_t(index)] : 0;
}

// The three texture groups share one location and so do the three colour groups, so the result
// alone does not tell which garment is meant.
const char* UnlockableItems::LocationOf(UnlockGroup g) {
  switch (g) {
    case UnlockGroup::hair: return ItemLockedState::hair;
    case UnlockGroup::accessory: return ItemLockedState::acce;
    case UnlockGroup::topTexture:
    case UnlockGroup::bottomTexture:
    case UnlockGroup::dressTexture: return ItemLockedState::texture;
    case UnlockGroup::topColor:
    case UnlockGroup::bottomColor:
    case UnlockGroup::dressColor: return ItemLockedState::color;
    case UnlockGroup::waistBelt: return ItemLockedState::waist;
    case UnlockGroup::hipBelt: return ItemLockedState::hip;
    case UnlockGroup::shoe: return ItemLockedState::shoe;
    case UnlockGroup::pose: return ItemLockedState::pose;
    case UnlockGroup::backdrop: return ItemLockedState::backdrop;
    case UnlockGroup::character: return ItemLockedState::character;
  }
  return "";
}

namespace {
// Gives a pointer to member instead of a reference, so that the const PanelOf and the assigning
// methods can share one table. It is in the order of UnlockGroup as well.
Ref<GameObject> UnlockableItems::*PanelMember(UnlockGroup g) {
  static Ref<GameObject> UnlockableItems::*panels[kUnlockGroupCount] = {
      &UnlockableItems::hairGroupParent,          &UnlockableItems::accessoryGroupParent,
      &UnlockableItems::topTextureGroupParent,    &UnlockableItems::topColorGroupParent,
      &UnlockableItems::bottomTextureGroupParent, &UnlockableItems::bottomColorGroupParent,
      &UnlockableItems::dressTextureGroupParent,  &UnlockableItems::dressColorGroupParent,
      &UnlockableItems::waistBeltGroupParent,     &UnlockableItems::hipBeltGroupParent,
      &UnlockableItems::shoeGroupParent,          &UnlockableItems::poseGroupParent,
      &UnlockableItems::backdropGroupParent,      &UnlockableItems::characterGroupParent};
  return panels[size_t(g)];
}
}  // namespace

// Replaces whatever panel was assigned before, unlike TryAssignPoseOrBackdropParent, which keeps
// the one already there.
void UnlockableItems::AssignParent(UnlockGroup g, GameObject* panel) { this->*PanelMember(g) = panel; }

// Only characters have a fallback, the game manager's character object. Other groups return null
// until their panel is assigned, or once that panel is gone.
GameObject* UnlockableItems::PanelOf(UnlockGroup g) const {
  if (GameObject* p = (this->*PanelMember(g)).get()) return p;
  if (g == UnlockGroup::character)
    if (GameManager* gm = GameManager::instance.get()) return gm->character.get();
  return nullptr;
}

// An unknown state is logged and reported as not locked.
bool UnlockableItems::CheckStateLocked(int state, int index) const {
  auto g = WornGroup(state);
  return g && IsLocked(*g, index);
}
int UnlockableItems::CheckCost(int state, int index) const {
  auto g = WornGroup(state);
  return g ? CostOf(*g, index) : 0;
}
bool UnlockableItems::checkIfStateRewarded(int state, int index) const {
  auto g = WornGroup(state);
  return g && IsRewardedItem(*g, index);
}
void UnlockableItems::TryAssignParent(int state, GameObject* panel) {
  if (auto g = WornGroup(state)) AssignParent(*g, panel);
}

// Takes the garment states 1 to 3 for top, bottom and dress; the worn item states 4 to 8 are
// invalid here.
bool UnlockableItems::TextureCheckStateLocked(int state, int index) const {
  auto g = TextureGroup(state, "Invalid Texture State For Unlockables");
  return g && IsLocked(*g, index);
}
int UnlockableItems::TextureCheckCost(int state, int index) const {
  auto g = TextureGroup(state, "Invalid Cost For Unlockables");
  return g ? CostOf(*g, index) : 0;
}
bool UnlockableItems::checkIfRewardedTex(int state, int index) const {
  auto g = TextureGroup(state, "Invalid Texture State For Unlockables");
  return g && IsRewardedItem(*g, index);
}
void UnlockableItems::TryAssignTextureParent(int state, GameObject* panel) {
  if (auto g = TextureGroup(state, "Invalid State For Unlockables")) AssignParent(*g, panel);
}

// Uses the same garment states as the texture queries but reads the colour lists, where each
// garment kind keeps its own flag.
bool UnlockableItems::ColorCheckStateLocked(int state, int index) const {
  auto g = ColorGroup(state, "Invalid Color State For Unlockables");
  return g && IsLocked(*g, index);
}
int UnlockableItems::ColorCheckCost(int state, int index) const {
  auto g = ColorGroup(state, "Invalid Cost For Unlockables");
  return g ? CostOf(*g, index) : 0;
}
bool UnlockableItems::checkIfRewardedColor(int state, int index) const {
  auto g = ColorGroup(state, "Invalid Color State For Unlockables");
  return g && IsRewardedItem(*g, index);
}
void UnlockableItems::TryAssignColorParent(int state, GameObject* panel) {
  if (auto g = ColorGroup(state, "Invalid State For Unlockables")) AssignParent(*g, panel);
}

bool UnlockableItems::CheckPoseOrBackdropStateLocked(bool isPose, int index) const {
  return IsLocked(isPose ? UnlockGroup::pose : UnlockGroup::backdrop, index);
}
int UnlockableItems::CheckPoseOrBackdropCost(bool isPose, int index) const {
  return CostOf(isPose ? UnlockGroup::pose : UnlockGroup::backdrop, index);
}
bool UnlockableItems::checkIfPoseOrBackDropRewarded(bool isPose, int index) const {
  return IsRewardedItem(isPose ? UnlockGroup::pose : UnlockGroup::backdrop, index);
}
void UnlockableItems::TryAssignPoseOrBackdropParent(bool isPose, GameObject* panel) {
  Ref<GameObject>& slot = this->*PanelMember(isPose ? UnlockGroup::pose : UnlockGroup::backdrop);
  // The first panel stays until its reference becomes empty, so repeated calls do not move the
  // group to another panel.
  if (!slot) slot = panel;
}

bool UnlockableItems::CheckCharacterLocked(int index) const { return IsLocked(UnlockGroup::character, index); }
bool UnlockableItems::checkIfRewardedCharacter(int index) const {
  return IsRewardedItem(UnlockGroup::character, index);
}
int UnlockableItems::CharacterCheckCost(int index) const { return CostOf(UnlockGroup::character, index); }

void UnlockableItems::Awake() {
  // A second instance removes its own object and returns before loading, so the first one keeps
  // its lists and stays registered.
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
  // The two texts are judged separately: a damaged one leaves its own record as authored and does
  // not stop the other from loading.
  const std::string ads = Prefs::GetString(keys::RewardedLists);
  if (!ads.empty() && !FromJsonText(ads, itemRewardedAds, &error))
    Log("Saved RewardedLists ignored: " + error);
  // Counted after loading, because a saved list replaces the authored one and brings its own
  // length.
  hipBeltListCount = int(itemList.hipBeltListLocked.size());
}

void UnlockableItems::SaveAllLists() {
  // Both texts change together or not at all.
  auto tx = Prefs::BeginTransaction();
  Prefs::SetString(keys::ItemLists, ToJsonText(itemList));
  Prefs::SetString(keys::RewardedLists, ToJsonText(itemRewardedAds));
  tx.Commit();
}

// Removes only the saved texts. The lists in memory keep their values, and the next SaveAllLists
// writes them out again.
void UnlockableItems::ClearSavedLists() {
  Prefs::DeleteKey(keys::ItemLists);
  Prefs::DeleteKey(keys::RewardedLists);
}

// The item's index is also its child position in the panel, so the order of the buttons must match
// the order of the flag and cost lists. Returns null for a missing panel, an index outside the
// children or a child without the component.
ItemLockedState* UnlockableItems::FindItem(UnlockGroup g, int index) const {
  GameObject* panel = PanelOf(g);
  if (!panel || index < 0 || index >= panel->transform().childCount()) return nullptr;
  return panel->transform().GetChild(index).GetComponent<ItemLockedState>();
}

// Pays first and unlocks afterwards, so a false result means that no flag was changed and nothing
// was saved. lockedList has to be one of this object's own lists, not a copy: its address shows
// whether a texture is being bought, and the save reads the members.
bool UnlockableItems::UnlockItem(ItemLockedState& item, std::vector<bool>& lockedList) {
  const int cost = item.UnlockCost();
  UpgradeManager* upgrades = UpgradeManager::instance.get();
  // A balance equal to the cost is enough when the saved counter is compared directly.
  const bool enough = upgrades ? upgrades->CheckBalanceEnoughForItem(cost) : SavedValues::Counter(keys::balance) >= cost;
  if (!enough) {
    if (notEnoughMoney) Instantiate(notEnoughMoney, canvasParent ? &canvasParent->transform() : nullptr);
    // Passes a Ref because the coroutine resumes later, when the item may no longer exist.
    StartCoroutine(ResetCheckmark(Ref<ItemLockedState>(&item)));
    return false;
  }
  if (upgrades) {
    // The purchase can still be refused after the balance check, and then the item stays locked.
    if (!upgrades->BuyCustomizeItem(cost)) return false;
  } else {
    Prefs::SetInt(keys::balance, Prefs::GetInt(keys::balance, 0) - cost);
    // This branch changes the stored balance directly, so it has to announce the change itself.
    UpgradeManager::UpdateBalance.Invoke();
  }
  item.UnlockItem();
  const int i = item.Index();
  // Textures are shared by tops, bottoms and dresses.
  for (UnlockGroup g : {UnlockGroup::topTexture, UnlockGroup::bottomTexture, UnlockGroup::dressTexture})
    if (&lockedList == &LockList(g)) {
      // Buying texture 4 for a bottom clears index 4 in the top, bottom and dress lists. A colour
      // list matches none of the three addresses, so only its own flag is cleared further down.
      for (UnlockGroup other : {UnlockGroup::topTexture, UnlockGroup::bottomTexture, UnlockGroup::dressTexture})
        Clear(LockList(other), i);
      Clear(AdList(UnlockGroup::topTexture), i);
    }
  Clear(lockedList, i);
  // Saving comes after the last flag change; otherwise the stored text would still show the item
  // as locked.
  SaveAllLists();
  return true;
}

// Unlocks without payment and accepts a lock list or an ad list. Given a texture lock list, it
// clears the lock and ad flags of all three garment kinds. Given any other list, an ad list
// included, it clears just the one flag.
void UnlockableItems::unlockItemReward(ItemLockedState& item, std::vector<bool>& lockedList) {
  item.UnlockItem();
  const int i = item.Index();
  for (UnlockGroup g : {UnlockGroup::topTexture, UnlockGroup::bottomTexture, UnlockGroup::dressTexture})
    if (&lockedList == &LockList(g))
      for (UnlockGroup other : {UnlockGroup::topTexture, UnlockGroup::bottomTexture, UnlockGroup::dressTexture}) {
        Clear(LockList(other), i);
        Clear(AdList(other), i);
      }
  Clear(lockedList, i);
  SaveAllLists();
}

Routine UnlockableItems::ResetCheckmark(Ref<ItemLockedState> item) {
  // The item can be destroyed during this wait, so the reference is resolved only afterwards.
  co_await WaitForEndOfFrame{};
  ItemLockedState* s = item.get();
  if (!s) co_return;
  Transform* t = &s->transform();
  // The Checkmark is expected exactly four parents above the item. In a shallower tree the climb
  // ends at null and nothing is reset.
  for (int i = 0; i < 4 && t; ++i) t = t->parent();
  if (!t) co_return;
  if (auto* check = t->GetComponent<Checkmark>()) check->DisableCheckmark(s->Index());
}

// Has the running step apply the option as if it had been chosen there. With no current step, or a
// step that does not implement the matching interface, nothing happens and the unlock still
// stands.
void UnlockableItems::ApplyToCurrentStep(UnlockGroup g, int index) {
  StepsManager* steps = StepsManager::instance.get();
  Step* step = steps ? steps->GetCurrentStep() : nullptr;
  if (!step) return;
  // Photo options are finished here and never reach the garment interface.
  if (g == UnlockGroup::pose || g == UnlockGroup::backdrop) {
    if (auto* photo = dynamic_cast<PhotoOptionTarget*>(step)) {
      if (g == UnlockGroup::pose) photo->SetPose(index);
      else photo->SetBackdrop(index);
    }
    return;
  }
  auto* target = dynamic_cast<GarmentOptionTarget*>(step);
  if (!target) return;
  switch (g) {
    // Only the index is passed on, so the step itself must know whether it is styling a top, a
    // bottom or a dress.
    case UnlockGroup::topTexture:
    case UnlockGroup::bottomTexture:
    case UnlockGroup::dressTexture: target->ChangeMaterial(index); break;
    case UnlockGroup::topColor:
    case UnlockGroup::bottomColor:
    case UnlockGroup::dressColor: target->ChangeColorTexture(index); break;
    case UnlockGroup::hipBelt: target->HipBeltChange(index); break;
    case UnlockGroup::shoe: target->ShoeChange(index); break;
    case UnlockGroup::accessory: target->AccessoriesChange(index); break;
    case UnlockGroup::hair: target->HairChange(index); break;
    case UnlockGroup::waistBelt: target->WaistBeltChange(index); break;
    // Characters end up here; their prompts go through the game manager's changeCharacter instead.
    default: break;
  }
}

void UnlockableItems::PromptUnlock(int state, int index, bool isThisTextureOrColor, bool isThisTexture,
                                   bool isThisPoseOrBackdrop, bool isThisPose) {
  auto g = GroupOf(state, isThisTextureOrColor, isThisTexture, isThisPoseOrBackdrop, isThisPose);
  if (!g) {
    // Only worn item states are logged; an unknown garment state returns silently.
    if (!isThisTextureOrColor && !isThisPoseOrBackdrop) Log("Invalid State For Unlockables");
    return;
  }
  ItemLockedState* item = FindItem(*g, index);
  if (!item) return;
  // A failed purchase stops here, so shopBuy stays as it was and the step is not asked to apply an
  // item that is still locked. For hair, isFlagged is also cleared.
  if (!UnlockItem(*item, LockList(*g))) {
    if (*g == UnlockGroup::hair)
      if (GameManager* gm = GameManager::instance.get()) gm->isFlagged = false;
    return;
  }
  // Set before the option is applied, so code that runs inside the step's change already sees it.
  if (GameManager* gm = GameManager::instance.get()) gm->shopBuy = true;
  ApplyToCurrentStep(*g, index);
}

void UnlockableItems::PromptUnlockRewarded(int state, int index, bool isThisTextureOrColor, bool isThisTexture,
                                           bool isThisPoseOrBackdrop, bool isThisPose) {
  auto g = GroupOf(state, isThisTextureOrColor, isThisTexture, isThisPoseOrBackdrop, isThisPose);
  if (!g) {
    if (!isThisTextureOrColor && !isThisPoseOrBackdrop) Log("Invalid State For Unlockables");
    return;
  }
  ItemLockedState* item = FindItem(*g, index);
  if (!item) return;
  if (GameManager* gm = GameManager::instance.get()) gm->isUnlocked = true;
  // The first call clears the lock and the second the ad flag. For a colour or a worn item the ad
  // flag would stay set without the second call; for a texture the first has already cleared both.
  // The item's own UnlockItem therefore runs twice for one reward.
  unlockItemReward(*item, LockList(*g));
  unlockItemReward(*item, AdList(*g));
  ApplyToCurrentStep(*g, index);
}

// Buys and applies like PromptUnlock, but takes the group directly and leaves the game manager's
// flags alone.
void UnlockableItems::PromptUnlockGarment(UnlockGroup g, int index) {
  ItemLockedState* item = FindItem(g, index);
  if (!item || !UnlockItem(*item, LockList(g))) return;
  ApplyToCurrentStep(g, index);
}

// Does nothing unless the option is a texture or a colour. A texture bought here opens for bottoms
// and dresses too, a colour for tops only.
void UnlockableItems::PromptUnlockTop(int index, bool isThisTextureOrColor, bool isThisTexture) {
  if (isThisTextureOrColor) PromptUnlockGarment(isThisTexture ? UnlockGroup::topTexture : UnlockGroup::topColor, index);
}

void UnlockableItems::PromptUnlockBottom(int index, bool isThisTextureOrColor, bool isThisTexture) {
  if (isThisTextureOrColor)
    PromptUnlockGarment(isThisTexture ? UnlockGroup::bottomTexture : UnlockGroup::bottomColor, index);
}

void UnlockableItems::PromptUnlockCharacter(int index) {
  ItemLockedState* item = FindItem(UnlockGroup::character, index);
  if (!item) return;
  // If the purchase fails, the player keeps the current character.
  if (!UnlockItem(*item, itemList.characterLocked)) return;
  if (GameManager* gm = GameManager::instance.get()) gm->changeCharacter(index);
}

void UnlockableItems::UnlockCharacterRewarded(int index) {
  if (ItemLockedState* item = FindItem(UnlockGroup::character, index)) {
    // This call clears the flag and saves; the other branch has no button to update and does those
    // two steps itself.
    unlockItemReward(*item, itemList.characterLocked);
  } else {
    // The ad was watched: the character is the player's even without its button on screen.
    Clear(itemList.characterLocked, index);
    SaveAllLists();
  }
  // Runs after both branches, so the new character is shown whether or not its button was found.
  if (GameManager* gm = GameManager::instance.get()) gm->changeCharacter(index);
}

}  // namespace game

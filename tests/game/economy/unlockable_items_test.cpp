/*
 * Exercises the registry of locked items for thirteen item groups with one shared set of tests.
 * Each GroupCase supplies the state number and flags that lead to its group; the fixture builds a
 * registry and a panel of three buttons from it. Tests seed the key-value store, call Load, prompt
 * an unlock, then compare the buttons with the lists saved as JSON text. A smaller suite covers
 * the textures shared between garments, and a plain test covers state numbers that belong to no
 * group.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/unlockable_items.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "publisher/recording_services.h"

using namespace engine;
using namespace game;

namespace {

// How an item button of one group is marked.
struct GroupCase {
  const char* name;
  UnlockGroup group;
  int state;
  // The state alone does not identify a group. State 1 with textureOrColor is TopTexture or
  // TopColour depending on colour, and state 0 with poseOrBackdrop is Pose or Backdrop depending
  // on pose.
  bool textureOrColor, colour, poseOrBackdrop, pose;
};

// Every group holds three items: 0 free, 1 sold for 50, 2 unlocked by an ad. Each group's
// panel of three buttons registers itself when shown.
class RegistryTest : public ::testing::TestWithParam<GroupCase> {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    Prefs::Use(&store);
    publisher::Services::Use(&services);
  }
  void TearDown() override {
    SceneManager::ClearRegistry();
    publisher::Services::Use(nullptr);
    Prefs::Use(nullptr);
    SetLogEcho(true);
  }
  // Called by each test and not by SetUp, because saved values must be in the store before the
  // scene creates its managers. A second call builds the scene anew over the same store.
  void Load() {
    SceneManager::RegisterScene(1, "Registry", [this] { Build(); });
    runner.engine().LoadSceneNow(1);
    runner.Step();
  }

  static GameObject& Child(const std::string& name, GameObject& parent) {
    return GameObject::Create(name, &parent.transform());
  }

  static void Fill(UnlockableItems& r) {
    for (int g = 0; g < kUnlockGroupCount; ++g) {
      // Item 2 carries both flags: an ad item is also a locked one, so a reward has to clear the
      // two lists together.
      r.LockList(UnlockGroup(g)) = {false, true, true};
      r.AdList(UnlockGroup(g)) = {false, false, true};
    }
    for (auto* costs : {&r.hairCostList, &r.accessoryCostList, &r.topTextureCostList, &r.topColorCostList,
                        &r.bottomTextureCostList, &r.bottomColorCostList, &r.dressTextureCostList,
                        &r.dressColorCostList, &r.waistBeltCostList, &r.hipBeltCostList, &r.shoeCostList,
                        &r.poseCostList, &r.backdropCostList, &r.characterCostList})
      *costs = {0, 50, 0};
  }

  void Build() {
    auto& registry = GameObject::Create("UnlockableItems").AddComponent<UnlockableItems>();
    Fill(registry);
    registry.notEnoughMoney = Template{"NotEnoughMoney", [](GameObject&) {}};
    GameObject::Create("UpgradeManager").AddComponent<UpgradeManager>();
    const GroupCase c = GetParam();
    panel = &GameObject::Create("Panel");
    for (int i = 0; i < 3; ++i) {
      GameObject& item = Child("Item" + std::to_string(i), *panel);
      // The test never assigns lockedObj or costText; the component finds them in this hierarchy.
      // Keep the nesting and the child order: Frame then Lock, and Cost then Coin under the badge.
      Child("Tick", Child("Frame", item));
      GameObject& badge = Child("Badge", Child("Lock", item));
      badge.AddComponent<UIImage>();
      Child("Cost", badge).AddComponent<Text>();
      Child("Coin", badge);
      item.AddComponent<Toggle>();
      auto& lock = item.AddComponent<ItemLockedState>();
      lock.state = CustomizeStates(c.state);
      lock.isThisTopBottomOrDress = c.textureOrColor;
      lock.isThisColor = c.colour;
      lock.isThisPoseOrBackdrop = c.poseOrBackdrop;
      lock.isThisPose = c.pose;
      lock.isThisCharacter = c.group == UnlockGroup::character;
      lock.lockReward = std::make_shared<Sprite>();
    }
    if (c.group == UnlockGroup::character) registry.characterGroupParent = *panel;
  }

  UnlockableItems& registry() { return *UnlockableItems::instance; }
  ItemLockedState& Item(int i) { return *panel->transform().GetChild(i).GetComponent<ItemLockedState>(); }
  void Prompt(int index) {
    const GroupCase c = GetParam();
    // The fourth argument is the colour flag inverted. Item 1 of TopColour is therefore prompted
    // as (1, 1, true, false, false, false).
    registry().PromptUnlock(c.state, index, c.textureOrColor, !c.colour, c.poseOrBackdrop, c.pose);
  }
  void PromptRewarded(int index) {
    const GroupCase c = GetParam();
    registry().PromptUnlockRewarded(c.state, index, c.textureOrColor, !c.colour, c.poseOrBackdrop, c.pose);
  }
  std::vector<bool> SavedLocks() {
    ItemLists lists;
    EXPECT_TRUE(FromJsonText(store.GetString(keys::ItemLists), lists, nullptr));
    // A registry outside the scene, used only for its mapping from group to list. The answer thus
    // comes from the stored text and not from the live registry.
    UnlockableItems copy;
    copy.itemList = lists;
    return copy.LockList(GetParam().group);
  }
  std::vector<bool> SavedAds() {
    ItemRewardedAds ads;
    EXPECT_TRUE(FromJsonText(store.GetString(keys::RewardedLists), ads, nullptr));
    UnlockableItems copy;
    copy.itemRewardedAds = ads;
    return copy.AdList(GetParam().group);
  }

  KeyValueStore store;
  publisher::RecordingServices services;
  HeadlessRunner runner;
  GameObject* panel = nullptr;
};

TEST_P(RegistryTest, ButtonsShowTheirGroupsLockPriceAndAdBadge) {
  Load();
  EXPECT_FALSE(Item(0).LockedState());
  EXPECT_FALSE(Item(0).lockedObj->activeSelf());
  EXPECT_TRUE(Item(1).LockedState());
  EXPECT_EQ(Item(1).UnlockCost(), 50);
  EXPECT_TRUE(Item(1).lockedObj->activeSelf());
  EXPECT_EQ(Item(1).costText->text, "50");
  EXPECT_TRUE(Item(2).isRewarded);
  // An ad item swaps its badge to the reward sprite and hides the cost, while item 1 keeps its
  // price visible.
  EXPECT_EQ(Item(2).lockedObj->transform().GetChild(0).GetComponent<UIImage>()->sprite, Item(2).lockReward);
  EXPECT_FALSE(Item(2).costText->gameObject().activeSelf());
  EXPECT_EQ(Item(2).documentationText, UnlockableItems::LocationOf(GetParam().group));
  if (GetParam().group != UnlockGroup::character) {
    EXPECT_EQ(registry().PanelOf(GetParam().group), panel);
  }
}

TEST_P(RegistryTest, PayingTheWholeBalanceUnlocksAndSavesTheLists) {
  // With a floorLevel stored, the UpgradeManager created by Load keeps the balance below. On an
  // empty store it writes the room keys and a balance of zero.
  store.SetInt(keys::floorLevel, 0);
  // Exactly the price of item 1, so the test also proves that a balance equal to the cost is
  // enough.
  store.SetInt(keys::balance, 50);
  Load();
  Prompt(1);
  EXPECT_EQ(store.GetInt(keys::balance, -1), 0);
  EXPECT_FALSE(Item(1).LockedState());
  EXPECT_FALSE(Item(1).lockedObj->activeSelf());
  EXPECT_EQ(SavedLocks(), (std::vector<bool>{false, false, true}));
}

TEST_P(RegistryTest, AShortBalancePaysNothingAndSavesNothing) {
  store.SetInt(keys::floorLevel, 0);
  store.SetInt(keys::balance, 49);
  Load();
  Prompt(1);
  EXPECT_EQ(store.GetInt(keys::balance, -1), 49);
  EXPECT_TRUE(Item(1).LockedState());
  // The lists are written only after a successful unlock; a refused one leaves no key behind.
  EXPECT_FALSE(store.HasKey(keys::ItemLists));
}

TEST_P(RegistryTest, AWatchedAdClearsBothFlagsInTheStoredTexts) {
  Load();
  // This call applies the reward itself, so the flags change without any DeliverAll.
  PromptRewarded(2);
  EXPECT_EQ(SavedLocks(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(SavedAds(), (std::vector<bool>{false, false, false}));
}

TEST_P(RegistryTest, TheNextLoadReadsTheSavedLists) {
  store.SetInt(keys::floorLevel, 0);
  store.SetInt(keys::balance, 500);
  Load();
  Prompt(1);
  Load();  // the same scene again: the authored lists are replaced by the saved texts
  // Build fills the lists with {false, true, true} again, so an unlocked item 1 can only come from
  // the saved text.
  EXPECT_FALSE(registry().IsLocked(GetParam().group, 1));
  EXPECT_TRUE(registry().IsLocked(GetParam().group, 2));
  EXPECT_FALSE(Item(1).LockedState());
}

// Rows are picked by index further down, so new ones belong at the end.
const GroupCase kGroups[] = {
    {"Hair", UnlockGroup::hair, 7, false, false, false, false},
    {"Accessory", UnlockGroup::accessory, 6, false, false, false, false},
    {"TopTexture", UnlockGroup::topTexture, 1, true, false, false, false},
    {"TopColour", UnlockGroup::topColor, 1, true, true, false, false},
    {"BottomTexture", UnlockGroup::bottomTexture, 2, true, false, false, false},
    {"BottomColour", UnlockGroup::bottomColor, 2, true, true, false, false},
    {"DressTexture", UnlockGroup::dressTexture, 3, true, false, false, false},
    {"DressColour", UnlockGroup::dressColor, 3, true, true, false, false},
    {"WaistBelt", UnlockGroup::waistBelt, 8, false, false, false, false},
    {"HipBelt", UnlockGroup::hipBelt, 4, false, false, false, false},
    {"Shoe", UnlockGroup::shoe, 5, false, false, false, false},
    {"Pose", UnlockGroup::pose, 0, false, false, true, true},
    {"Backdrop", UnlockGroup::backdrop, 0, false, false, true, false},
};
// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Groups, RegistryTest, ::testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty subclass gives this suite its own name, so it can run with three cases without
// repeating the RegistryTest tests for them.
class TextureSharingTest : public RegistryTest {};

TEST_P(TextureSharingTest, ATextureBoughtForOneGarmentIsBoughtForAllThree) {
  store.SetInt(keys::floorLevel, 0);
  store.SetInt(keys::balance, 50);
  Load();
  Prompt(1);
  for (UnlockGroup g : {UnlockGroup::topTexture, UnlockGroup::bottomTexture, UnlockGroup::dressTexture})
    EXPECT_FALSE(registry().IsLocked(g, 1)) << int(g);
  // Only textures are shared; the colour with the same index stays locked.
  EXPECT_TRUE(registry().IsLocked(UnlockGroup::topColor, 1));
  // The reward path shares as well, and it has to clear the lock and the ad flag in each of the
  // three groups.
  PromptRewarded(2);
  for (UnlockGroup g : {UnlockGroup::topTexture, UnlockGroup::bottomTexture, UnlockGroup::dressTexture}) {
    EXPECT_FALSE(registry().IsLocked(g, 2)) << int(g);
    EXPECT_FALSE(registry().IsRewardedItem(g, 2)) << int(g);
  }
}

// TopTexture, BottomTexture and DressTexture by position in kGroups.
const GroupCase kTextures[] = {kGroups[2], kGroups[4], kGroups[6]};
INSTANTIATE_TEST_SUITE_P(Textures, TextureSharingTest, ::testing::ValuesIn(kTextures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnlockGroupTest, StatesOutsideTheirRangeNameNoGroup) {
  SetLogEcho(false);
  LogCapture log;
  UnlockableItems r;
  // State 2 is used by the bottom garment's texture and colour rows above, yet the plain check
  // refuses it. Each kind of check accepts its own range of states.
  EXPECT_FALSE(r.CheckStateLocked(2, 0));
  EXPECT_FALSE(r.TextureCheckStateLocked(5, 0));
  EXPECT_FALSE(r.ColorCheckStateLocked(0, 0));
  EXPECT_EQ(r.TextureCheckCost(9, 0), 0);
  // Comparing the whole list also fixes the order and shows that each bad call logs exactly one
  // line.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Invalid State For Unlockables", "Invalid Texture State For Unlockables",
                                             "Invalid Color State For Unlockables", "Invalid Cost For Unlockables"}));
  SetLogEcho(true);
}

}  // namespace

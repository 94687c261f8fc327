// The outfit switch around the intro and the components that bring saved choices back on screen.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/storage/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/character/auto_toggle.h"
#include "game/character/change_outfit.h"
#include "game/character/character_clothe.h"
#include "game/character/check_on.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"

using namespace engine;
using namespace game;

namespace {

std::vector<bool> States(const std::vector<Toggle*>& toggles) {
  std::vector<bool> out;
  for (Toggle* t : toggles) out.push_back(t->isOn);
  return out;
}
// An index outside 0..n-1 gives all false instead of writing out of bounds. For example, (4, 2)
// gives false, false, true, false.
std::vector<bool> OnlyOn(int n, int index) {
  std::vector<bool> out(size_t(n), false);
  if (index >= 0 && index < n) out[size_t(index)] = true;
  return out;
}

// ---- ChangeOutfit ------------------------------------------------------------------------------

class ChangeOutfitTest : public ::testing::Test {
 protected:
  // Default clothes start off and the garment starts on, the opposite of what the intro needs, so
  // initialClothes has to change all three for the checks to pass.
  void SetUp() override {
    GameObject& root = GameObject::Create("Level");
    outfit = &root.AddComponent<ChangeOutfit>();
    GameObject& player = GameObject::Create("Model", &root.transform());
    outfit->player = player;
    auto child = [&](const char* name, const char* tag, bool active) -> GameObject& {
      GameObject& g = GameObject::Create(name, &player.transform());
      g.tag = tag;
      g.SetActive(active);
      return g;
    };
    defaultTop = &child("DefaultTop", "DefaultCloth", false);
    defaultBottom = &child("DefaultBottom", "DefaultCloth", false);
    garment = &child("Dress_Wrap", "ActualCloth", true);
    hair = &child("Hair3", "Untagged", true);
    otherGarment = &child("Jeans_Flare", "Untagged", false);  // in the template, not this level's
    hanger = &GameObject::Create("Hanger");
    outfit->hanger = *hanger;
    for (const char* n : {"Wand", "Tiara"}) {
      // The accessories and the hanger are not children of the player, so the tag search cannot
      // reach them; the switch gets at them through its own references.
      GameObject& a = GameObject::Create(n);
      a.SetActive(false);
      accessories.push_back(&a);
      outfit->sailorMoonAccessories.emplace_back(a);
    }
  }
  HeadlessRunner runner;
  ChangeOutfit* outfit = nullptr;
  // Plain pointers for the checks. After DestroyImmediate on one of these objects its pointer here
  // must not be used again, while the component's own reference is what the test is about.
  GameObject *defaultTop, *defaultBottom, *garment, *hair, *otherGarment, *hanger;
  std::vector<GameObject*> accessories;
};

TEST_F(ChangeOutfitTest, ThemedLevelEndsInTheGarmentWithItsAccessoriesAndNoHanger) {
  outfit->isSailorMoon = true;
  outfit->initialClothes();
  EXPECT_TRUE(defaultTop->activeSelf());
  EXPECT_TRUE(defaultBottom->activeSelf());
  EXPECT_FALSE(garment->activeSelf());
  for (GameObject* a : accessories) EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(hanger->activeSelf());  // still holds the garment during the intro

  // Swaps the roles set up by initialClothes: objects tagged DefaultCloth go off and those tagged
  // ActualCloth come on.
  outfit->changeClothes();
  EXPECT_FALSE(defaultTop->activeSelf());
  EXPECT_FALSE(defaultBottom->activeSelf());
  EXPECT_TRUE(garment->activeSelf());
  for (GameObject* a : accessories) EXPECT_TRUE(a->activeSelf()) << a->name;
  EXPECT_FALSE(hanger->activeSelf());
  // Untagged children are none of the switch's business.
  EXPECT_TRUE(hair->activeSelf());
  EXPECT_FALSE(otherGarment->activeSelf());
}

TEST_F(ChangeOutfitTest, RegularLevelLeavesThemedObjectsAloneAndSeesLateTags) {
  // One accessory on and one off, because with both in the same state a switch that forced that
  // state would go unnoticed.
  accessories[0]->SetActive(true);
  outfit->initialClothes();
  // A garment tagged after the first call (the game manager tags at spawn) is still found:
  // the children are collected on each call.
  otherGarment->tag = "ActualCloth";
  outfit->changeClothes();
  EXPECT_TRUE(otherGarment->activeSelf());
  EXPECT_TRUE(accessories[0]->activeSelf());
  EXPECT_FALSE(accessories[1]->activeSelf());
  // The player has five children. Two calls have collected them by now, so a list that was
  // appended to and not rebuilt would hold ten.
  EXPECT_EQ(outfit->childs.size(), 5u);
}

TEST_F(ChangeOutfitTest, GoneObjectsAreSkipped) {
  outfit->isSailorMoon = true;
  // The component still lists the destroyed accessory in first place, so it has to pass over that
  // entry and go on to the second one.
  DestroyImmediate(*accessories[0]);
  DestroyImmediate(*hanger);
  outfit->initialClothes();
  outfit->changeClothes();
  EXPECT_TRUE(accessories[1]->activeSelf());
  // Without a player there is nothing to collect, and the children found by the previous call must
  // not linger in the list.
  outfit->player = nullptr;
  outfit->changeClothes();
  EXPECT_TRUE(outfit->childs.empty());
}

// ---- AutoToggle --------------------------------------------------------------------------------

// An option panel of four toggles in a group (one is always on), with a colour panel of five.
class AutoToggleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved values outlive a single test, so they are cleared before each one to keep an earlier
    // choice from leaking in.
    Prefs::DeleteAll();
    panel = &GameObject::CreateWith<RectTransform>("Options");
    panel->SetActive(false);  // panels show when their category opens
    auto_ = &panel->AddComponent<AutoToggle>();
    options = Toggles(*panel, 4);
    colours = &GameObject::CreateWith<RectTransform>("Colours");
    colourToggles = Toggles(*colours, 5);
    auto_->colorObject = *colours;
  }
  // Puts the group on the parent and n toggles below it. Creation order is the option number, so
  // out[2] is the toggle a saved value of 2 must switch on.
  std::vector<Toggle*> Toggles(GameObject& parent, int n) {
    auto& group = parent.AddComponent<ToggleGroup>();
    std::vector<Toggle*> out;
    for (int i = 0; i < n; ++i) {
      Toggle& t = GameObject::CreateWith<RectTransform>("Option" + std::to_string(i), &parent.transform())
                      .AddComponent<Toggle>();
      t.SetGroup(&group);
      out.push_back(&t);
    }
    return out;
  }
  // Switching off first makes the second call a real change from inactive to active, even when the
  // panel is already open. The restoration runs on that change.
  void Show() {
    panel->SetActive(false);
    panel->SetActive(true);
  }
  HeadlessRunner runner;
  GameObject* panel = nullptr;
  GameObject* colours = nullptr;
  AutoToggle* auto_ = nullptr;
  std::vector<Toggle*> options, colourToggles;
};

struct OutfitCase {
  ClotheType clothing;
  // An empty colourKey marks a category that saves no colour.
  std::string_view optionKey, colourKey;
};

class AutoToggleKeysTest : public AutoToggleTest, public ::testing::WithParamInterface<OutfitCase> {};

TEST_P(AutoToggleKeysTest, ShowsTheSavedOptionAndColourEachTimeThePanelOpens) {
  const OutfitCase c = GetParam();
  auto_->clothing = c.clothing;
  // The other keys hold other values, so reading the wrong key shows.
  for (std::string_view k : keys::kOutfitKeys) Prefs::SetInt(k, 1);
  Prefs::SetInt(c.optionKey, 2);
  if (!c.colourKey.empty()) Prefs::SetInt(c.colourKey, 4);
  // Gives the colour panel a known state. Categories without a colour key must leave it there,
  // which is why index 0 is expected for them below.
  colourToggles[0]->isOn = true;
  Show();
  EXPECT_EQ(States(options), OnlyOn(4, 2));
  EXPECT_EQ(States(colourToggles), OnlyOn(5, c.colourKey.empty() ? 0 : 4));

  // A second opening with new values shows that the preferences are read again each time and not
  // kept from the first. Colour 0 also checks that a saved zero counts as a choice, moving the
  // panel back from 4.
  Prefs::SetInt(c.optionKey, 3);
  if (!c.colourKey.empty()) Prefs::SetInt(c.colourKey, 0);
  Show();
  EXPECT_EQ(States(options), OnlyOn(4, 3));
  EXPECT_EQ(States(colourToggles), OnlyOn(5, 0));
  EXPECT_EQ(auto_->num, 3);
}

// Each case is named after its option key, so the keys must differ and hold nothing but letters,
// digits and underscores, as GoogleTest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(EveryCategory, AutoToggleKeysTest,
                         ::testing::Values(OutfitCase{ClotheType::top, keys::TopNum, keys::TopColor},
                                           OutfitCase{ClotheType::bottom, keys::BotNum, keys::BotColor},
                                           OutfitCase{ClotheType::dress, keys::DressNum, keys::DressColor},
                                           OutfitCase{ClotheType::waist, keys::WaistNum, {}},
                                           OutfitCase{ClotheType::hip, keys::HipNum, {}},
                                           OutfitCase{ClotheType::shoe, keys::ShoeNum, {}},
                                           OutfitCase{ClotheType::hair, keys::HairNum, {}},
                                           OutfitCase{ClotheType::acce, keys::AcceNum, {}}),
                         [](const ::testing::TestParamInfo<OutfitCase>& info) { return std::string(info.param.optionKey); });

TEST_F(AutoToggleTest, InTheShopTheFirstOptionComesUpAsARestoration) {
  auto& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
  gm.isShop = true;
  // Saved values that differ from the expected result: if the shop read them, option 3 and colour
  // 2 would be on instead of option 0 and colour 1.
  Prefs::SetInt(keys::TopNum, 3);
  Prefs::SetInt(keys::TopColor, 2);
  options[3]->isOn = true;
  colourToggles[1]->isOn = true;
  // The change handlers that run from the toggles must already see the restoration flag.
  std::vector<bool> changingWhenNotified;
  // Reads the flag at the moment of the event. A check after Show would say nothing about what the
  // handlers saw.
  auto sub = options[0]->onValueChanged.Subscribe([&](bool on) {
    if (on) changingWhenNotified.push_back(gm.isChanging);
  });
  Show();
  EXPECT_EQ(States(options), OnlyOn(4, 0));
  // One entry also means that option 0 was switched on exactly once during the restoration.
  EXPECT_EQ(changingWhenNotified, std::vector<bool>{true});
  EXPECT_EQ(States(colourToggles), OnlyOn(5, 1));  // the shop restores no colour
}

TEST_F(AutoToggleTest, AnOptionThatIsNotThereChangesNothing) {
  // The clothing field keeps its default here, and the Top keys are the ones read. The first
  // opening selects option 1, the state that must survive.
  Prefs::SetInt(keys::TopNum, 1);
  Show();
  // One value past the end and one below zero, so both ends of the range check are covered, once
  // for the options and once for the colours.
  Prefs::SetInt(keys::TopNum, 7);
  Prefs::SetInt(keys::TopColor, -2);
  Show();
  EXPECT_EQ(States(options), OnlyOn(4, 1));
  EXPECT_TRUE(runner.logs().Contains("AutoToggle Options: no option 7 among 4"));
  EXPECT_TRUE(runner.logs().Contains("no option -2 among 5"));
}

// ---- CheckOn -----------------------------------------------------------------------------------

// Eight character toggles (no group, so every state is reachable) under the panel's parent.
class CheckOnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    GameObject& panel = GameObject::CreateWith<RectTransform>("AvatarPanel");
    // Inactive while it is assembled, so that the component does not look for its toggles before
    // parent is set.
    panel.SetActive(false);
    GameObject& parent = GameObject::CreateWith<RectTransform>("Character", &panel.transform());
    for (int i = 0; i < 8; ++i) {
      GameObject& slot = GameObject::CreateWith<RectTransform>("Character" + std::to_string(i), &parent.transform());
      toggles.push_back(&slot.AddComponent<Toggle>());
      // Toggles 0, 3 and 6 start on, a state a group would not allow. It shows whether IconChange
      // clears all the others or just one.
      toggles.back()->isOn = i % 3 == 0;
      // Writes each change as the toggle number and a sign, so "4+" means toggle 4 came on, and
      // the order of changes can be compared.
      subs.push_back(toggles.back()->onValueChanged.Subscribe(
          [this, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); }));
    }
    check = &panel.AddComponent<CheckOn>();
    check->parent = parent;
    panel.SetActive(true);  // created now: the toggles are collected here
  }
  HeadlessRunner runner;
  CheckOn* check = nullptr;
  std::vector<Toggle*> toggles;
  std::vector<Subscription> subs;
  std::vector<std::string> events;
};

TEST_F(CheckOnTest, TheSavedCharacterIsTheOnlyOneOnAndComesOnLast) {
  EXPECT_EQ(CheckOn::instance.get(), check);
  ASSERT_EQ(check->toggles.size(), 8u);
  Prefs::SetInt(keys::Icon, 4);
  check->IconChange();
  EXPECT_EQ(States(toggles), OnlyOn(8, 4));
  // Toggles 1, 2, 5 and 7 were off already and raise no event. The chosen one comes after all the
  // others are off, so its handlers run with the final state in place.
  EXPECT_EQ(events, (std::vector<std::string>{"0-", "3-", "6-", "4+"}));

  Prefs::SetInt(keys::Icon, 7);
  check->IconChange();
  EXPECT_EQ(States(toggles), OnlyOn(8, 7));
}

TEST_F(CheckOnTest, NoSavedCharacterMeansTheFirst) {
  // The preferences were cleared in SetUp, so the missing value reads as 0; toggles 3 and 6 must
  // still go off.
  check->IconChange();
  EXPECT_EQ(States(toggles), OnlyOn(8, 0));
}

TEST_F(CheckOnTest, ASavedCharacterWithoutAToggleLeavesTheChoiceAsItIs) {
  const std::vector<bool> before = States(toggles);
  // One past the last toggle and one before the first. Three toggles are on beforehand, so
  // clearing them before checking the index would show as a difference.
  for (int bad : {8, -1}) {
    Prefs::SetInt(keys::Icon, bad);
    check->IconChange();
    EXPECT_EQ(States(toggles), before);
  }
  EXPECT_TRUE(runner.logs().Contains("CheckOn: no option 8 among 8"));
}

// ---- CharacterClothe ---------------------------------------------------------------------------

class CharacterClotheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    shop = &GameObject::Create("ShopModel");
    // Kept inactive so that a test can save its character first; the component picks the clothes
    // when the model comes up.
    shop->SetActive(false);
    clothe = &shop->AddComponent<CharacterClothe>();
    for (int c = 0; c < 3; ++c) {
      ClotheList list;
      for (const char* piece : {"Bottom", "Top"}) {
        GameObject& g = GameObject::Create(std::string(piece) + std::to_string(c), &shop->transform());
        g.SetActive(false);
        list.clothes.emplace_back(g);
      }
      clothe->clotheLists.push_back(list);
    }
  }
  // Reads the piece's own flag, which does not depend on whether the shop model itself is active.
  // Piece 0 is the bottom and piece 1 the top.
  bool Shown(int c, int piece) { return clothe->clotheLists[size_t(c)].clothes[size_t(piece)]->activeSelf(); }
  HeadlessRunner runner;
  GameObject* shop = nullptr;
  CharacterClothe* clothe = nullptr;
};

TEST_F(CharacterClotheTest, TheChosenCharactersClothesShowAndComeBack) {
  Prefs::SetInt(keys::Icon, 2);
  shop->SetActive(true);
  // Gives the component a frame to do its start-up work after activation.
  runner.Step();
  EXPECT_EQ(clothe->clotheNumber, 2);
  EXPECT_TRUE(Shown(2, 0));
  EXPECT_TRUE(Shown(2, 1));
  EXPECT_FALSE(Shown(0, 0));
  EXPECT_FALSE(Shown(1, 1));

  clothe->clotheLists[2].clothes[1]->SetActive(false);  // another panel dressed the model
  // Puts the pieces of the character picked at start-up back on without a new activation or a
  // change to the saved value.
  clothe->ChangeBackDefault();
  EXPECT_TRUE(Shown(2, 1));
}

TEST_F(CharacterClotheTest, ACharacterWithoutClothesIsLogged) {
  // Valid characters here are 0 to 2. With 5 the component must not index its lists, and no other
  // character's clothes may appear as a substitute.
  Prefs::SetInt(keys::Icon, 5);
  shop->SetActive(true);
  runner.Step();
  for (int c = 0; c < 3; ++c) EXPECT_FALSE(Shown(c, 0));
  EXPECT_TRUE(runner.logs().Contains("CharacterClothe: no clothes for character 5 (3 lists)"));
}

}  // namespace

// The player's own character as the saved keys describe her.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/prefs.h"
#include "game/character/character_builder.h"
#include "game/character/player_character.h"
#include "game/flow/saved_keys.h"

using namespace engine;
using namespace game;

namespace {

class PlayerCharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    Prefs::Use(&store);
  }
  void TearDown() override {
    Prefs::Use(nullptr);
    SetLogEcho(true);
  }
  CharacterBuilder& Builder() { return GameObject::Create("Model").AddComponent<CharacterBuilder>(); }

  HeadlessRunner runner;
  KeyValueStore store;
};

std::vector<int> Values(const CharacterBuild& b) {
  return {b.headType,       b.skinType,        b.hairType,      b.hairColor,     b.necklaceType, b.bootsType,
          b.armAccessories, b.legAccessories,  b.chestTattooType, b.armTattooType, b.legTattooType,
          b.bellyTattooType};
}

TEST_F(PlayerCharacterTest, EachCharacterIsOneWholePersonWithNothingLeftToChance) {
  for (int c = 0; c < keys::kCharacterChoices; ++c) {
    store.SetInt(keys::Icon, c);
    const CharacterBuild look = PlayerCharacter::Look();
    EXPECT_EQ(look.headType, c + 1);
    EXPECT_EQ(look.skinType, c + 1);
    EXPECT_EQ(look.hairType, PlayerCharacter::OwnHair(c));
    for (int v : Values(look)) EXPECT_GE(v, 1) << "character " << c << " has a part left to a random pick";
    EXPECT_EQ(Values(PlayerCharacter::Look()), Values(look)) << "the same on every build";
  }
}

TEST_F(PlayerCharacterTest, TheOwnHairWrapsPastTheLastStyle) {
  const int expected[keys::kCharacterChoices] = {2, 3, 4, 5, 6, 7, 1, 2};
  for (int c = 0; c < keys::kCharacterChoices; ++c) EXPECT_EQ(PlayerCharacter::OwnHair(c), expected[c]) << c;
}

// A record (a level's, a rack's) may author parts of the day's look; her head, skin and hair
// are always hers, and what it leaves to chance is hers too.
TEST_F(PlayerCharacterTest, DressingKeepsTheRecordsPartsAndFillsTheRestWithHers) {
  store.SetInt(keys::Icon, 3);
  CharacterBuild authored;
  authored.headType = 8, authored.skinType = 7, authored.hairType = 1;  // a record's own faces
  authored.bootsType = 4, authored.armTattooType = 3;
  CharacterBuilder& builder = Builder();
  builder.necklaceType = 2;  // left from an earlier build
  PlayerCharacter::Dress(builder, authored);
  const CharacterBuild own = PlayerCharacter::Look();
  const CharacterBuild b = builder.GetBuild();
  EXPECT_EQ(b.headType, 4);
  EXPECT_EQ(b.skinType, 4);
  EXPECT_EQ(b.hairType, PlayerCharacter::OwnHair(3));
  EXPECT_EQ(b.bootsType, 4);
  EXPECT_EQ(b.armTattooType, 3);
  EXPECT_EQ(b.necklaceType, own.necklaceType);
  EXPECT_EQ(b.chestTattooType, own.chestTattooType);
  EXPECT_EQ(b.bellyTattooType, own.bellyTattooType);
}

struct HairCase {
  const char* name;
  int savedHair;  // what the store holds under CharHair (-1: nothing)
  int kept;       // KeepHair's argument (-1: not called)
  bool newCharacter;
  int worn;  // the hair she wears afterwards (0: her character's own)
};
class HairCases : public PlayerCharacterTest, public ::testing::WithParamInterface<HairCase> {};

TEST_P(HairCases, TheHairSheWearsIsTheOneSheChoseLast) {
  const HairCase& c = GetParam();
  store.SetInt(keys::Icon, 1);
  if (c.savedHair >= 0) store.SetInt(keys::CharHair, c.savedHair);
  if (c.kept >= 0) PlayerCharacter::KeepHair(c.kept);
  if (c.newCharacter) {
    store.SetInt(keys::Icon, 5);
    PlayerCharacter::ForgetHair();
  }
  const int own = PlayerCharacter::OwnHair(PlayerCharacter::Character());
  EXPECT_EQ(PlayerCharacter::Hair(), c.worn == 0 ? own : c.worn);
  EXPECT_EQ(PlayerCharacter::Look().hairType, PlayerCharacter::Hair());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, HairCases,
    ::testing::Values(HairCase{"NothingChosen", -1, -1, false, 0}, HairCase{"AStyleChosen", -1, 6, false, 6},
                      HairCase{"TheOwnChosenBack", 6, 0, false, 0}, HairCase{"TheOwnStyleByNumber", 6, 3, false, 0},
                      HairCase{"KeptFromAnEarlierDay", 5, -1, false, 5},
                      HairCase{"ANewCharacterStartsWithHerOwn", 6, -1, true, 0},
                      HairCase{"ABadSavedValue", 40, -1, false, 7}, HairCase{"ABadChoice", 6, 12, false, 0}),
    [](const ::testing::TestParamInfo<HairCase>& info) { return std::string(info.param.name); });

// The styling sheets tick what the level's model was built wearing: none of the "none" options
// while she wears boots or a necklace.
TEST_F(PlayerCharacterTest, TheWornOutfitKeysSayWhatTheModelWasBuiltWearing) {
  store.SetInt(keys::Icon, 0);
  CharacterBuilder& builder = Builder();
  struct Case {
    int boots, necklace, hair;
    int shoeNum, acceNum, hairNum;
  } cases[] = {
      {4, 3, PlayerCharacter::OwnHair(0), 3, 2, 0},  // boots3, necklace2, her own hair
      {1, 1, 6, 0, 0, 1},                            // no boots, no necklace, the hair she came with
  };
  for (const Case& c : cases) {
    builder.bootsType = c.boots, builder.necklaceType = c.necklace, builder.hairType = c.hair;
    PlayerCharacter::SaveWornOutfit(builder);
    EXPECT_EQ(store.GetInt(keys::ShoeNum, -1), c.shoeNum);
    EXPECT_EQ(store.GetInt(keys::AcceNum, -1), c.acceNum);
    EXPECT_EQ(store.GetInt(keys::HairNum, -1), c.hairNum);
  }
}

}  // namespace

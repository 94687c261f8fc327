// The player's character through the real game scene: the same person on the thrift screen,
// as the level's model and on the feed, across sessions (scene loads) and days, with the hair
// she chose in a level's styling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/art/social_art.h"
#include "content/ui/avatar_panel.h"
#include "engine/core/objects.h"
#include "engine/ui/ui_image.h"
#include "game/character/player_character.h"
#include "game/economy/item_locked_state.h"
#include "game/social/gallery_username.h"
#include "game/thriftshop/new_intro.h"
#include "tests/support/level_scene_fixture.h"

using namespace engine;
using game::CustomizeStates;
using hemloft::testing::ScreenCentreOf;

namespace {

class PlayerCharacterScene : public hemloft::testing::LevelSceneFixture {
 protected:
  static std::vector<int> Parts(const game::CharacterBuilder& b) {
    const game::CharacterBuild l = b.GetBuild();
    return {l.headType,       l.skinType,       l.hairType,        l.necklaceType,  l.bootsType,     l.armAccessories,
            l.legAccessories, l.chestTattooType, l.armTattooType,   l.legTattooType, l.bellyTattooType};
  }
  // The hair style the model shows (the builder's hair objects are the styles in order).
  static int ShownHair(const game::CharacterBuilder& b) {
    int shown = 0;
    for (int i = 0; i < int(b.hairs.size()); ++i)
      if (b.hairs[size_t(i)] && b.hairs[size_t(i)]->activeSelf()) shown = shown == 0 ? i + 1 : -1;
    return shown;
  }
  // The feed's profile header as the Feed button opens it.
  UIImage* FeedAvatar() {
    runner.Tap(ScreenCentreOf(*GameObject::Find("FeedButton")));
    runner.Step(3);
    auto* header = FindObjectOfType<game::GalleryUsername>();
    return header ? header->icon.get() : nullptr;
  }
  bool ThriftReady() {
    auto* intro = FindObjectOfType<game::NewIntro>();
    return intro && intro->canClick;
  }
};

struct CharacterCase {
  const char* name;
  int character;
};
class CharacterCases : public PlayerCharacterScene, public ::testing::WithParamInterface<CharacterCase> {};

// Every session's thrift screen shows her the same, with her character's own hair; the level's
// model is the same person.
TEST_P(CharacterCases, TheThriftScreenAndTheLevelShowOnePersonInEverySession) {
  store.SetInt(game::keys::Icon, GetParam().character);
  StartDay(2);
  game::CharacterBuilder* thrift = ContentBuilder();
  ASSERT_NE(thrift, nullptr);
  const std::vector<int> first = Parts(*thrift);
  EXPECT_EQ(ShownHair(*thrift), game::PlayerCharacter::OwnHair(GetParam().character));
  EXPECT_EQ(thrift->headType, GetParam().character + 1);
  for (int session = 0; session < 3; ++session) {
    runner.engine().LoadSceneNow(1);
    runner.Step(2);
    ASSERT_NE(ContentBuilder(), nullptr);
    EXPECT_EQ(Parts(*ContentBuilder()), first) << "session " << session + 2;
  }
  Spawn(3);  // a level whose record leaves her look to her
  game::CharacterBuilder* level = gm().charBuilder.get();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(Parts(*level), first);
  EXPECT_EQ(ShownHair(*level), game::PlayerCharacter::OwnHair(GetParam().character));
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterCases,
                         ::testing::Values(CharacterCase{"First", 0}, CharacterCase{"PastTheLastHairStyle", 6}),
                         [](const ::testing::TestParamInfo<CharacterCase>& info) { return std::string(info.param.name); });

// The feed's avatar is her portrait, not a stand-in face.
TEST_F(PlayerCharacterScene, TheFeedsAvatarIsHerPortrait) {
  store.SetInt(game::keys::Icon, 4);
  StartDay(2);
  ASSERT_TRUE(runner.StepUntil([&] { return ThriftReady(); }, 600));
  UIImage* avatar = FeedAvatar();
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(avatar->sprite, content::PlayerAvatarSprite());
  for (int c = 0; c < 8; ++c) EXPECT_NE(avatar->sprite, content::AvatarSprites()[size_t(c)]);
}

// The hair she chooses in a level's styling is hers from then on: on the next day's thrift
// screen, as the next level's model (whose hair sheet ticks it as the hair she came with) and on
// the feed.
TEST_F(PlayerCharacterScene, HairChosenOnADayIsStillHersOnTheNextDay) {
  store.SetInt(game::keys::ToUnlock, 3);
  StartDay(2);
  Spawn(5);
  game::CustomizeStep* styling = PlayToSheet(CustomizeStates::hairState);
  ASSERT_NE(styling, nullptr);
  GameObject& hair = *styling->hair;
  // Option k >= 2 is style k - 1; take a free one that is not her own.
  int option = -1;
  for (int k = 2; k < hair.transform().childCount() && option < 0; ++k) {
    auto* lock = hair.transform().GetChild(k).GetComponent<game::ItemLockedState>();
    if (lock && !lock->LockedState() && k - 1 != game::PlayerCharacter::OwnHair(0)) option = k;
  }
  ASSERT_GT(option, 0);
  runner.Tap(ScreenCentreOf(hair.transform().GetChild(option).gameObject()));
  services.DeliverAll();
  runner.Step(2);
  const int style = option - 1;
  ASSERT_EQ(ShownHair(*gm().charBuilder), style) << "the chosen hair shows alone";

  // The next day (the scene loads again, as the recap's next level does).
  store.SetInt(game::keys::level, 2);
  runner.engine().LoadSceneNow(1);
  runner.Step(2);
  ASSERT_NE(ContentBuilder(), nullptr);
  EXPECT_EQ(ShownHair(*ContentBuilder()), style) << "the thrift screen";
  ASSERT_TRUE(runner.StepUntil([&] { return ThriftReady(); }, 600));
  UIImage* avatar = FeedAvatar();
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(avatar->sprite, content::PlayerAvatarSprite());

  runner.engine().LoadSceneNow(1);
  runner.Step(2);
  Spawn(7);
  EXPECT_EQ(ShownHair(*gm().charBuilder), style) << "the level's model";
  game::CustomizeStep* next = PlayToSheet(CustomizeStates::hairState);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Ticked(*next->hair), std::vector<int>{1});
}

}  // namespace

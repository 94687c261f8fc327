// The built-in player at the styling sheets and the character choice, in both its styles,
// through the real game scene with real input events.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/autoplay.h"
#include "engine/core/objects.h"
#include "game/character/player_character.h"
#include "game/flow/saved_keys.h"
#include "game/social/photo_mode.h"
#include "tests/support/level_scene_fixture.h"

using namespace engine;
using game::CustomizeStates;

namespace {

struct BotCase {
  const char* name;
  app::AutoplayStyle style;
  unsigned seed;
};

class StylingBotScene : public hemloft::testing::LevelSceneFixture, public ::testing::WithParamInterface<BotCase> {
 protected:
  app::AutoplayDriver bot{runner.engine(), GetParam().seed, nullptr, GetParam().style};
};

// From day 2's first styling sheet to the photo shoot: every sheet is finished within 90 s of
// game time, with options chosen on the way and, now and then, the model turned.
TEST_P(StylingBotScene, TheBotFinishesEverySheetOfTheDayInTime) {
  StartDay(2);
  game::CustomizeStep* first = PlayToSheet(CustomizeStates::topState);
  ASSERT_NE(first, nullptr);
  Transform& model = *first->charModel;
  const int topBefore = store.GetInt(game::keys::TopNum, 0), colourBefore = store.GetInt(game::keys::TopColor, 0);
  game::Step* current = first;
  int frames = 0, sheets = 1;
  float farthest = 0.0f;  // the most she was turned away from the front
  for (int i = 0; i < 60 * 60 * 6 && !dynamic_cast<game::PhotoMode*>(current); ++i) {
    services.DeliverAll();
    bot.BeforeFrame();
    runner.Step();
    farthest = std::max(farthest, glm::degrees(glm::angle(glm::normalize(model.localRotation))));
    ++frames;
    if (step() != current) {
      EXPECT_LT(frames, 90 * 60) << current->gameObject().name << " took longer than 90 s";
      current = step();
      frames = 0;
      if (dynamic_cast<game::CustomizeStep*>(current)) ++sheets;
    }
  }
  ASSERT_NE(dynamic_cast<game::PhotoMode*>(current), nullptr) << "stuck at " << current->gameObject().name;
  EXPECT_EQ(sheets, 3) << "top, bottom and shoes";
  const bool chose = store.GetInt(game::keys::TopNum, 0) != topBefore ||
                     store.GetInt(game::keys::TopColor, 0) != colourBefore ||
                     store.GetInt(game::keys::BotNum, 0) != 0 || store.GetInt(game::keys::BotColor, 0) != 0;
  EXPECT_TRUE(chose) << "no option was taken";
  // The idle sway alone turns her a few degrees; the bot's arrows and drags turn her further.
  EXPECT_GT(farthest, 20.0f) << "the model was never turned";
}

INSTANTIATE_TEST_SUITE_P(Styles, StylingBotScene,
                         ::testing::Values(BotCase{"Default", app::AutoplayStyle::Default, 3},
                                           BotCase{"Person", app::AutoplayStyle::Person, 3},
                                           BotCase{"PersonAgain", app::AutoplayStyle::Person, 11}),
                         [](const ::testing::TestParamInfo<BotCase>& info) { return std::string(info.param.name); });

// Day 1 offers the character choice over the first level. The bot closes it with Done, after
// trying another character now and then; the model then is whoever is chosen.
TEST_P(StylingBotScene, TheBotClosesTheCharacterChoiceAndTheModelIsTheChosenOne) {
  StartDay(1);
  ASSERT_TRUE(runner.StepUntil(
      [&] {
        hemloft::testing::PlayThriftShop(runner);
        services.DeliverAll();
        return gm().avatarPanel && gm().avatarPanel->activeInHierarchy();
      },
      1200));
  bool closed = false;
  for (int i = 0; i < 60 * 20 && !closed; ++i) {
    services.DeliverAll();
    bot.BeforeFrame();
    runner.Step();
    closed = !gm().avatarPanel->activeInHierarchy();
  }
  ASSERT_TRUE(closed) << "the choice is still open after 20 s";
  const int chosen = store.GetInt(game::keys::Icon, 0);
  game::CharacterBuilder* model = gm().charBuilder.get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->headType, chosen + 1);
  EXPECT_EQ(model->hairType, game::PlayerCharacter::OwnHair(chosen));
}

}  // namespace

// The built-in player where money changes hands, in both its styles, through the real game scene
// with real input events: the recap's sell (also when a video pays nothing), the room and the
// shop it visits from the thrift screen when its balance covers something there. Each case plays
// a few seeds, since whether a player takes a video or a side trip is a throw of the dice.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/autoplay.h"
#include "engine/core/objects.h"
#include "engine/ui/button.h"
#include "game/economy/shop_canvas.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/saved_keys.h"
#include "game/social/outro.h"
#include "game/social/photo_mode.h"
#include "tests/support/level_scene_fixture.h"

using namespace engine;

namespace {

constexpr unsigned kSeeds[] = {1, 2, 3, 4, 5, 6};

class EconomyBotScene : public hemloft::testing::LevelSceneFixture,
                        public ::testing::WithParamInterface<app::AutoplayStyle> {
 protected:
  // A new player of the style with `seed`, on a fresh save (the seeds before leave nothing).
  void NewPlayer(unsigned seed) {
    store.DeleteAll();
    bot = std::make_unique<app::AutoplayDriver>(runner.engine(), seed, nullptr, GetParam());
  }
  // Frames the bot plays until `done` holds, or -1 when `maxFrames` run out first.
  int PlayUntil(const std::function<bool()>& done, int maxFrames) {
    for (int f = 0; f < maxFrames; ++f) {
      services.DeliverAll();
      if (done()) return f;
      bot->BeforeFrame();
      runner.Step();
    }
    return -1;
  }
  int Balance() { return store.GetInt(game::keys::balance); }
  game::UpgradeManager& room() { return *game::UpgradeManager::instance; }
  int RoomLevels() { return room().floorLevel + room().wallLevel + room().decorLevel; }
  void SetBalance(int money) {
    store.SetInt(game::keys::balance, money);
    room().SyncLocalVariables();
    room().UpdateUI();
  }
  bool Person() const { return GetParam() == app::AutoplayStyle::Person; }

  std::unique_ptr<app::AutoplayDriver> bot;
};

// The recap with every video closed unpaid: whichever sell the bot picks, it ends the day within
// a person's time, paid the plain sum.
TEST_P(EconomyBotScene, AtTheRecapTheBotSellsEvenWhenTheVideoPaysNothing) {
  int askedForVideo = 0;
  for (unsigned seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    NewPlayer(seed);
    services.Clear();
    StartDay(2);
    Spawn(gm().fleaMarket[0].levelNumber1);
    for (int guard = 0; guard < 20 && !dynamic_cast<game::PhotoMode*>(step()); ++guard) {
      game::StepsManager::instance->NextStep();
      runner.Step(2);
    }
    auto* photo = dynamic_cast<game::PhotoMode*>(step());
    ASSERT_NE(photo, nullptr);
    runner.RunFor(1.0f);
    photo->finishButton->GetComponent<Button>()->Press();
    services.DeliverAll();
    runner.Step(2);
    ASSERT_NE(dynamic_cast<game::Outro*>(step()), nullptr);
    gm().numOfWrongAdjustments = 0;
    services.rewardEarned = false;
    const int before = Balance();
    ASSERT_GE(PlayUntil([&] { return store.GetInt(game::keys::PhotoCount) == 2; }, 90 * 60), 0)
        << "the recap still stood after 90 s";
    EXPECT_EQ(Balance(), before + 3000);
    askedForVideo += int(services.CallsOf("ShowRewardedAd").size());
  }
  EXPECT_GT(askedForVideo, 0) << "no seed tried the video: the unpaid case went untested";
}

// A balance that covers the room's cheapest step: the bot opens the room before the day, buys
// one step (the default style the cheapest, every time), comes back and picks the day's garment.
TEST_P(EconomyBotScene, WithAnUpgradeWithinItsBalanceTheBotBuysOneStepOfTheRoom) {
  int visits = 0;
  for (unsigned seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    NewPlayer(seed);
    StartDay(2);
    SetBalance(10000);
    const int levelsBefore = RoomLevels();
    bool opened = false;
    ASSERT_GE(PlayUntil(
                  [&] {
                    opened = opened || room().isRoomOpen();
                    return game::LevelManager::instance.get() != nullptr;
                  },
                  60 * 60),
              0)
        << "the day's garment was not picked within a minute";
    if (!Person()) {
      EXPECT_TRUE(opened) << "the default bot spends when it can";
    }
    if (!opened) continue;
    ++visits;
    EXPECT_EQ(RoomLevels(), levelsBefore + 1) << "one step a visit";
    const int paid = 10000 - Balance();
    EXPECT_TRUE(paid == 4000 || paid == 5000 || paid == 6000) << paid;
    if (!Person()) {
      EXPECT_EQ(paid, 4000) << "the cheapest step first";
    }
  }
  EXPECT_GE(visits, 3);
}

// A balance short of the room but enough for a priced item: when the bot goes to the shop it
// buys one there, for no more than its balance, and goes on to the day.
TEST_P(EconomyBotScene, WithAnItemWithinItsBalanceTheBotBuysItInTheShop) {
  int visits = 0;
  for (unsigned seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    NewPlayer(seed);
    store.SetInt(game::keys::ToUnlock, 2);  // hair and accessories are on sale too
    StartDay(4);
    SetBalance(3500);
    bool visited = false;
    ASSERT_GE(PlayUntil(
                  [&] {
                    visited = visited || game::ShopCanvas::instance.get() != nullptr;
                    return game::LevelManager::instance.get() != nullptr;
                  },
                  90 * 60),
              0)
        << "the day's garment was not picked within 90 s";
    if (!visited) continue;
    ++visits;
    const int paid = 3500 - Balance();
    EXPECT_GE(paid, 2000) << "a priced item was bought";
    EXPECT_LE(paid, 3500);
  }
  EXPECT_GE(visits, 3);
}

INSTANTIATE_TEST_SUITE_P(Styles, EconomyBotScene,
                         ::testing::Values(app::AutoplayStyle::Default, app::AutoplayStyle::Person),
                         [](const ::testing::TestParamInfo<app::AutoplayStyle>& info) {
                           return std::string(info.param == app::AutoplayStyle::Person ? "Person" : "Default");
                         });

}  // namespace

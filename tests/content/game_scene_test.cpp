// Whole days through the real game scene, played by the autoplay driver with real input events.

#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "engine/anim/animator.h"
#include "content/animations.h"
#include "content/content.h"
#include "content/ui/menu_ui.h"
#include "game/economy/no_available_ads.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/storage/prefs.h"
#include "game/flow/game_manager.h"
#include "tests/support/thrift_shop_player.h"
#include "publisher/recording_services.h"
#include "tests/support/game_scene_fixture.h"

using namespace engine;

namespace {

// Adds a bot and a count of game scene loads to the scene fixture. A new load of scene 1 is how
// the tests recognise that a day has ended.
class GameSceneTest : public hemloft::testing::GameSceneFixture {
 protected:

  // Steps frames with the bot until the game scene has loaded `loads` times.
  bool PlayUntilGameLoads(int loads, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      // Answers from the recorded services are handed over before the frame's input, so a flow
      // waiting on an ad can go on.
      services.DeliverAll();
      // The shop player goes first, and the bot acts only in frames where it reports nothing
      // handled, so the two do not both drive the same frame.
      if (!hemloft::testing::PlayThriftShop(runner)) bot.BeforeFrame();
      runner.Step();
      // The count is a running total and is never reset here, so callers pass the total they wait
      // for, not the number of further loads.
      if (gameLoads >= loads) return true;
    }
    return false;
  }

  app::AutoplayDriver bot{runner.engine(), 7};
  int gameLoads = 0;
  // The callback writes to gameLoads through this. Declared last, the subscription is destroyed
  // before the counter and before the fixture's runner.
  Subscription counter = runner.engine().sceneLoaded.Subscribe([this](int i) {
    // Build index 1 is the game scene; the loading scene, index 0, is not counted.
    if (i == 1) ++gameLoads;
  });
};

TEST_F(GameSceneTest, LoadingSceneHandsOverToTheGameScene) {
  runner.engine().LoadSceneNow(0);
  EXPECT_NE(GameObject::Find("Loading"), nullptr);
  ASSERT_TRUE(PlayUntilGameLoads(1, 600));
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(GameObject::Find("Loading"), nullptr);
}

TEST_F(GameSceneTest, ThreeDaysPlayEndToEndAndSaveTheirKeys) {
  runner.engine().LoadSceneNow(1);
  // Fixes the count at one for the load just made, so day 1 ends when it reaches 2 and day 3 when
  // it reaches 4.
  gameLoads = 1;
  for (int day = 1; day <= 3; ++day) {
    ASSERT_TRUE(PlayUntilGameLoads(day + 1, 20000)) << "day " << day << " did not finish";
    EXPECT_EQ(store.GetInt("level"), day);
    EXPECT_EQ(store.GetInt("levelCount"), day);
    EXPECT_EQ(store.GetInt("PhotoCount"), day);
    // Each day's pick advanced the rack triple.
    EXPECT_EQ(store.GetInt("Cloth1Rack"), 3 * day);
    // The third slot stays two ahead of the first: after day 2 the keys hold 6 and 8.
    EXPECT_EQ(store.GetInt("Cloth3Rack"), 3 * day + 2);
  }
  EXPECT_EQ(services.CallsOf("MissionComplete").size(), 3u);
  EXPECT_EQ(GetRootObjects().size() > 0, true);
}

TEST_F(GameSceneTest, TheBotClosesTheNoVideoNoticeWhereverAnOfferRaisedItAndPlaysOn) {
  // Stays off for the whole test, so the day played after the notice is closed also runs without
  // videos.
  services.rewardedReady = false;
  runner.engine().LoadSceneNow(1);
  gameLoads = 1;
  for (int i = 0; i < 90; ++i) runner.Step();
  // As the room's and the character choice's offers raise it: a canvas of its own.
  Instantiate(content::NoAdsTemplate());
  runner.Step();
  ASSERT_FALSE(FindObjectsOfType<game::NoAvailableAds>().empty());
  // Only the bot acts here, without the shop player, so the notice can go away only through the
  // bot's own handling.
  for (int i = 0; i < 600 && !FindObjectsOfType<game::NoAvailableAds>().empty(); ++i) {
    services.DeliverAll();
    bot.BeforeFrame();
    runner.Step();
  }
  EXPECT_TRUE(FindObjectsOfType<game::NoAvailableAds>().empty());
  // With no video ever ready, every rewarded offer the bot makes ends at the notice; the day
  // still plays through to the next.
  ASSERT_TRUE(PlayUntilGameLoads(2, 20000)) << "the day did not finish with no videos ready";
  EXPECT_EQ(store.GetInt("levelCount"), 1);
}

TEST_F(GameSceneTest, MouseSwipeAndClickPickTheGarmentInFront) {
  runner.engine().LoadSceneNow(1);
  auto* gm = game::GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  // The wheel counts slots from 0, so its index 1 stands for levelNumber2.
  const int slot2Level = gm->fleaMarket.front().levelNumber2;
  ASSERT_TRUE(runner.StepUntil([&] { return GameObject::Find("DayButton") != nullptr; }, 600));
  // The button can exist before the intro accepts clicks, so both are awaited before the tap.
  ASSERT_TRUE(runner.StepUntil([&] { return FindObjectOfType<game::NewIntro>() &&
                                            FindObjectOfType<game::NewIntro>()->canClick; }, 600));
  runner.Tap(hemloft::testing::ScreenCentreOf(*GameObject::Find("DayButton")));
  auto* pick = FindObjectOfType<game::ClotheSelection>();
  ASSERT_NE(pick, nullptr);
  auto* wheel = FindObjectOfType<game::WheelRotationScript>();
  runner.RunFor(1.6f);  // taps count 1.5 s after the pick starts

  // A swipe to the left across the middle of the screen brings slot 1 to the front.
  runner.Swipe({Screen::width * 0.7f, Screen::height * 0.55f}, {Screen::width * 0.3f, Screen::height * 0.55f});
  EXPECT_EQ(wheel->clothesCountIndex, 1);
  EXPECT_TRUE(services.CallsOf("ShowInterstitial").empty());  // a swipe is not a pick
  // The garment's screen position is read for the tap below, so the wheel has to be at rest first.
  ASSERT_TRUE(runner.StepUntil([&] { return !wheel->rotating; }, 120));
  runner.Step(2);
  runner.Tap(hemloft::testing::FrontGarmentOnScreen(*wheel));
  ASSERT_EQ(services.CallsOf("ShowInterstitial").size(), 1u);
  EXPECT_EQ(pick->correctLevelNum, slot2Level);
  // The pick is already recorded while the ad is open; the level is awaited only after the ad's
  // answer has been delivered.
  services.DeliverAll();
  ASSERT_TRUE(runner.StepUntil([&] { return gm->levelManagerScript.get() != nullptr; }, 400));
  const auto& names = gm->levels[size_t(slot2Level)].mainConfig.clothesName;
  ASSERT_FALSE(names.empty());
  ASSERT_NE(gm->clothes[0].get(), nullptr);
  EXPECT_EQ(gm->clothes[0]->name, names[0]);
  // One pick moves the rack on by three, the same value the three-day test expects after its first
  // day.
  EXPECT_EQ(store.GetInt("Cloth1Rack"), 3);
}

// After a pick the fader covers the shop with the loading sign on it, and the level is built as
// soon as the cover is whole: no empty screen waits before the build, and the build never shows.
TEST_F(GameSceneTest, APickCoversTheShopWithTheLoadingSignAndBuildsTheLevelOnceCovered) {
  runner.engine().LoadSceneNow(1);
  auto* gm = game::GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(runner.StepUntil([&] { return FindObjectOfType<game::NewIntro>() &&
                                            FindObjectOfType<game::NewIntro>()->canClick; }, 600));
  runner.Tap(hemloft::testing::ScreenCentreOf(*GameObject::Find("DayButton")));
  auto* wheel = FindObjectOfType<game::WheelRotationScript>();
  ASSERT_NE(wheel, nullptr);
  runner.RunFor(1.6f);
  runner.Tap(hemloft::testing::FrontGarmentOnScreen(*wheel));
  services.DeliverAll();

  GameObject* fader = gm->fader ? &gm->fader->gameObject() : nullptr;
  ASSERT_NE(fader, nullptr);
  auto* cover = fader->GetComponent<CanvasGroup>();
  ASSERT_NE(cover, nullptr);
  Transform* sign = fader->transform().Find("LoadingSign");
  ASSERT_NE(sign, nullptr);
  ASSERT_TRUE(runner.StepUntil([&] { return gm->fader->WasTriggered("fadeIn") && fader->activeInHierarchy(); }, 300));
  const int fadeStart = Time::frameCount;
  EXPECT_TRUE(sign->gameObject().activeInHierarchy()) << "the sign comes with the cover";
  // The cover as the frame that builds the level starts.
  float coverWhenBuilt = -1.0f;
  for (int frame = 0; frame < 300 && !gm->levelManagerScript.get(); ++frame) {
    coverWhenBuilt = cover->alpha;
    runner.Step();
  }
  ASSERT_NE(gm->levelManagerScript.get(), nullptr);
  const float covered = float(Time::frameCount - fadeStart) * runner.frameTime();
  EXPECT_LE(covered, content::kFaderFadeSeconds + 0.15f) << "built as soon as the shop is covered";
  EXPECT_GE(covered, content::kFaderFadeSeconds) << "not before the cover is whole";
  EXPECT_FLOAT_EQ(coverWhenBuilt, 1.0f);
  // Then the cover fades away and goes.
  runner.RunFor(content::kFaderFadeSeconds + 0.2f);
  EXPECT_FLOAT_EQ(cover->alpha, 0.0f);
  EXPECT_FALSE(fader->activeInHierarchy());
}

TEST_F(GameSceneTest, ThriftScreenOffersTheCharacterChoiceAndTheShop) {
  runner.engine().LoadSceneNow(1);
  auto* gm = game::GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(runner.StepUntil([&] { return FindObjectOfType<game::NewIntro>() &&
                                            FindObjectOfType<game::NewIntro>()->canClick; }, 600));
  using hemloft::testing::ScreenCentreOf;
  // Kept only to compare addresses later; the object may be gone once the shop is rebuilt, so it
  // must not be dereferenced after that.
  GameObject* shop = &gm->transform().GetChild(0).gameObject();

  runner.Tap(ScreenCentreOf(*GameObject::Find("CharactersButton")));
  ASSERT_TRUE(gm->avatarPanel->activeInHierarchy());
  EXPECT_TRUE(gm->isOnChangeCharacter);
  EXPECT_FALSE(GameObject::Find("DayButton")) << "the order waits while the choice is open";
  runner.RunFor(0.5f);
  runner.Tap(ScreenCentreOf(gm->character->transform().GetChild(2).gameObject()));
  EXPECT_EQ(store.GetInt("Icon"), 2);
  // The tapped child has index 2 and is saved as 2, while headType comes out one higher, as 3.
  EXPECT_EQ(gm->fleaMarket.front().charBuild.headType, 3);
  runner.RunFor(2.1f);
  // A single child shows that the old shop was removed and the new one was not stacked on top of
  // it.
  ASSERT_EQ(gm->transform().childCount(), 1);
  EXPECT_NE(&gm->transform().GetChild(0).gameObject(), shop) << "the shop was rebuilt for the new character";
  runner.Tap(ScreenCentreOf(*GameObject::Find("Close")));
  EXPECT_FALSE(gm->avatarPanel->activeInHierarchy());
  EXPECT_FALSE(gm->isOnChangeCharacter);

  // The button is looked for afresh, because the rebuilt shop brings its own controls and they may
  // take some frames to appear.
  ASSERT_TRUE(runner.StepUntil([&] { return GameObject::Find("ShopButton") != nullptr; }, 300));
  runner.Tap(ScreenCentreOf(*GameObject::Find("ShopButton")));
  runner.Step();
  EXPECT_TRUE(gm->isShop);
  EXPECT_EQ(gm->transform().GetChild(0).gameObject().name, "Shop");
  runner.Tap(ScreenCentreOf(*GameObject::Find("BackButton")));
  runner.Step();
  EXPECT_FALSE(gm->isShop);
  // Going back must replace the shop screen as well, leaving one child again.
  ASSERT_EQ(gm->transform().childCount(), 1);
  EXPECT_EQ(gm->transform().GetChild(0).gameObject().name, "ThriftShop");
}

}  // namespace

// A day's photo shoot and recap through the real game scene, ending with the saved picture read
// back from the data folder. Drawn through the GL backend when there is one;
// HEMLOFT_SOCIAL_SHOTS=<folder> keeps the screens for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "engine/render/render_system.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/picture_store.h"
#include "engine/storage/png_codec.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/video/video_surface.h"
#include "game/economy/coin_text.h"
#include "game/economy/other_games_video_promotion.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/steps_manager.h"
#include "game/social/gallery_manager.h"
#include "game/social/emoji_canvas.h"
#include "game/social/heart_explosion.h"
#include "game/social/outro.h"
#include "game/economy/level20_ads.h"
#include "game/social/photo_click.h"
#include "game/social/photo_mode.h"
#include "game/social/spawn_comments.h"
#include "game/thriftshop/intro.h"
#include "tests/support/rendered_game_scene_fixture.h"
#include "tests/support/temp_dir.h"

using namespace engine;

namespace {

class RecapSceneTest : public hemloft::testing::RenderedGameSceneFixture {
 protected:
  RecapSceneTest() : RenderedGameSceneFixture("HEMLOFT_SOCIAL_SHOTS") {}
  void SetUp() override {
    RenderedGameSceneFixture::SetUp();
    PersistentData::Use(folder.path());
    OpenGameScene();
  }
  void TearDown() override {
    PictureStore::Shared().Flush();
    PictureStore::Shared().Poll();
    PersistentData::Use({});
    RenderedGameSceneFixture::TearDown();
  }
  static Button& Pressable(GameObject& g) { return *g.GetComponent<Button>(); }
  // Spawns the rack's first level and goes straight to the shoot: the steps before it are
  // other players' business.
  void ToPhotoMode() {
    Destroy(gm().transform().GetChild(0).gameObject());
    gm().spawnLevel(gm().fleaMarket[0].levelNumber1);
    runner.Step(3);
    gm().ShowAvatarPage(false);  // day one offers the character choice; the player closes it
    for (int guard = 0; guard < 20 && !dynamic_cast<game::PhotoMode*>(step()); ++guard) {
      game::StepsManager::instance->NextStep();
      runner.Step(2);
    }
  }
  // Goes to the shoot and presses its finish button: the outro step it leads to, or nullptr.
  game::Outro* FinishShoot() {
    ToPhotoMode();
    auto* photo = dynamic_cast<game::PhotoMode*>(step());
    if (!photo) {
      ADD_FAILURE() << "the shoot was not reached";
      return nullptr;
    }
    Pressable(*photo->finishButton).Press();
    services.DeliverAll();
    runner.Step(2);
    return dynamic_cast<game::Outro*>(step());
  }

  hemloft::testing::TempDir folder{"recap-scene"};
};

TEST_F(RecapSceneTest, APhotoShootAndRecapSaveThePostAndTheNextDayShowsIt) {
  ToPhotoMode();
  auto* photo = dynamic_cast<game::PhotoMode*>(step());
  ASSERT_NE(photo, nullptr);
  runner.RunFor(1.0f);
  Pressable(photo->backdrop->GetChild(1).gameObject()).Press();
  Pressable(photo->pose->GetChild(2).gameObject()).Press();
  services.DeliverAll();
  runner.RunFor(1.0f);
  EXPECT_EQ(photo->currentBackdrop, 1);
  EXPECT_EQ(photo->currentPose, 2);
  Shot("photo_mode.png");
  Pressable(*photo->finishButton).Press();
  services.DeliverAll();
  runner.Step(2);

  auto* outro = dynamic_cast<game::Outro*>(step());
  ASSERT_NE(outro, nullptr);
  runner.RunFor(3.2f);
  Shot("recap_feed.png");
  ASSERT_TRUE(runner.StepUntil([&] { return outro->recapUI->activeSelf(); }, 600));
  runner.RunFor(0.8f);
  Shot("recap_counters.png");
  ASSERT_TRUE(runner.StepUntil([&] { return outro->ButtonForUnlockPopout->activeSelf(); }, 600));
  Pressable(*outro->ButtonForUnlockPopout).Press();
  runner.RunFor(0.6f);
  Shot("unlock_track.png");
  EXPECT_EQ(store.GetInt(game::keys::ToUnlock), 1) << "the first post unlocks hair";
  Pressable(outro->sellButtonUnlocked->transform().GetChild(0).gameObject()).Press();
  services.DeliverAll();
  ASSERT_TRUE(runner.StepUntil([&] { return store.GetInt(game::keys::PhotoCount) == 1; }, 2400));
  runner.Step(3);

  PictureStore::Shared().Flush();
  std::string error;
  std::optional<Image> saved = ReadPngFile(folder / "Hemloft_L0.png", &error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->width, 720);
  EXPECT_EQ(saved->height, 720);
  EXPECT_GE(store.GetInt(game::keys::likeCountID(1)), 143);
  if (renderSystem) {
    // A real picture: the model in front of a backdrop, not one flat colour.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < saved->height; y += 24)
      for (int x = 0; x < saved->width; x += 24) {
        const std::uint8_t* p = saved->At(x, y);
        colours.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
      }
    EXPECT_GT(colours.size(), 20u);
  }

  // The next day's feed shows the post from the file once it is opened.
  runner.Step(3);
  ASSERT_TRUE(runner.StepUntil([] { return game::GalleryManager::instance.get() != nullptr; }, 600));
  game::GalleryManager::instance->OpenGalleryWithButton();
  ASSERT_TRUE(runner.StepUntil([] {
    PictureStore::Shared().Poll();
    return game::GalleryManager::instance->shownPictures() == 1;
  }, 600));
  runner.RunFor(1.0f);  // the new day's fade
  Shot("feed.png");
  Pressable(*game::GalleryManager::instance->Post(0)).Press();
  runner.RunFor(0.3f);
  Shot("full_view.png");
  EXPECT_TRUE(game::GalleryManager::instance->fullviewGallery->activeSelf());

  // "More games" plays another game's video.
  game::GalleryManager::instance->CloseFullView();
  GameObject* screen = game::GalleryManager::instance->galleryObj.get();
  Pressable(screen->transform().Find("Profile/MoreGames")->gameObject()).Press();
  runner.RunFor(0.5f);
  auto* promotion = screen->transform().Find("Promotion")->gameObject().GetComponent<game::OtherGamesVideoPromotion>();
  ASSERT_NE(promotion->currentPromotion, nullptr);
  EXPECT_TRUE(promotion->videoPlayer->player.isPlaying());
  Shot("promotion.png");
}

TEST_F(RecapSceneTest, OnceEveryStyleIsUnlockedTheRecapShowsCommentsAndSellsAtOnce) {
  store.SetInt(game::keys::ToUnlock, 3);
  store.SetInt(game::keys::PhotoCount, 6);
  store.SetInt(game::keys::levelCount, 6);
  runner.engine().LoadSceneNow(1);
  runner.Step(2);
  game::Outro* outro = FinishShoot();
  ASSERT_NE(outro, nullptr);
  EXPECT_TRUE(outro->sellButton->activeSelf());
  EXPECT_FALSE(outro->unlockObject->activeSelf());
  ASSERT_TRUE(runner.StepUntil([&] { return outro->recapUI->activeSelf(); }, 600));
  runner.RunFor(3.0f);
  EXPECT_TRUE(outro->commentObject->activeInHierarchy());
  auto* bubbles = outro->commentObject->GetComponentInChildren<game::SpawnComments>();
  ASSERT_NE(bubbles, nullptr);
  EXPECT_GT(bubbles->transform().childCount(), 0) << "comment bubbles come in";
  Shot("recap_comments.png");
  EXPECT_EQ(store.GetInt(game::keys::ToUnlock), 3);
}


TEST_F(RecapSceneTest, TheRecapPanelOpensWithTheAudiencesHeartExplosionThatClearsItself) {
  game::Outro* outro = FinishShoot();
  ASSERT_NE(outro, nullptr);
  game::EmojiCanvas* emoji = game::EmojiCanvas::instance.get();
  ASSERT_NE(emoji, nullptr);
  Transform* point = emoji->explosionPoint.get();
  ASSERT_NE(point, nullptr);
  ASSERT_GT(emoji->heartNum, 1);
  EXPECT_EQ(point->childCount(), 0);
  ASSERT_TRUE(runner.StepUntil([&] { return outro->recapUI->activeSelf(); }, 600));
  // One burst per frame-long wait, all of them the recap's self-removing heart bursts.
  ASSERT_TRUE(runner.StepUntil([&] { return point->childCount() >= emoji->heartNum; }, 60));
  runner.Step(5);
  EXPECT_EQ(point->childCount(), emoji->heartNum) << "one explosion, not one per frame";
  for (int i = 0; i < point->childCount(); ++i)
    EXPECT_NE(point->GetChild(i).GetComponent<game::HeartExplosion>(), nullptr);
  runner.RunFor(0.2f);
  Shot("recap_explosion.png");
  runner.RunFor(3.0f);
  EXPECT_EQ(point->childCount(), 0) << "the bursts remove themselves once played";
}

TEST_F(RecapSceneTest, TheShootsHintGoesWithTheFirstTouch) {
  ToPhotoMode();
  auto* photo = dynamic_cast<game::PhotoMode*>(step());
  ASSERT_NE(photo, nullptr);
  auto* click = photo->GetComponent<game::PhotoClick>();
  ASSERT_NE(click, nullptr);
  GameObject& hint = *click->parent;
  runner.RunFor(0.5f);
  EXPECT_TRUE(hint.activeInHierarchy());
  runner.Tap({Screen::width * 0.5f, Screen::height * 0.4f});  // on the model, not on a button
  runner.Step(2);
  EXPECT_FALSE(hint.activeSelf());
  EXPECT_EQ(step(), photo) << "the touch only clears the hint";
}

// Each sell button names the sum it pays; once sold, the card shows that sum, and the coins bring
// the balance on the bar to the saved figure. The sell is made on the card (every style already
// unlocked) or on the pop-up of the first day's unlock.
struct SellCase {
  const char* name;
  bool onCard;
  bool rewarded;
};
void PrintTo(const SellCase& c, std::ostream* out) { *out << c.name; }

class RecapSellTest : public RecapSceneTest, public ::testing::WithParamInterface<SellCase> {};

TEST_P(RecapSellTest, TheButtonAndTheCardShowWhatTheSellPays) {
  const SellCase& c = GetParam();
  if (c.onCard) {
    store.SetInt(game::keys::ToUnlock, 3);
    store.SetInt(game::keys::PhotoCount, 6);
    store.SetInt(game::keys::levelCount, 6);
    runner.engine().LoadSceneNow(1);
    runner.Step(2);
  }
  game::Outro* outro = FinishShoot();
  ASSERT_NE(outro, nullptr);
  gm().numOfWrongAdjustments = 0;
  ASSERT_TRUE(runner.StepUntil([&] { return outro->recapUI->activeSelf(); }, 600));
  GameObject* holder = outro->sellButton.get();
  if (!c.onCard) {
    ASSERT_TRUE(runner.StepUntil([&] { return outro->ButtonForUnlockPopout->activeSelf(); }, 600));
    Pressable(*outro->ButtonForUnlockPopout).Press();
    holder = outro->sellButtonUnlocked.get();
  }
  ASSERT_TRUE(runner.StepUntil([&] { return holder->activeInHierarchy(); }, 600));
  Transform* button = holder->transform().Find(c.rewarded ? "RewardedSell" : "Sell");
  ASSERT_NE(button, nullptr);
  const std::string label = button->Find("Label")->GetComponent<Text>()->text;
  const std::string cardBefore = outro->collectedCash->text;
  const int before = store.GetInt(game::keys::balance);
  Shot(std::string("recap_sell_") + c.name + ".png");

  Pressable(button->gameObject()).Press();
  services.DeliverAll();
  ASSERT_TRUE(runner.StepUntil([&] { return store.GetInt(game::keys::balance) != before; }, 600));
  const int paid = store.GetInt(game::keys::balance) - before;
  EXPECT_EQ(paid, c.rewarded ? 9000 : 3000);
  EXPECT_EQ(label, (c.rewarded ? "\u25B6 Sell " : "Sell ") + game::CoinText(paid));
  EXPECT_EQ(cardBefore, game::CoinText(c.rewarded ? paid / 3 : paid)) << "before the sale: the plain sum";
  // The customer's order card of this level offered the plain sum too.
  auto* intro = FindObjectOfType<game::Intro>(true);
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->numberText->text, game::CoinText(c.rewarded ? paid / 3 : paid));
  EXPECT_EQ(outro->collectedCash->text, game::CoinText(paid));
  runner.RunFor(0.5f);
  Shot(std::string("recap_coins_") + c.name + ".png");
  EXPECT_FALSE(holder->activeInHierarchy()) << "the coin pile takes the buttons' place";
  ASSERT_TRUE(runner.StepUntil([&] { return !outro->coinOriginObject->activeSelf(); }, 2400));
  runner.RunFor(0.6f);
  EXPECT_EQ(gm().balanceText->text, game::CoinText(before + paid));
}

INSTANTIATE_TEST_SUITE_P(Sells, RecapSellTest,
                         ::testing::Values(SellCase{"PlainOnTheCard", true, false},
                                           SellCase{"RewardedOnTheCard", true, true},
                                           SellCase{"RewardedOnTheUnlockPopUp", false, true}),
                         [](const ::testing::TestParamInfo<SellCase>& info) { return std::string(info.param.name); });

// The twentieth day's recap shows the advertisement notice and moves its header out of the way;
// the days around it keep the header where it is authored.
class RecapAdNoticeTest : public RecapSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(RecapAdNoticeTest, OnlyTheTwentiethDayShowsTheNoticeAndMovesTheHeader) {
  const int day = GetParam();
  store.SetInt(game::keys::level, day - 1);
  runner.engine().LoadSceneNow(1);
  runner.Step(2);
  ASSERT_EQ(gm().currentLevelIndex, day - 1);
  game::Outro* outro = FinishShoot();
  ASSERT_NE(outro, nullptr);
  auto* ads = outro->GetComponentInChildren<game::Level20Ads>(true);
  if (!ads) ads = FindObjectOfType<game::Level20Ads>();
  ASSERT_NE(ads, nullptr);
  const float authoredY = outro->header->anchoredPosition.y;
  const bool on = day == 20;
  runner.RunFor(2.5f);  // past the payout stage
  EXPECT_FLOAT_EQ(authoredY, 0.0f);
  EXPECT_EQ(ads->activateAds, on);
  EXPECT_EQ(ads->textAds->activeSelf(), on);
  EXPECT_EQ(outro->useSquidGameLose, on);
  EXPECT_FLOAT_EQ(outro->header->anchoredPosition.y, on ? -52.3f : authoredY);
  if (on) Shot("recap_ad_notice.png");
}

INSTANTIATE_TEST_SUITE_P(Days, RecapAdNoticeTest, ::testing::Values(1, 19, 20, 21),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Day" + std::to_string(info.param);
                         });

}  // namespace

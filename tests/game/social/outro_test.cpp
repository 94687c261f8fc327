/*
 * Plays the end-of-day recap in a headless scene and checks what it pays, saves, unlocks and
 * posts. A test first writes saved values and ad results, then Start loads the scene and starts
 * the step, RunToSale waits for the offer, and a sell call leads through the coin flight to the
 * scene reload that ends the day. Ad and service results wait in the recorder until DeliverAll, so
 * the test decides when the recap hears of them. Money is checked both in the store and on screen,
 * as the two differ while the coins fly.
 */
#include "game/social/outro.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/core/objects.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/economy/coin_text.h"
#include "game/flow/level_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/saved_keys.h"
#include "social_scene.h"

using namespace engine;
using namespace game;

namespace {

// The recap with every part it talks to: the sell buttons, the unlock track with three stages,
// the coin pile, and a 64x64 picture target (blank without a GPU).
class RecapTest : public hemloft::testing::SocialScene {
 protected:
  void SetUp() override {
    SocialScene::SetUp();
    build = [this] { BuildRecap(); };
    // The balance checks start from this 500: a good day at 100 coins pays 30 * 100 = 3000 and
    // ends at 3500.
    store.SetInt(keys::balance, 500);
    store.SetInt(keys::firstGive, 1);  // no first-launch grant over it
    PlayJournal::Clear();
    // The payout is looked up in the last day of the journal, so a day has to be open; clearing
    // first keeps out days left by earlier tests.
    PlayJournal::BeginDay(1, 0, false);
  }

  void BuildRecap() {
    GameObject::Create("Level").AddComponent<LevelManager>().coinsAfterWinning = 100;
    Canvas& canvas = ui::MakeCanvas("UI", nullptr);
    auto& balance = ui::AddText(ui::MakeRect("Balance", canvas.transform(), {1, 1}, {-100, -60}, {200, 80}), "", 40,
                                Color::white());
    gm().balanceText = balance;
    GameObject& step = GameObject::Create("Outro", &canvas.transform());
    auto& o = step.AddComponent<Outro>();
    // Makes a holder with both sell buttons and files their labels by kind. The loop order makes
    // the plain button child 0 and the rewarded one child 1, which SellButton relies on. The
    // holder starts hidden, so being active means that the recap has offered it.
    auto sellPair = [&](const std::string& name) -> GameObject& {
      RectTransform& holder = ui::MakeRect(name, canvas.transform(), {0.5f, 0}, {0, 200}, {800, 140});
      for (bool rewarded : {false, true}) {
        RectTransform& b = ui::MakeRect(rewarded ? "RewardedSell" : "Sell", holder, {0.5f, 0.5f},
                                        {rewarded ? 200.0f : -200.0f, 0}, {300, 120});
        b.gameObject().AddComponent<Button>();
        Text& label = ui::AddText(ui::MakeStretched("Label", b), "", 30, Color::white());
        (rewarded ? o.rewardedSellLabels : o.sellLabels).emplace_back(label);
      }
      holder.gameObject().SetActive(false);
      return holder.gameObject();
    };
    o.sellButton = sellPair("SellButton");
    o.sellButtonUnlocked = sellPair("SellButtonUnlocked");
    o.sellButton2 = GameObject::Create("Hint");
    o.commentObject = GameObject::Create("Comments");
    o.unlockObject = GameObject::Create("Unlock");
    o.unlockObject->SetActive(false);
    o.recapUI = GameObject::Create("Recap");
    o.recapUI->SetActive(false);
    o.ButtonForUnlockPopout = GameObject::Create("Reveal");
    o.ButtonForUnlockPopout->SetActive(false);
    RectTransform& track = ui::MakeRect("Slider", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {600, 50});
    o.unlockSlider = track.gameObject().AddComponent<Slider>();
    for (auto* t : {&o.sliderText, &o.UnlockedText, &o.likesCount, &o.collectedCash, &o.coinOriginCount})
      *t = ui::AddText(ui::MakeRect("T", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {100, 50}), "", 30, Color::white());
    o.iconUI = ui::AddImage(ui::MakeRect("Icon", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {50, 50}), nullptr,
                            Color::white());
    // Index i is the same stage in the three lists, and the saved ToUnlock serves as that index:
    // 0, 1 and 2 are stages, 3 means that they are done.
    for (int i = 0; i < 3; ++i) {
      o.iconsLocked.push_back(std::make_shared<Sprite>());
      o.iconsUnlocked.push_back(std::make_shared<Sprite>());
      UIImage& item = ui::AddImage(ui::MakeRect("Item", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {50, 50}), nullptr,
                                   Color::white());
      item.gameObject().SetActive(false);
      o.unlockItem.emplace_back(item);
    }
    o.coinOriginObject = GameObject::Create("Pile");
    o.coinImage = ui::MakeRect("CoinIcon", canvas.transform(), {1, 1}, {-200, -60}, {60, 60});
    o.moneyPoint = ui::MakeRect("MoneyPoint", canvas.transform(), {0.5f, 0}, {0, 200}, {10, 10}).transform();
    Template coin{"Coin", [](GameObject& root) { root.AddComponent<FlyingCoins>(); }};
    coin.uiRoot = true;
    o.flyingCoin = coin;
    o.noAdsCanvas = Template{"NoAdsCanvas", [](GameObject&) {}};
    o.recapTexture = std::make_shared<RenderTexture>(64, 64);
    o.saveFailedNotice = GameObject::Create("SaveFailed");
    o.saveFailedNotice->SetActive(false);
    outro = o;
  }

  Outro& o() { return *outro; }
  void Start() {
    Load();
    o().OnStepStart();
  }
  // Runs the recap until its sell buttons are offered.
  void RunToSale() {
    // When the day unlocks an item, the reveal appears in place of the sell buttons, so either one
    // ends the wait. A timeout is recorded as a failure but leaves just this helper; the calling
    // test goes on.
    ASSERT_TRUE(runner.StepUntil([this] { return o().sellButton->activeSelf() || o().ButtonForUnlockPopout->activeSelf(); }, 1200));
  }
  Button& SellButton(bool rewarded) {
    GameObject* holder = o().sellButton->activeSelf() ? o().sellButton.get() : o().sellButtonUnlocked.get();
    return *holder->transform().GetChild(rewarded ? 1 : 0).GetComponent<Button>();
  }
  // Runs until the recap asks for the next day (the scene reloads).
  bool RunToNextDay(int maxFrames = 2400) {
    // The reload that ends the recap shows as a rise of loads. After it the tests read the store
    // and the journal instead of o(), whose recap belonged to the old scene.
    const int before = loads;
    return runner.StepUntil([&] { return loads > before; }, maxFrames);
  }
  int NoAdsPanels() {
    int n = 0;
    for (int i = 0; i < o().transform().childCount(); ++i) n += o().transform().GetChild(i).gameObject().name == "NoAdsCanvas";
    return n;
  }

  Ref<Outro> outro;
};

struct PayoutCase {
  std::string name;
  int wrong;
  bool rewarded;       // the rewarded sell is chosen
  bool adReady;
  bool rewardEarned;   // the ad is watched to the end
  int expectedMoney;
  bool skip = false;   // a tap during the coin flight
};

class PayoutTest : public RecapTest, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(PayoutTest, PaysThePayoutOfTheResultAndTheSell) {
  const PayoutCase& c = GetParam();
  services.rewardedReady = c.adReady;
  services.rewardEarned = c.rewardEarned;
  Start();
  // The count has to be in place before the sale is offered, as the labels already show the
  // payout. Up to failNumberToLose mistakes pay 3000 and more pay 1000; in the cases below 2 is
  // still good and 3 is poor.
  gm().numOfWrongAdjustments = c.wrong;
  RunToSale();
  // Before the sale each button says what it pays, and the card the plain sum.
  const int plain = c.wrong > o().failNumberToLose ? 1000 : 3000;
  EXPECT_EQ(o().collectedCash->text, CoinText(plain));
  for (auto& label : o().sellLabels) EXPECT_EQ(label->text, "Sell " + CoinText(plain));
  for (auto& label : o().rewardedSellLabels) EXPECT_EQ(label->text, "\u25B6 Sell " + CoinText(3 * plain));
  if (c.rewarded) {
    o().SellButtonRewarded();
    // The ad's outcome reaches the recap here and not inside the call above; the two frames let
    // the recap act on it.
    services.DeliverAll();
    runner.Step(2);
    if (!c.adReady) {
      EXPECT_EQ(NoAdsPanels(), 1) << "no ad: the no-ads panel, nothing else";
      EXPECT_FALSE(SellButton(true).interactable);
    }
  }
  // A rewarded attempt that has not led to a sale, such as one with no ad ready, must leave the
  // plain sell open. The balance still has to be 500, or the plain payout would come on top of
  // another.
  if (!o().sell) {
    EXPECT_EQ(store.GetInt(keys::balance), 500) << "nothing is paid before a sell flow ends";
    o().SellButton();
    services.DeliverAll();
  }
  // After the sale the card shows what was paid, and once the coins are in, the balance on
  // screen is the saved one.
  ASSERT_TRUE(runner.StepUntil([&] { return o().sell && o().canSkipCoin; }, 600));
  EXPECT_EQ(o().collectedCash->text, CoinText(c.expectedMoney));
  EXPECT_FALSE(o().sellButtonUnlocked->activeSelf() || o().sellButton->activeSelf() || o().sellButton2->activeSelf())
      << "the coin pile takes the buttons' place";
  // The tap may shorten the flight but not change the sum, so the checks below are the same with
  // and without it.
  if (c.skip) runner.Tap({100, 400});
  ASSERT_TRUE(runner.StepUntil([&] { return !o().coinOriginObject->activeSelf(); }, 2400));
  runner.RunFor(0.6f);
  EXPECT_EQ(gm().balanceText->text, CoinText(500 + c.expectedMoney));
  ASSERT_TRUE(RunToNextDay());
  EXPECT_EQ(store.GetInt(keys::balance), 500 + c.expectedMoney);
  EXPECT_EQ(store.GetInt(keys::PhotoCount), 1);
  ASSERT_FALSE(PlayJournal::Days().empty());
  // The default of -1 tells a missing entry from a payout of 0.
  EXPECT_EQ(PlayJournal::Days().back().value("paid", -1), c.expectedMoney);
}

// Good pays 3000 and poor 1000, and an earned reward triples either: 9000 and 3000. Without a
// reward, whether the ad was broken off or not ready, the plain sum remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, PayoutTest,
    ::testing::Values(PayoutCase{"GoodAtTheLimit", 2, false, true, true, 3000},
                      PayoutCase{"PoorOneMore", 3, false, true, true, 1000},
                      PayoutCase{"GoodTripledAgain", 0, true, true, true, 9000},
                      PayoutCase{"PoorTripled", 5, true, true, true, 3000},
                      PayoutCase{"RewardNotEarnedKeepsThePayout", 0, true, true, false, 3000},
                      PayoutCase{"NoAdReadyGivesTheNoAdsPanel", 0, true, false, true, 3000},
                      PayoutCase{"GoodTripledAndSkipped", 0, true, true, true, 9000, true},
                      PayoutCase{"PoorSkipped", 3, false, true, true, 1000, true}),
    [](const auto& info) { return info.param.name; });

// A sum of four draws hardly ever lands on its extremes, so the 3000 runs check bounds and not
// that the ends are reached. Star level 1 alone has six values, few enough for 500 draws to hit
// each, so its set is compared exactly.
TEST_F(RecapTest, FollowersAndLikesStayInTheirRanges) {
  Start();
  int minF = 1 << 30, maxF = 0, minL = 1 << 30, maxL = 0;
  for (int run = 0; run < 3000; ++run) {
    o().friend_ = o().likes = 0;
    for (int star : {1, 2, 3, 3}) o().AddFriendAndLikesCount(star);
    minF = std::min(minF, o().friend_), maxF = std::max(maxF, o().friend_);
    minL = std::min(minL, o().likes), maxL = std::max(maxL, o().likes);
  }
  EXPECT_GE(minF, 93);
  EXPECT_LE(maxF, 174);
  EXPECT_GE(minL, 143);
  EXPECT_LE(maxL, 356);
  // One star level alone reaches both ends of its range, and only those.
  std::set<int> followers;
  for (int run = 0; run < 500; ++run) {
    o().friend_ = 0;
    o().AddFriendAndLikesCount(1);
    followers.insert(o().friend_);
  }
  EXPECT_EQ(followers, (std::set<int>{1, 2, 3, 4, 5, 6}));
  o().friend_ = o().likes = 7;
  o().AddFriendAndLikesCount(4);
  EXPECT_EQ(o().friend_ + o().likes, 14) << "other star levels add nothing";
  EXPECT_EQ(Outro::GetComment(0), "");
  EXPECT_NE(Outro::GetComment(3), "");
}

TEST_F(RecapTest, LikesOfThePostAreKeptUnderItsFileIndexPlusOne) {
  // With 4 earlier posts the new one has file index 4, so its likes belong under 5 and nothing may
  // appear under 4. The 1000 saved followers are the base: with the smallest gain of 93 the total
  // is 1093.
  store.SetInt(keys::PhotoCount, 4);
  store.SetInt(keys::friendCount, 1000);
  Start();
  RunToSale();
  // The count-up shows one like a frame, however many the post got.
  ASSERT_TRUE(runner.StepUntil([&] { return store.HasKey(keys::likeCountID(5)); }, 2000));
  EXPECT_GT(o().likes, 0);
  EXPECT_EQ(store.GetInt(keys::likeCountID(5)), o().likes);
  EXPECT_FALSE(store.HasKey(keys::likeCountID(4)));
  EXPECT_EQ(store.GetInt(keys::friendCount), o().friend_);
  EXPECT_GE(o().friend_, 1000 + 93);
  EXPECT_EQ(o().likesCount->text, std::to_string(o().likes) + " Likes");
}

struct TrackCase {
  int photoCount;
  int toUnlockBefore;
  int toUnlockAfter;
  std::string sliderText;
  bool hair, acce, belts;
};

class UnlockTrackTest : public RecapTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(UnlockTrackTest, MovesTheStageOfThePostCount) {
  const TrackCase& c = GetParam();
  store.SetInt(keys::PhotoCount, c.photoCount);
  store.SetInt(keys::ToUnlock, c.toUnlockBefore);
  Start();
  // Cleared after Start, so a flag that is true later was set by this run and not by the level
  // data.
  for (Level& l : gm().levels) l.hair = l.accesories = l.belts = false;
  EXPECT_TRUE(o().unlockObject->activeSelf());
  EXPECT_FALSE(o().commentObject->activeSelf());
  RunToSale();
  runner.RunFor(2.0f);
  EXPECT_EQ(store.GetInt(keys::ToUnlock, 0), c.toUnlockAfter);
  EXPECT_EQ(o().sliderText->text, c.sliderText);
  EXPECT_EQ(gm().levels.front().hair, c.hair);
  EXPECT_EQ(gm().levels.front().accesories, c.acce);
  EXPECT_EQ(gm().levels.front().belts, c.belts);
  const bool unlocked = c.toUnlockAfter != c.toUnlockBefore;
  EXPECT_EQ(o().ButtonForUnlockPopout->activeSelf(), unlocked);
  if (unlocked) {
    EXPECT_EQ(o().iconUI->sprite, o().iconsUnlocked[size_t(c.toUnlockBefore)]);
    EXPECT_TRUE(o().unlockItem[size_t(c.toUnlockBefore)]->gameObject().activeSelf());
    EXPECT_FALSE(o().sellButton->activeSelf()) << "the pop-up sells instead";
  }
}

// Stage i is finished at post count 2 * i: count 0 finishes stage 0 (hair), 2 stage 1 (accesories)
// and 4 stage 2 (belts), each raising ToUnlock by one. Counts 1 and 3 bring the next stage to 50%
// and save no change. Count 5 with stage 2 still open unlocks nothing.
INSTANTIATE_TEST_SUITE_P(Cases, UnlockTrackTest,
                         ::testing::Values(TrackCase{0, 0, 1, "100%", true, false, false},
                                           TrackCase{1, 1, 1, "50%", false, false, false},
                                           TrackCase{2, 1, 2, "100%", false, true, false},
                                           TrackCase{3, 2, 2, "50%", false, false, false},
                                           TrackCase{4, 2, 3, "100%", false, false, true},
                                           TrackCase{5, 2, 2, "", false, false, false}),
                         [](const auto& info) { return "PhotoCount" + std::to_string(info.param.photoCount); });

TEST_F(RecapTest, AllStagesDoneShowsTheSellButtonAndKeepsTheComments) {
  // 3 is one past the last stage index. With no track to wait for, the sell button has to be there
  // right after Start, before another frame runs.
  store.SetInt(keys::ToUnlock, 3);
  Start();
  EXPECT_TRUE(o().sellButton->activeSelf());
  EXPECT_TRUE(o().commentObject->activeSelf());
  EXPECT_FALSE(o().unlockObject->activeSelf());
}

TEST_F(RecapTest, ATapDuringTheCoinFlightFinishesItAtOnce) {
  store.SetInt(keys::PhotoCount, 2);
  store.SetInt(keys::ToUnlock, 1);
  Start();
  RunToSale();
  o().SellButton();
  services.DeliverAll();
  ASSERT_TRUE(runner.StepUntil([this] { return o().canSkipCoin; }, 120));
  runner.Step(3);
  // 500 + 3000. Because the sum is saved before the flight, cutting the animation short cannot
  // change what was earned.
  EXPECT_EQ(store.GetInt(keys::balance), 3500) << "the whole payout is saved before a coin flies";
  runner.Tap({540, 900});
  // The flight ends one 0.075 s wait after the tap and the day 0.75 s later: well before the
  // hundred coins would have flown.
  EXPECT_TRUE(RunToNextDay(70));
  EXPECT_EQ(store.GetInt(keys::ToUnlock), 2) << "the unlock track is finished too";
  EXPECT_EQ(store.GetInt(keys::balance), 3500);
}

TEST_F(RecapTest, WithoutATapAllCoinsFlyAndTheBalanceCountsUp) {
  Start();
  RunToSale();
  o().SellButton();
  services.DeliverAll();
  ASSERT_TRUE(runner.StepUntil([this] { return o().canSkipCoin; }, 120));
  // currentbalance is the figure that counts up, not the saved balance, which is complete before
  // the first coin flies. The flight has to raise it by the full payout from here.
  const int shownBefore = o().currentbalance;
  ASSERT_TRUE(runner.StepUntil([this] { return !o().canSkipCoin; }, 1200));
  runner.RunFor(0.6f);  // the last coins land
  EXPECT_EQ(o().currentbalance, shownBefore + 3000);
}

TEST_F(RecapTest, APictureThatCannotBeWrittenLetsTheRecapFinish) {
  // The data folder is a file's child: nothing can be created there.
  std::ofstream(folder / "blocker") << "x";
  // No directory can be made below a regular file, whatever rights the test runs with, so the
  // write fails on any account.
  PersistentData::Use(folder / "blocker" / "pictures");
  Start();
  runner.RunFor(1.5f);
  SettlePictures();
  // -1 stands for a failed write and 1 for a finished one, as the next test shows.
  EXPECT_EQ(o().pictureSaved, -1);
  EXPECT_TRUE(o().saveFailedNotice->activeSelf());
  EXPECT_TRUE(runner.logs().Contains("Picture not saved"));
  RunToSale();
  o().SellButton();
  services.DeliverAll();
  ASSERT_TRUE(RunToNextDay());
  EXPECT_EQ(store.GetInt(keys::PhotoCount), 1) << "progress is saved all the same";
}

TEST_F(RecapTest, APostIndexOfSixtyOneIsStillSaved) {
  // The file name carries the post count itself, 61, and not the plus one used for the key of the
  // likes.
  store.SetInt(keys::PhotoCount, 61);
  Start();
  runner.RunFor(1.5f);
  SettlePictures();
  EXPECT_EQ(o().pictureSaved, 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "Hemloft_L61.png"));
}

}  // namespace

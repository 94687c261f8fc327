/*
 * Tests the screens run by the GameManager: changing the character, feedback badges, tutorials,
 * transitions and the level header. Build creates a registry with four characters, their toggles
 * and a real manager, and SetUp loads it as a scene for each test. Purchases and ad results go
 * through an in-memory store and recorded services, so tests compare saved keys, logged events and
 * visible objects. HeaderTest adds a level track and header widgets on top. The last tests cover
 * the balance display and the JSON text of the saved lock lists.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "game/economy/balance_updater.h"
#include "game/economy/checkmark.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/unlock_system.h"
#include "game/economy/unlockable_items.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_catalogue.h"
#include "game/flow/saved_keys.h"
#include "publisher/recording_services.h"
#include "tests/support/catalogue.h"

using namespace engine;
using namespace game;

namespace {

using hemloft::testing::Catalogue;

constexpr int kCharacters = 4;

// A game scene with the real manager, a character panel of four toggles (1 locked for money,
// 2 and 3 rewarded) inside a check-mark root, and screen objects for the feedback badge.
class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Use(&store);
    publisher::Services::Use(&services);
    SceneManager::RegisterScene(1, "Game", [this] { Build(); });
    runner.engine().LoadSceneNow(1);
    runner.Step();
  }
  void TearDown() override {
    // The scene builder captures this fixture and the globals point at its members, so they are
    // released before the fixture is destroyed.
    SceneManager::ClearRegistry();
    publisher::Services::Use(nullptr);
    Prefs::Use(nullptr);
  }

  static GameObject& Child(const std::string& name, GameObject& parent) {
    return GameObject::Create(name, &parent.transform());
  }

  void Build() {
    auto& registry = GameObject::Create("UnlockableItems").AddComponent<UnlockableItems>();
    // Index by index: 0 is free, 1 costs 100, and 2 and 3 are locked with an ad offer. An ad
    // character has both flags set and a cost of 0.
    registry.itemList.characterLocked = {false, true, true, true};
    registry.itemRewardedAds.characterRewardedLocked = {false, false, true, true};
    registry.characterCostList = {0, 100, 0, 0};
    registry.notEnoughMoney = Template{"NotEnoughMoney", [](GameObject&) {}};

    // Check-mark root -> panel -> scroll -> toggles (the toggles' great-grandparent is the root).
    GameObject& root = GameObject::Create("CharacterRoot");
    root.AddComponent<Checkmark>();
    GameObject& toggles = Child("Toggles", Child("Scroll", Child("Panel", root)));
    for (int i = 0; i < kCharacters; ++i) {
      GameObject& item = Child("Character" + std::to_string(i), toggles);
      // The Frame must stay child 0 with the Tick as its first child, since tick() walks there by
      // position. It starts hidden, so a visible tick is always a change.
      Child("Tick", Child("Frame", item)).SetActive(false);
      Child("Cost", Child("Badge", Child("Lock", item))).AddComponent<Text>();
      item.AddComponent<Toggle>();
      item.AddComponent<ItemLockedState>().isThisCharacter = true;
    }

    // This order of green, red, yellow and white is the index used by the zone column of the
    // feedback test.
    for (const char* zone : {"Green", "Red", "Yellow", "White"}) zones.push_back(&GameObject::Create(zone));
    badge = &GameObject::Create("Feedback");
    badge->AddComponent<UIImage>();
    tutorial = &GameObject::Create("TutorialResize");
    tutorial->SetActive(false);

    auto& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
    gm.levels = Catalogue().levels();
    gm.defaultFlea = Catalogue().defaultFlea();
    gm.fleaMarket = {Catalogue().defaultFlea()};
    gm.sessionChecker = Template{"Marker", [](GameObject&) {}};
    // The name is what ShopsUnderManager counts among the manager's children.
    gm.thriftShopTemplate = Template{"Shop", [](GameObject&) {}};
    gm.noAdsCanvas = Template{"NoAds", [](GameObject&) {}};
    // Both references name the same parent of the toggles, so what the manager does through either
    // one shows on the same four items.
    gm.character = toggles;
    gm.characterGroupParent = toggles;
    gm.playerFeedback = *badge;
    gm.feedbackImage = badge->GetComponent<UIImage>();
    gm.positiveFeedback = std::make_shared<Sprite>();
    gm.negativeFeedback = std::make_shared<Sprite>();
    gm.playerFeedback2_greenZone = *zones[0];
    gm.playerFeedback2_redZone = *zones[1];
    gm.playerFeedback2_yellowZone = *zones[2];
    gm.playerFeedback2_whiteZone = *zones[3];
    gm.tutorialResize = *tutorial;
  }

  GameManager& gm() { return *GameManager::instance; }
  Transform& toggle(int i) { return gm().character->transform().GetChild(i); }
  GameObject& tick(int i) { return toggle(i).GetChild(0).GetChild(0).gameObject(); }
  int ShopsUnderManager() {
    int n = 0;
    for (int i = 0; i < gm().transform().childCount(); ++i)
      n += gm().transform().GetChild(i).gameObject().name == "Shop";
    return n;
  }
  bool HasChild(const std::string& name) { return gm().transform().Find(name) != nullptr; }

  KeyValueStore store;
  publisher::RecordingServices services;
  HeadlessRunner runner;
  std::vector<GameObject*> zones;
  GameObject* badge = nullptr;
  GameObject* tutorial = nullptr;
};

TEST_F(ScreensTest, ASecondCharacterRequestWaitsForTheFirstChangeToFinish) {
  // Character 1 is bought for money first so two free characters exist.
  store.SetInt(keys::balance, 100);
  // One call both buys and switches: 100 coins minus the price of 100 leaves 0, and the icon is
  // saved before the change has finished.
  gm().changeCharacter(1);
  EXPECT_EQ(store.GetInt(keys::Icon), 1);
  EXPECT_EQ(store.GetInt(keys::balance), 0);  // the price equals the balance
  EXPECT_FALSE(gm().isFinishChanging);
  EXPECT_EQ(ShopsUnderManager(), 2);  // the new shop waits behind the old one
  // The toggles are locked for as long as the change runs.
  EXPECT_FALSE(toggle(0).GetComponent<Toggle>()->interactable);

  runner.RunFor(1.0f);
  gm().changeCharacter(0);
  EXPECT_EQ(store.GetInt(keys::Icon), 1) << "ignored during a running change";

  // This brings the total to 2.1 s. The change is still running at 1.0 s and over by now, with the
  // old shop removed and the toggles usable again.
  runner.RunFor(1.1f);
  EXPECT_TRUE(gm().isFinishChanging);
  EXPECT_EQ(ShopsUnderManager(), 1);
  EXPECT_TRUE(toggle(0).GetComponent<Toggle>()->interactable);
  // The look of the chosen character is written into every level of the manager, not just the
  // current one.
  for (const Level& l : gm().levels) {
    EXPECT_EQ(l.charBuild.headType, 2);
    EXPECT_EQ(l.charBuild.hairType, 3);
  }
  gm().changeCharacter(0);
  EXPECT_EQ(store.GetInt(keys::Icon), 0);
  gm().changeCharacter(0);  // asking for the current character does nothing
  EXPECT_TRUE(!gm().isFinishChanging);
}

TEST_F(ScreensTest, APaidCharacterTheBalanceCannotCoverStaysLocked) {
  // One coin short of the price of 100.
  store.SetInt(keys::balance, 99);
  gm().changeCharacter(1);
  runner.Step();
  EXPECT_EQ(store.GetInt(keys::Icon), 0);
  EXPECT_EQ(store.GetInt(keys::balance), 99);
  EXPECT_TRUE(UnlockableItems::instance->CheckCharacterLocked(1));
  // A refused purchase must not begin a change, or later requests would be ignored while it ran.
  EXPECT_TRUE(gm().isFinishChanging);
}

TEST_F(ScreensTest, RewardedCharacterWithoutAnAdShowsTheNoAdsPanel) {
  // The two ad characters announced their offers when the panel appeared.
  auto impressions = services.CallsOf("LogEvent");
  ASSERT_EQ(impressions.size(), 2u);
  EXPECT_EQ(impressions[0].name, "rvImpression");
  // Drops the two impressions so that the click is the only event counted below.
  services.Clear();
  services.rewardedReady = false;
  gm().changeCharacter(2);
  EXPECT_TRUE(HasChild("NoAds"));
  EXPECT_TRUE(gm().isRewarded);
  EXPECT_EQ(store.GetInt(keys::Icon), 0);
  EXPECT_TRUE(services.CallsOf("ShowRewardedAd").empty());
  auto clicks = services.CallsOf("LogEvent");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].name, "rvClicked");
  // The event says that no ad was ready, matching rewardedReady above. Comparing the whole set of
  // parameters also catches extra ones.
  const publisher::EventParams expected = {{"location", std::string("CharacterSelection")},
                                           {"adReady", 0},
                                           {"lastMissionID", 1}};
  EXPECT_EQ(clicks[0].params, expected);
}

TEST_F(ScreensTest, RewardedCharacterFollowsTheAdsResult) {
  // Not earned: the tick goes and the character stays.
  tick(2).SetActive(true);
  services.rewardEarned = false;
  gm().changeCharacter(2);
  // The result is delivered by the test, so nothing is decided between the request and this line.
  services.DeliverAll();
  runner.Step();
  EXPECT_FALSE(tick(2).activeSelf());
  EXPECT_EQ(store.GetInt(keys::Icon), 0);
  EXPECT_TRUE(UnlockableItems::instance->CheckCharacterLocked(2));

  // Earned: unlocked, saved, switched, then "rvWatched".
  services.Clear();
  services.rewardEarned = true;
  // The refused attempt on character 2 has not started a change, otherwise this request would be
  // ignored.
  gm().changeCharacter(3);
  services.DeliverAll();
  EXPECT_EQ(store.GetInt(keys::Icon), 3);
  EXPECT_FALSE(UnlockableItems::instance->CheckCharacterLocked(3));
  // Only the last flag differs from the authored {false, true, true, true}: the characters not
  // asked for stay locked in the saved text.
  EXPECT_NE(store.GetString(keys::ItemLists).find("\"characterLocked\":[false,true,true,false]"), std::string::npos)
      << store.GetString(keys::ItemLists);
  auto events = services.CallsOf("LogEvent");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "rvClicked");
  EXPECT_EQ(events[1].name, "rvWatched");
  // Unlike the click, the watched event carries no adReady entry.
  const publisher::EventParams watched = {{"location", std::string("CharacterSelection")}, {"lastMissionID", 1}};
  EXPECT_EQ(events[1].params, watched);
}

TEST_F(ScreensTest, FeedbackLightsTheZoneOfItsColourAcrossOneFrame) {
  struct Case {
    bool correct;
    std::string color;
    int zone;  // green, red, yellow, white
  } cases[] = {{true, "green", 0}, {false, "red", 1}, {false, "yellow", 2}, {true, "blue", 3},
               {true, "", 0},      {false, "", 1},    {true, "red", 1}};
  for (const Case& c : cases) {
    // All zones are cleared and the badge is shown, so each case starts from the same state and
    // the hiding in TriggerFeedback is visible.
    for (GameObject* z : zones) z->SetActive(false);
    badge->SetActive(true);
    gm().TriggerFeedback(c.correct, c.color);
    EXPECT_FALSE(badge->activeSelf()) << "hidden until the end of the frame";
    runner.Step();
    EXPECT_TRUE(badge->activeSelf());
    for (int z = 0; z < 4; ++z) EXPECT_EQ(zones[size_t(z)]->activeSelf(), z == c.zone) << c.color << " " << z;
    // The sprite follows correctness alone, whichever zone is lit.
    EXPECT_EQ(badge->GetComponent<UIImage>()->sprite, c.correct ? gm().positiveFeedback : gm().negativeFeedback);
  }
}

TEST_F(ScreensTest, TheResizeTutorialShowsOncePerLoadAndFlipShowsNothing) {
  gm().ShowTutorial("flip");
  // Neither name may open the resize tutorial, nor use up its single showing.
  gm().ShowTutorial("scissor");
  EXPECT_FALSE(tutorial->activeSelf());
  gm().ShowTutorial("resize");
  EXPECT_TRUE(tutorial->activeSelf());
  // Closed by hand, so that a second showing in the same load would be noticed.
  tutorial->SetActive(false);
  gm().ShowTutorial("resize");
  EXPECT_FALSE(tutorial->activeSelf());
}

TEST_F(ScreensTest, CharacterBadgesGoOnlyAfterAFinishedLevel) {
  gm().ChangeCharacterOn();
  EXPECT_TRUE(gm().isOnChangeCharacter);
  // With no level finished the panel opens as usual, but the notice is not marked as seen.
  EXPECT_FALSE(store.HasKey(keys::CharNotif));
  gm().ChangeCharacterOff();
  // One finished level is enough for the same call to store the flag.
  gm().levelCount = 1;
  gm().ChangeCharacterOn();
  EXPECT_EQ(store.GetInt(keys::CharNotif), 1);
}

TEST_F(ScreensTest, TransitionOutHidesItsOverlayThreeSecondsLater) {
  GameObject& overlay = GameObject::Create("Transition");
  gm().transitionAnim = overlay.AddComponent<Animator>();
  // Starts hidden, so the transition in has to activate it.
  overlay.SetActive(false);
  gm().TriggerTransition(true);
  EXPECT_TRUE(overlay.activeSelf());
  gm().TriggerTransition(false);
  // The overlay must survive 2.9 s so that the way out can play, and be gone by 3.1 s.
  runner.RunFor(2.9f);
  EXPECT_TRUE(overlay.activeSelf());
  runner.RunFor(0.2f);
  EXPECT_FALSE(overlay.activeSelf());
}

// The header reads the level track; a small fixture of its own keeps the track's numbers exact.
class HeaderTest : public ScreensTest {
 protected:
  void SetUp() override {
    // The base has to run first, because the fields set below belong to the manager it creates.
    ScreensTest::SetUp();
    track = &GameObject::Create("Track").AddComponent<UnlockSystem>();
    // One frame passes before a test writes to the track, so whatever the track sets up in it
    // cannot overwrite the test's numbers.
    runner.Step();
    bar = &GameObject::Create("Bar").AddComponent<UIImage>();
    percent = &GameObject::Create("Percent").AddComponent<Text>();
    day = &GameObject::Create("Day").AddComponent<Text>();
    notice = &GameObject::Create("ToolNotif");
    notice->SetActive(false);
    GameObject& won = GameObject::Create("Unlockables");
    // Each tool has its NotWon marker as child 0, where NotWonShown looks for it.
    for (int j = 0; j < 4; ++j) Child("NotWon", Child("Tool" + std::to_string(j), won));
    gm().levelSlider = *bar;
    gm().levelSliderText = *percent;
    gm().levelText = *day;
    gm().toolNotif = *notice;
    gm().unlockablesParent = won;
  }
  bool NotWonShown(int j) {
    return gm().unlockablesParent->transform().GetChild(j).GetChild(0).gameObject().activeSelf();
  }
  UnlockSystem* track = nullptr;
  UIImage* bar = nullptr;
  Text* percent = nullptr;
  Text* day = nullptr;
  GameObject* notice = nullptr;
};

TEST_F(HeaderTest, ShowsTheDayTheTruncatedPercentAndTheToolsWon) {
  gm().currentLevelIndex = 2;
  // The text drops the fraction and shows 45, where rounding would give 46, while the bar keeps
  // the full 0.459.
  track->fromTo_x = 45.9f;
  track->currentUnlockableIndex = 1;
  gm().SetLevelHeader2();
  EXPECT_EQ(percent->text, "45%");
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.459f);
  // Days are shown from 1, so level index 2 reads as day 3.
  EXPECT_EQ(day->text, "Day 3");
  EXPECT_FALSE(notice->activeSelf());
  // Tools before the current unlockable count as won. With index 1 only tool 0 loses its marker.
  for (int j = 0; j < 4; ++j) EXPECT_EQ(NotWonShown(j), j >= 1) << j;

  // Progress of zero is the case that brings up the notice.
  track->fromTo_x = 0;
  gm().SetLevelHeader2();
  EXPECT_TRUE(notice->activeSelf()) << "a new tool is about to be earned";

  GameObject& header = GameObject::Create("Header");
  gm().levelTracker = header;
  track->allIsUnlocked = true;
  gm().SetLevelHeader2();
  EXPECT_FALSE(header.activeSelf());
  // Once everything is unlocked no marker may stay, whatever the index still says.
  for (int j = 0; j < 4; ++j) EXPECT_FALSE(NotWonShown(j));
}

TEST_F(HeaderTest, FiveDayVariantNumbersTheGroupAndMarksTheGift) {
  for (int j = 0; j < 5; ++j) {
    gm().levelTexts.emplace_back(GameObject::Create("N" + std::to_string(j)).AddComponent<Text>());
    gm().giftImages.emplace_back(GameObject::Create("G" + std::to_string(j)).AddComponent<UIImage>());
  }
  gm().levelTrackerSliderValues = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
  // The 8 is the level index at which the tool is earned.
  track->unlockables = {{8, nullptr, nullptr, nullptr, nullptr, Unlockable::texturePainter}};
  track->currentUnlockableIndex = 0;
  // Days come in groups of five: index 7 lies in the group that starts at 5, so the labels read 6
  // to 10. The gift at index 8 falls in slot 8 - 5 = 3, and the current day in slot 2, whose
  // slider value is 0.5.
  gm().currentLevelIndex = 7;
  gm().SetLevelHeader();
  for (int j = 0; j < 5; ++j) {
    EXPECT_EQ(gm().levelTexts[size_t(j)]->text, std::to_string(6 + j));
    EXPECT_EQ(gm().giftImages[size_t(j)]->gameObject().activeSelf(), j == 3) << j;  // day index 8
  }
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
}

TEST_F(ScreensTest, BalanceTextShowsTheSavedBalanceAndFollowsTheUpgradeManager) {
  store.SetInt(keys::balance, 340);
  GameObject& pill = GameObject::Create("Balance");
  Text& text = Child("Amount", pill).AddComponent<Text>();
  auto& updater = pill.AddComponent<BalanceUpdater>();
  updater.balanceText = text;
  // Switching the object off and on runs its enabling step again, now with the text assigned, and
  // that step reads the saved balance.
  pill.SetActive(false);
  pill.SetActive(true);
  EXPECT_EQ(text.text, "340");
  // Writing to the store does not refresh the text by itself; the display waits for the event.
  store.SetInt(keys::balance, 40);
  UpgradeManager::UpdateBalance.Invoke();
  EXPECT_EQ(text.text, "40");
  // The event is static and outlives the display, so the display has to unsubscribe when it is
  // destroyed.
  Destroy(pill);
  runner.Step();
  UpgradeManager::UpdateBalance.Invoke();  // the destroyed display is not called
}

TEST(SavedLockListsTest, TextsRoundTripInTheirFixedFormat) {
  ItemLists lists;
  lists.hairListLocked = {false, true, true};
  lists.characterLocked = {false, true};
  const std::string text = ToJsonText(lists);
  // Searching backwards from position 0 matches only a prefix. This fixes the order of the lists
  // and shows that an empty list is written as [] and not left out.
  EXPECT_EQ(text.rfind("{\"hairListLocked\":[false,true,true],\"accessoryListLocked\":[],", 0), 0u) << text;
  EXPECT_EQ(text.find(' '), std::string::npos);
  ItemLists back;
  std::string error;
  ASSERT_TRUE(FromJsonText(text, back, &error)) << error;
  EXPECT_EQ(back.hairListLocked, lists.hairListLocked);
  EXPECT_EQ(back.characterLocked, lists.characterLocked);
  // Writing the parsed lists again must give the same text, so a load followed by a save changes
  // nothing.
  EXPECT_EQ(ToJsonText(back), text);

  ItemRewardedAds ads;
  ads.characterRewardedLocked = {true};
  // The closing brace in the pattern pins this list as the last one.
  EXPECT_NE(ToJsonText(ads).find(",\"characterRewardedLocked\":[true]}"), std::string::npos);
}

TEST(SavedLockListsTest, DamagedTextsAreRefusedAndTheAuthoredListsKept) {
  // In turn: empty text, text that is not JSON, an array instead of an object, an object with
  // lists missing, and a number where a boolean belongs.
  const char* bad[] = {"", "not json", "[]", "{\"hairListLocked\":[true]}",
                       "{\"hairListLocked\":[1],\"accessoryListLocked\":[]}"};
  for (const char* text : bad) {
    ItemLists lists;
    // A marker value: a refused text must leave the lists as they were and not half filled.
    lists.hairListLocked = {true};
    std::string error;
    EXPECT_FALSE(FromJsonText(text, lists, &error)) << text;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(lists.hairListLocked, std::vector<bool>{true}) << text;
  }

  KeyValueStore store;
  Prefs::Use(&store);
  // Cut off after the key, as if the text had been saved only in part.
  store.SetString(keys::ItemLists, "{\"hairListLocked\":");
  HeadlessRunner runner;
  LogCapture log;
  GameObject& host = GameObject::Create("Registry");
  // The saved text is read while the component is being added, so the capture has to exist before
  // this line and no frame is needed.
  auto& registry = host.AddComponent<UnlockableItems>();
  EXPECT_TRUE(log.Contains("Saved ItemLists ignored"));
  EXPECT_TRUE(registry.itemList.characterLocked.empty());
  Prefs::Use(nullptr);
}

}  // namespace

// The level's intro step inside a real game manager: the level is spawned from a small template
// whose intro screen has a header (a UI graphic that takes the pointer), the picture, the price,
// the VIP badge, the dialogue box and the "Day" button.

#include <gtest/gtest.h>


#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/haptics/haptics_service.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "game/character/change_outfit.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_catalogue.h"
#include "game/flow/level_manager.h"
#include "game/flow/steps_manager.h"
#include "game/services/haptic_manager.h"
#include "game/services/mission_analytics.h"
#include "game/services/sound_manager.h"
#include "game/thriftshop/intro.h"
#include "publisher/recording_services.h"
#include "tests/support/catalogue.h"

using namespace engine;
using namespace game;

namespace {

using hemloft::testing::Catalogue;

// Calls the base class and then counts the start. The pointer has to be set before that, as
// OnStepStart writes through it; BuildLevel aims it at a counter in the fixture, so the count
// outlives the level.
struct CountingStep : Step {
  int* starts = nullptr;
  void OnStepStart() override {
    Step::OnStepStart();
    ++*starts;
  }
};

Template Beep() {
  return Template{"Beep", [](GameObject& root) {
    root.AddComponent<AudioSource>().clip = AudioClip::FromSamples(std::vector<float>(800, 0.25f), 8000, 1, "beep");
  }};
}

// Corners 0 and 2 are diagonally opposite, so their mean is the middle whatever the anchors and
// size. The cast is unchecked: the object has to have a RectTransform.
Vec2 Centre(GameObject& g) {
  auto c = static_cast<RectTransform&>(g.transform()).GetWorldCorners();
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

class IntroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Use(&store);
    publisher::Services::Use(&services);
    SceneManager::RegisterScene(1, "Game", [this] { Build(); });
    runner.engine().LoadSceneNow(1);
    runner.Step();  // the manager's start: the (empty) thrift shop
  }
  // Undoes the global registrations: the scene callback holds this fixture and both pointers lead
  // to its members, so they must be gone before it is destroyed.
  void TearDown() override {
    SceneManager::ClearRegistry();
    publisher::Services::Use(nullptr);
    Prefs::Use(nullptr);
  }

  void Build() {
    GameObject::Create("MissionAnalytics").AddComponent<MissionAnalytics>();
    // The sound manager outlives reloads; later copies go.
    GameObject::Create("SoundManager").AddComponent<SoundManager>().sounds = {Beep()};
    GameObject::Create("HapticManager").AddComponent<HapticManager>();
    auto& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
    gm.levels = Catalogue().levels();
    gm.fleaMarket = {Catalogue().defaultFlea()};
    gm.sessionChecker = Template{"Marker", [](GameObject&) {}};
    gm.thriftShopTemplate = Template{"Shop", [](GameObject&) {}};
    // The level is not built here but when it is spawned. Tests can therefore still set skipIntro
    // and vipLevel after the scene has loaded, as long as they do it before the spawn.
    gm.LevelTemplate = Template{"Level", [this](GameObject& root) { BuildLevel(root); }};
  }

  // Stores raw pointers to the parts the tests look at. Each spawn overwrites them, and after a
  // scene reload they are stale until the next spawn, so a test that reloads has to call Spawn
  // before it touches header, dayButton and the rest.
  void BuildLevel(GameObject& root) {
    auto& lm = root.AddComponent<LevelManager>();
    lm.skipIntro = skipIntro;
    lm.VIPLevel = vipLevel;
    auto& sm = root.AddComponent<StepsManager>();
    lm.stepManagerScript = sm;
    GameObject& steps = GameObject::Create("Steps", &root.transform());
    sm.stepParent = steps;
    GameObject& model = GameObject::Create("Model", &root.transform());
    ownTop = &GameObject::Create("OwnTop", &model.transform());
    ownTop->tag = "DefaultCloth";
    for (const std::string& n : Catalogue().levels()[0].mainConfig.clothesName)
      if (!model.transform().Find(n)) GameObject::Create(n, &model.transform()).SetActive(false);
    garment = model.transform().Find(Catalogue().levels()[0].mainConfig.clothesName[0]);
    auto& outfit = root.AddComponent<ChangeOutfit>();
    outfit.player = model;
    lm.changeOutfit = outfit;

    // The steps go under one parent in playing order: Intro, Cut, Outro. The tests take a rise of
    // cutStarts as the one advance they expect and a rise of outroStarts as one too many.
    GameObject& introObject = GameObject::Create("Intro", &steps.transform());
    introObject.SetActive(false);
    auto& intro = introObject.AddComponent<Intro>();
    for (const char* name : {"Cut", "Outro"}) {
      GameObject& s = GameObject::Create(name, &steps.transform());
      s.SetActive(false);
      s.AddComponent<CountingStep>().starts = name == std::string("Cut") ? &cutStarts : &outroStarts;
    }

    Canvas& canvas = ui::MakeCanvas("IntroUI", &root.transform());
    RectTransform& screen = ui::MakeStretched("IntroCanvas", canvas.transform());
    screen.gameObject().SetActive(false);
    intro.introCanvas = screen.gameObject();
    // The header takes the pointer; the rest of the top half does not.
    RectTransform& headerRect = ui::MakeRect("Header", screen, {0.5f, 1.0f}, {0, -100}, {1000, 200});
    ui::AddImage(headerRect, nullptr, Color::white());
    header = &headerRect.gameObject();
    introCanvas = &screen.gameObject();
    RectTransform& picture = ui::MakeRect("Picture", screen, {0.5f, 0.6f}, {0, 0}, {500, 700});
    ui::AddImage(picture, nullptr, Color::white()).raycastTarget = false;
    intro.targetPictureAnim = picture.gameObject().AddComponent<Animator>();
    intro.numberText = ui::AddText(ui::MakeRect("Price", screen, {0.5f, 0.3f}, {0, 0}, {200, 80}), "", 40,
                                   Color::black());
    RectTransform& vip = ui::MakeRect("VIP", screen, {0.8f, 0.8f}, {0, 0}, {100, 100});
    vip.gameObject().SetActive(false);
    intro.vipObject = vip.gameObject();
    vipBadge = &vip.gameObject();
    RectTransform& dialogue = ui::MakeRect("Dialogue", screen, {0.2f, 0.8f}, {0, 0}, {100, 100});
    dialogue.gameObject().SetActive(false);
    intro.dialogueBox = dialogue.gameObject();
    dialogueBox = &dialogue.gameObject();
    RectTransform& button = ui::MakeRect("DayButton", screen, {0.5f, 0.1f}, {0, 0}, {600, 180});
    ui::AddImage(button, nullptr, Color::white());
    button.gameObject().AddComponent<Button>();
    // Shine has to be made before the label: it becomes child 0 and the label child 1, which is
    // where DayLabel looks for the text.
    ui::MakeRect("Shine", button, {0.5f, 0.5f}, {0, 0}, {10, 10});
    ui::AddText(ui::MakeStretched("Label", button), "", 60, Color::black());
    button.gameObject().SetActive(false);
    intro.nextButton = button.gameObject();
    dayButton = &button.gameObject();
  }

  // The manager and the intro are looked up on each call, since a scene reload replaces them. The
  // search for the intro includes inactive objects, as its step starts out inactive.
  GameManager& gm() { return *GameManager::instance; }
  Intro& intro() { return *FindObjectOfType<Intro>(true); }
  Vec2 HeaderPoint() { return Centre(*header); }
  // The middle of the screen: over the picture, which does not take the pointer.
  Vec2 OutsidePoint() { return {Screen::width * 0.5f, Screen::height * 0.55f}; }
  int HapticCount() { return int(HapticsService(runner.engine()).recordedTypes().size()); }
  int SoundsPlaying() { return SoundManager::instance->transform().childCount(); }
  std::string DayLabel() { return dayButton->transform().GetChild(1).GetComponent<Text>()->text; }

  // Forgets what the spawn itself recorded, so later counts cover what the test does afterwards. A
  // test that cares about calls made during the spawn has to use spawnLevel directly.
  void Spawn() {
    gm().spawnLevel(0);
    services.Clear();
    HapticsService(runner.engine()).ClearRecorded();
  }
  // Until the button has shown (1 s after the step started).
  void WaitForButton() {
    // The additional frame lets the delay end even if the frame times add up to slightly less than
    // it.
    runner.RunFor(Intro::kButtonDelay);
    runner.Step();
  }

  // The order matters: members are destroyed in reverse, so the runner and its objects go first,
  // while the store and the recorder still exist.
  KeyValueStore store;
  publisher::RecordingServices services;
  HeadlessRunner runner;
  // Parts of the spawned level.
  GameObject *header = nullptr, *introCanvas = nullptr, *vipBadge = nullptr, *dialogueBox = nullptr,
             *dayButton = nullptr, *ownTop = nullptr;
  Transform* garment = nullptr;
  bool skipIntro = false;
  bool vipLevel = false;
  int cutStarts = 0;
  int outroStarts = 0;
};

// Does not go through Spawn, because here the intro starts play inside spawnLevel and Spawn would
// then erase the recorded calls and haptics this test checks.
TEST_F(IntroTest, SkipIntroStartsPlayInTheSameFrameWithoutTheButtonOrTheFanfare) {
  skipIntro = true;
  gm().spawnLevel(0);
  EXPECT_TRUE(gm().isStarted);  // within the spawn, while the intro starts
  EXPECT_TRUE(services.CallsOf("MissionStarted").empty());
  runner.Step();
  EXPECT_EQ(cutStarts, 1);  // the manager advanced at the end of that frame
  EXPECT_FALSE(introCanvas->activeSelf());  // never shown, not even for that frame
  EXPECT_FALSE(intro().targetPictureAnim->WasTriggered("out"));
  EXPECT_EQ(HapticCount(), 0);
  EXPECT_EQ(SoundsPlaying(), 0);
  runner.RunFor(2.0f);
  EXPECT_FALSE((*dayButton).activeSelf());
  EXPECT_FALSE(introCanvas->activeSelf());
  EXPECT_FALSE(intro().canClick);
  EXPECT_EQ(cutStarts, 1);
  EXPECT_EQ(outroStarts, 0);
  // The level's garment is on from the first hands-on step.
  EXPECT_FALSE((*ownTop).activeSelf());
}

TEST_F(IntroTest, ATapOutsideTheUiStartsTheLevelOnceTheButtonShows) {
  // The saved level counts from 0 and the label from 1, so 4 has to read "Day 5". It is written
  // before the reload so that the new manager starts with it.
  store.SetInt("level", 4);
  SceneManager::LoadScene(1);
  runner.Step(2);
  Spawn();
  runner.Step();
  EXPECT_TRUE((*introCanvas).activeSelf());
  EXPECT_TRUE((*ownTop).activeSelf());  // her own outfit until play starts

  runner.RunFor(0.5f);
  EXPECT_FALSE((*dialogueBox).activeSelf());
  EXPECT_FALSE((*dayButton).activeSelf());
  runner.Tap(OutsidePoint());  // too early: nothing happens
  EXPECT_FALSE(gm().isStarted);

  runner.RunFor(Intro::kButtonDelay - 0.5f);
  runner.Step();
  EXPECT_TRUE((*dialogueBox).activeSelf());
  ASSERT_TRUE((*dayButton).activeSelf());
  EXPECT_TRUE(intro().canClick);
  EXPECT_EQ(DayLabel(), "Day 5");

  runner.Tap(OutsidePoint());
  EXPECT_TRUE(gm().isStarted);
  EXPECT_TRUE(intro().targetPictureAnim->WasTriggered("out"));
  EXPECT_FALSE((*dayButton).activeSelf());
  EXPECT_EQ(services.CallsOf("MissionStarted").size(), 1u);
  EXPECT_EQ(HapticCount(), 1);
  EXPECT_EQ(SoundsPlaying(), 1);
  EXPECT_EQ(cutStarts, 0);  // the day transition covers the screen first
  EXPECT_TRUE((*ownTop).activeSelf());

  runner.RunFor(1.0f);
  EXPECT_EQ(cutStarts, 1);
  EXPECT_FALSE((*ownTop).activeSelf());
  EXPECT_TRUE(garment->gameObject().activeSelf());
  // The intro is over by now, so this tap must not advance the steps again; two seconds leave
  // Outro time to start if it did.
  runner.Tap(OutsidePoint());
  runner.RunFor(2.0f);
  EXPECT_EQ(outroStarts, 0);
}

TEST_F(IntroTest, TheDayButtonStartsTheLevelExactlyOnce) {
  Spawn();
  WaitForButton();
  // Measured before the first tap, which hides the button. The second tap hits the same spot, now
  // without a button, and the third lands outside the UI; neither may start the mission again.
  const Vec2 button = Centre((*dayButton));
  runner.Tap(button);
  EXPECT_TRUE(gm().isStarted);
  runner.Tap(button);
  runner.Tap(OutsidePoint());
  runner.RunFor(2.0f);
  EXPECT_EQ(services.CallsOf("MissionStarted").size(), 1u);
  EXPECT_EQ(cutStarts, 1);
  EXPECT_EQ(outroStarts, 0);
}

TEST_F(IntroTest, TheIntroScreenFollowsTheManagersIntroFlag) {
  Spawn();
  runner.Step();
  EXPECT_TRUE(gm().intro);
  EXPECT_TRUE((*introCanvas).activeSelf());
  // Just the flag changes, with no call to the intro, so its canvas has to follow from the frame
  // update, within one step in either direction.
  gm().intro = false;  // another screen covers the intro
  runner.Step();
  EXPECT_FALSE((*introCanvas).activeSelf());
  gm().intro = true;
  runner.Step();
  EXPECT_TRUE((*introCanvas).activeSelf());
}

TEST_F(IntroTest, TheVipBadgeShowsForVipPicksAndVipLevelsAndGoesWithTheTap) {
  // The badge shows if the level's own setting or the manager's pick is true; the four rows are
  // the whole truth table. A failure in the second row prints "10", levelSetting first.
  struct Case {
    bool levelSetting, pick, shown;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
  for (const Case& c : cases) {
    vipLevel = c.levelSetting;
    SceneManager::LoadScene(1);
    runner.Step(2);
    // Set after the reload, which builds a new manager with its own flag, and before the intro
    // starts.
    gm().isVIP = c.pick;
    Spawn();
    WaitForButton();
    EXPECT_EQ((*vipBadge).activeSelf(), c.shown) << c.levelSetting << c.pick;
    runner.Tap(OutsidePoint());
    EXPECT_FALSE((*vipBadge).activeSelf());
  }
}

// Where each part of a gesture happens.
enum class Where { Ui, Outside };
struct Gesture {
  const char* name;
  std::vector<std::pair<char, Where>> parts;  // 'p' press, 'm' move, 'r' release
  bool starts;
};

void PrintTo(const Gesture& g, std::ostream* os) { *os << g.name; }

class IntroGestureTest : public IntroTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(IntroGestureTest, OnlyAPressOutsideTheUiCounts) {
  Spawn();
  WaitForButton();
  for (auto [what, where] : GetParam().parts) {
    const Vec2 p = where == Where::Ui ? HeaderPoint() : OutsidePoint();
    if (what == 'p') runner.Press(p);
    if (what == 'm') runner.MoveTo(p);
    if (what == 'r') runner.Release(p);
    // Stepping after each part puts press, move and release in separate frames instead of folding
    // them into one.
    runner.Step();
  }
  runner.Step();
  EXPECT_EQ(gm().isStarted, GetParam().starts);
}

// The cases pin down one rule: a release outside the UI starts the level if some earlier press was
// outside too. PressOutsideReleaseOnUi fails at the release, PressOnUiReleaseOutside for lack of
// such a press. In the last case the release over the header does not cancel the first press, so
// the final release starts the level although its own press was on the header.
INSTANTIATE_TEST_SUITE_P(
    Gestures, IntroGestureTest,
    ::testing::Values(
        Gesture{"TapOnUi", {{'p', Where::Ui}, {'r', Where::Ui}}, false},
        Gesture{"PressOnUiReleaseOutside", {{'p', Where::Ui}, {'m', Where::Outside}, {'r', Where::Outside}}, false},
        Gesture{"PressOutsideReleaseOnUi", {{'p', Where::Outside}, {'m', Where::Ui}, {'r', Where::Ui}}, false},
        Gesture{"TapOutside", {{'p', Where::Outside}, {'r', Where::Outside}}, true},
        Gesture{"HeldOutsideThenDraggedAround",
                {{'p', Where::Outside}, {'m', Where::Ui}, {'m', Where::Outside}, {'r', Where::Outside}},
                true},
        // An earlier press outside the UI still counts for a later release outside.
        Gesture{"EarlierPressOutsideThenPressOnUiReleaseOutside",
                {{'p', Where::Outside}, {'m', Where::Ui}, {'r', Where::Ui}, {'p', Where::Ui},
                 {'m', Where::Outside}, {'r', Where::Outside}},
                true}),
    [](const ::testing::TestParamInfo<Gesture>& info) { return std::string(info.param.name); });

// The price is 30 times coinsAfterWinning: 30 * 120 = 3,600. Without a level it is 3,000, which
// matches 100 coins. Twenty visits would expose a random part or a sum that grows from visit to
// visit.
TEST(IntroPrice, IsWhatTheLevelPaysForAGoodResultEveryTime) {
  HeadlessRunner runner;
  GameObject& object = GameObject::CreateWith<RectTransform>("Intro");
  auto& intro = object.AddComponent<Intro>();
  intro.numberText = object.AddComponent<Text>();
  intro.OnStepStart();  // no game manager or level runtime: still writes the price
  EXPECT_EQ(intro.numberText->text, "3,000");
  GameObject::Create("Level").AddComponent<LevelManager>().coinsAfterWinning = 120;
  for (int i = 0; i < 20; ++i) {
    intro.OnStepStart();
    ASSERT_EQ(intro.numberText->text, "3,600") << "visit " << i;
  }
  EXPECT_TRUE(runner.logs().Contains("Intro Step start"));
}

}  // namespace

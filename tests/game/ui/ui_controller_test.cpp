// The game UI's switches: the step canvas under the current content, the player's pause and the
// settings pause, and the pause while the window is in the background.

#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/haptics/haptics_service.h"
#include "engine/storage/prefs.h"
#include "game/flow/ui_controller.h"
#include "game/services/haptic_manager.h"

using namespace engine;
using game::UIController;

namespace {

class UIControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Use(&store);
    game_ = &GameObject::Create("GameManager");
    controller = &GameObject::Create("UIController").AddComponent<UIController>();
    controller->Game = game_;
  }
  void TearDown() override { Prefs::Use(nullptr); }

  // Content with `children` under it, made the current content (first child of the game).
  GameObject& Content(std::initializer_list<const char*> children) {
    GameObject& content = GameObject::Create("Content", &game_->transform());
    content.transform().SetAsFirstSibling();
    for (const char* name : children) GameObject::Create(name, &content.transform());
    return content;
  }
  void Focus(bool focused) {
    InputEvent e;
    e.type = focused ? InputEvent::Type::FocusGained : InputEvent::Type::FocusLost;
    runner.Queue(e);
    runner.Step();
  }

  KeyValueStore store;
  HeadlessRunner runner;
  GameObject* game_ = nullptr;
  UIController* controller = nullptr;
};

TEST_F(UIControllerTest, StepCanvasAndFirstChildShowExactlyWhileNotOff) {
  GameObject& content = Content({"Sequencer", "Model", "CanvasStep"});
  GameObject& first = content.transform().GetChild(0).gameObject();
  GameObject& model = content.transform().GetChild(1).gameObject();
  GameObject& canvas = content.transform().GetChild(2).gameObject();
  // Someone else hid them; the controller's rule wins on the next frame, every frame.
  canvas.SetActive(false);
  first.SetActive(false);
  for (bool off : {false, true, true, false, true}) {
    if (off)
      controller->OffCanvasStep();
    else
      controller->OnCanvasStep();
    runner.Step();
    EXPECT_EQ(canvas.activeSelf(), !off);
    EXPECT_EQ(first.activeSelf(), !off);
    EXPECT_TRUE(model.activeSelf());  // only the first child and the canvas follow
    if (!off) {
      canvas.SetActive(false);
      runner.Step();
      EXPECT_TRUE(canvas.activeSelf());
    }
  }
}

TEST_F(UIControllerTest, ContentWithoutADirectStepCanvasIsLeftAlone) {
  GameObject& content = Content({"Sequencer"});
  GameObject& nested = GameObject::Create("CanvasStep", &content.transform().GetChild(0));
  controller->OffCanvasStep();
  runner.Step();
  EXPECT_TRUE(content.transform().GetChild(0).gameObject().activeSelf());
  EXPECT_TRUE(nested.activeSelf());
  // Nothing under the game at all, or no game: no harm.
  DestroyImmediate(content);
  runner.Step();
  controller->Game = nullptr;
  runner.Step();
}

TEST_F(UIControllerTest, FollowsTheCurrentContentWhenItChanges) {
  GameObject& shop = Content({"Rack", "CanvasStep"});
  controller->OffCanvasStep();
  runner.Step();
  EXPECT_FALSE(shop.transform().Find("CanvasStep")->gameObject().activeSelf());
  DestroyImmediate(shop);
  GameObject& level = Content({"Sequencer", "CanvasStep"});
  runner.Step();
  EXPECT_FALSE(level.transform().Find("CanvasStep")->gameObject().activeSelf());
  controller->OnCanvasStep();
  runner.Step();
  EXPECT_TRUE(level.transform().Find("CanvasStep")->gameObject().activeSelf());
}

TEST_F(UIControllerTest, PauseResumeAndTheHapticTap) {
  auto& haptics = GameObject::Create("Haptics").AddComponent<game::HapticManager>();
  runner.Step();
  controller->PauseGame();
  EXPECT_EQ(Time::timeScale, 0.0f);
  controller->ResumeGame();
  EXPECT_EQ(Time::timeScale, 1.0f);
  Haptics& device = HapticsService(runner.engine());
  device.ClearRecorded();
  controller->DoHaptic();
  haptics.ToggleHaptic();
  controller->DoHaptic();  // blocked now
  EXPECT_EQ(device.recordedTypes(), std::vector<HapticType>{HapticType::LightImpact});
}

TEST_F(UIControllerTest, OpenSettingPausesAfterTheDelayNotBefore) {
  runner.SetFrameTime(0.01f);
  controller->OpenSetting();
  runner.RunFor(0.38f);
  EXPECT_EQ(Time::timeScale, 1.0f);
  runner.RunFor(0.02f);
  EXPECT_EQ(Time::timeScale, 0.0f);
  runner.RunFor(1.0f);
  EXPECT_EQ(Time::timeScale, 0.0f);
  controller->ResumeGame();
  runner.Step();
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(UIControllerTest, ClosingTheSettingsBeforeThePauseLandsCancelsIt) {
  controller->OpenSetting();
  runner.RunFor(0.2f);
  controller->ResumeGame();
  runner.RunFor(1.0f);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(controller->playerPaused());
}

TEST_F(UIControllerTest, OpenSettingLandsEvenWhenTimeIsAlreadyStopped) {
  Time::timeScale = 0.0f;  // the pause panel was up
  controller->OpenSetting();
  runner.RunFor(0.5f);
  EXPECT_EQ(Time::timeScale, 0.0f);
  controller->ResumeGame();
  EXPECT_EQ(Time::timeScale, 1.0f);
}

// What the time scale is after the window goes away and comes back, for each way the game can be
// stopped or running when it goes.
struct FocusCase {
  const char* name;
  std::function<void(UIController&)> before;  // just before focus is lost
  float scaleWhileAway;
  float scaleAfter;
};

class FocusPauseTest : public UIControllerTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusPauseTest, PausesWhileAwayAndResumesUnlessStoppedBefore) {
  const FocusCase& c = GetParam();
  runner.Step();
  c.before(*controller);
  Focus(false);
  runner.RunFor(0.5f);  // also lets a settings pause land while away
  EXPECT_EQ(Time::timeScale, c.scaleWhileAway);
  Focus(true);
  runner.Step();
  EXPECT_EQ(Time::timeScale, c.scaleAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusPauseTest,
    ::testing::Values(
        FocusCase{"Playing", [](UIController&) {}, 0.0f, 1.0f},
        FocusCase{"SlowMotionComesBackAsItWas", [](UIController&) { Time::timeScale = 0.5f; }, 0.0f, 0.5f},
        FocusCase{"PlayerPaused", [](UIController& u) { u.PauseGame(); }, 0.0f, 0.0f},
        FocusCase{"SettingsOpen", [](UIController& u) { u.OpenSetting(); }, 0.0f, 0.0f},
        FocusCase{"SettingsClosedAgain",
                  [](UIController& u) {
                    u.OpenSetting();
                    u.ResumeGame();
                  },
                  0.0f, 1.0f},
        // An ad stopped the game: its own close puts time back, not the window's return.
        FocusCase{"StoppedBySomeoneElse", [](UIController&) { Time::timeScale = 0.0f; }, 0.0f, 0.0f}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

TEST_F(UIControllerTest, RepeatedFocusEventsAndAResumeWhileAway) {
  runner.Step();
  Focus(false);
  Focus(false);
  EXPECT_TRUE(controller->focusPaused());
  Focus(true);
  Focus(true);
  EXPECT_EQ(Time::timeScale, 1.0f);

  // The player resumes from the menu while the window is away (a click that raced the focus
  // loss): the return then changes nothing.
  Focus(false);
  controller->ResumeGame();
  Time::timeScale = 0.0f;  // and something else stopped it meanwhile
  Focus(true);
  EXPECT_EQ(Time::timeScale, 0.0f);
}

TEST_F(UIControllerTest, AControllerGoneWithItsSceneNoLongerListens) {
  runner.Step();
  DestroyImmediate(controller->gameObject());
  Focus(false);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(UIController::instance.get(), nullptr);
}

TEST_F(UIControllerTest, ADayLoadedWhileAwayStillResumesOnReturn) {
  runner.Step();
  Focus(false);
  DestroyImmediate(controller->gameObject());
  auto& next = GameObject::Create("UIController").AddComponent<UIController>();
  runner.Step();
  EXPECT_EQ(Time::timeScale, 0.0f);
  Focus(true);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(next.focusPaused());
}

}  // namespace

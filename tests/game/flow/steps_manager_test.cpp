/*
 * Runs a level's step sequencer without a display and checks what advancing, skipping, progress
 * and input do to it. The fixture builds four parallel lists of steps, cameras, UI entries and
 * toggles, matched by index. Tests set the skip flags and call delaySkip before StartLevel, then
 * advance with NextStep, UpdateProgress or a key press. Removal of skipped steps shows only after
 * the runner has stepped a frame, so the tests that count children step it first.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/flow/level_manager.h"
#include "game/flow/step.h"
#include "game/flow/steps_manager.h"

using namespace engine;
using namespace game;

namespace {

// Writes each start and end to the fixture's log after the base class has done its own work. The
// log pointer must be set before either hook runs, since both dereference it unchecked.
struct RecordingStep : Step {
  std::vector<std::string>* log = nullptr;
  void OnStepStart() override {
    Step::OnStepStart();
    log->push_back(gameObject().name + " start");
  }
  void OnStepEnd() override {
    Step::OnStepEnd();
    log->push_back(gameObject().name + " end");
  }
};

// A level runtime with its sequencer: intro, two hands-on steps, the eight styling sub-steps
// and the recap; each with a camera, a UI entry (holding a slider) and a macro toggle.
class SequencerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Inside this lambda, root is the object being built and hides the member of the same name,
    // which is assigned only from the result of Instantiate.
    Template t{"Level", [this](GameObject& root) {
      auto& lm = root.AddComponent<LevelManager>();
      auto& sm = root.AddComponent<StepsManager>();
      lm.stepManagerScript = sm;
      auto make = [&](const char* n) { return &GameObject::Create(n, &root.transform()); };
      GameObject* steps = make("Steps");
      GameObject* cams = make("Cameras");
      GameObject* ui = make("UI");
      GameObject* macro = make("Macro");
      sm.stepParent = *steps;
      sm.cameraParent = *cams;
      sm.stepUI = *ui;
      sm.macroStepsParent = *macro;
      // Position in this list is the index used everywhere: 0 to 2 come before styling, 3 to 10
      // are the styling sub-steps and 11 is Outro, twelve in all.
      std::vector<std::string> names = {"Intro", "Cut", "Resize"};
      for (const char* s : {"Top", "Bottom", "Dress", "Waist", "Hip", "Shoe", "Hair", "Acce"}) names.push_back(s);
      names.push_back("Outro");
      for (const std::string& n : names) {
        GameObject& step = GameObject::Create(n, &steps->transform());
        auto& rs = step.AddComponent<RecordingStep>();
        rs.log = &log;
        GameObject::Create(n + "Cam", &cams->transform()).AddComponent<VirtualCamera>();
        GameObject& entry = GameObject::Create(n + "UI", &ui->transform());
        // The slider has to sit on the entry's first child, because the first test looks for it
        // there.
        GameObject::CreateWith<RectTransform>("Bar", &entry.transform()).AddComponent<Slider>();
        GameObject::CreateWith<RectTransform>(n + "Toggle", &macro->transform()).AddComponent<Toggle>();
        // Just the eight styling sub-steps enter custom, Top first and Acce last.
        if (n != "Intro" && n != "Cut" && n != "Resize" && n != "Outro")
          lm.custom.emplace_back(rs);
      }
    }};
    root = &Instantiate(t);
    lm = root->GetComponent<LevelManager>();
    sm = root->GetComponent<StepsManager>();
  }
  // Declared before runner and therefore destroyed after it; the steps hold a pointer to this
  // vector.
  std::vector<std::string> log;
  HeadlessRunner runner;
  GameObject* root = nullptr;
  LevelManager* lm = nullptr;
  StepsManager* sm = nullptr;
  // The list name must be one of the four created above, as the result of Find is dereferenced
  // unchecked. The index is the current one, so it shifts once skipped entries are gone.
  Transform& Child(const char* list, int i) { return root->transform().Find(list)->GetChild(i); }
  int Count(const char* list) { return root->transform().Find(list)->childCount(); }
};

TEST_F(SequencerFixture, AdvancingShowsOneStepWithItsCameraAndSlider) {
  sm->StartLevel();
  EXPECT_EQ(sm->currentStepIndex, 0);
  EXPECT_EQ(log, std::vector<std::string>{"Intro start"});
  // The current step's camera outranks the others by one, 11 against 10.
  EXPECT_EQ(Child("Cameras", 0).GetComponent<VirtualCamera>()->priority, 11);
  EXPECT_EQ(Child("Cameras", 1).GetComponent<VirtualCamera>()->priority, 10);
  EXPECT_EQ(sm->GetCurrentStep()->progressSlider.get(), Child("UI", 0).GetChild(0).GetComponent<Slider>());
  sm->NextStep();
  // The outgoing step ends before the incoming one starts.
  EXPECT_EQ(log, (std::vector<std::string>{"Intro start", "Intro end", "Cut start"}));
  EXPECT_FALSE(Child("Steps", 0).gameObject().activeSelf());
  EXPECT_TRUE(Child("Steps", 1).gameObject().activeSelf());
  EXPECT_TRUE(Child("UI", 1).gameObject().activeSelf());
  EXPECT_TRUE(runner.logs().Contains("Intro Step end"));
}

TEST_F(SequencerFixture, MacroTogglesOfPassedStepsAreInteractable) {
  sm->StartLevel();
  sm->NextStep();
  sm->NextStep();
  sm->NextStep();  // step 3 has started
  // Three advances from index 0 reach index 3, so toggles 0 to 2 respond and 3 to 11 do not.
  for (int j = 0; j < Count("Macro"); ++j)
    EXPECT_EQ(Child("Macro", j).GetComponent<Toggle>()->interactable, j <= 2) << j;
}

TEST_F(SequencerFixture, NothingStyledAndNothingUnlockedSkipsEverySubStepFromTheNextFrame) {
  lm->delaySkip();  // all flags false
  sm->StartLevel();
  // The first advance still sees all twelve steps.
  EXPECT_EQ(Count("Steps"), 12);
  runner.Step();
  // Twelve less the eight sub-steps leaves four. Cut and Resize stay because neither was
  // registered as hands-on. All four lists must shrink together or their indexes would no longer
  // match.
  for (const char* list : {"Steps", "Cameras", "UI", "Macro"}) EXPECT_EQ(Count(list), 4) << list;
  runner.Step();  // the count is refreshed by the next frame's update
  EXPECT_EQ(sm->numberOfSteps, 4);
  sm->NextStep();
  sm->NextStep();
  sm->NextStep();
  EXPECT_EQ(sm->GetCurrentStep()->gameObject().name, "Outro");
}

TEST_F(SequencerFixture, BeltsStaySkippedWithoutTheUnlockEvenWhenStyled) {
  // Every styling flag is set but unlockBelts is not, so Waist and Hip alone drop out and ten
  // steps remain.
  lm->top = lm->bottom = lm->dress = lm->waist = lm->hip = lm->shoe = lm->hair = lm->acce = true;
  lm->unlockHair = lm->unlockAccessories = true;
  lm->delaySkip();
  sm->StartLevel();
  runner.Step();
  std::vector<std::string> names;
  for (int i = 0; i < Count("Steps"); ++i) names.push_back(Child("Steps", i).gameObject().name);
  EXPECT_EQ(names, (std::vector<std::string>{"Intro", "Cut", "Resize", "Top", "Bottom", "Dress", "Shoe",
                                             "Hair", "Acce", "Outro"}));
}

// A hands-on step is skipped unless the entry lists its kind; unregistered steps are left alone.
TEST_F(SequencerFixture, HandsOnStepsTheEntryDoesNotListAreSkipped) {
  lm->RegisterHandsOn("cut", *Child("Steps", 1).GetComponent<Step>());
  lm->RegisterHandsOn("resize", *Child("Steps", 2).GetComponent<Step>());
  // Styling and unlocks are all granted here, leaving the hands-on kinds as the sole cause of
  // skipping.
  lm->top = lm->bottom = lm->dress = lm->waist = lm->hip = lm->shoe = lm->hair = lm->acce = true;
  lm->unlockBelts = lm->unlockHair = lm->unlockAccessories = true;
  lm->handsOnKinds = {"resize", "lineCut"};
  lm->delaySkip();
  EXPECT_TRUE(Child("Steps", 1).GetComponent<Step>()->skipStep);
  EXPECT_FALSE(Child("Steps", 2).GetComponent<Step>()->skipStep);
  sm->StartLevel();
  runner.Step();
  // With Cut gone, Resize moves from index 2 to 1, and twelve steps become eleven.
  EXPECT_EQ(Child("Steps", 1).gameObject().name, "Resize");
  EXPECT_EQ(Count("Steps"), 11);
}

TEST_F(SequencerFixture, UpdateProgressAdvancesOnlyAtOne) {
  sm->StartLevel();
  Step* intro = sm->GetCurrentStep();
  // A value just below one moves the slider but keeps the step current.
  intro->UpdateProgress(0.99f);
  EXPECT_EQ(sm->currentStepIndex, 0);
  EXPECT_NEAR(intro->progressSlider->value, 0.99f, 1e-6);
  EXPECT_TRUE(runner.logs().Contains("Update Progress - 0.99"));
  intro->UpdateProgress(1.0f);
  EXPECT_EQ(sm->currentStepIndex, 1);
}

TEST_F(SequencerFixture, SpaceKeyAdvances) {
  sm->StartLevel();
  runner.Step();
  runner.KeyPress(KeyCode::Space);
  EXPECT_EQ(sm->currentStepIndex, 1);
}

}  // namespace

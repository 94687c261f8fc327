// The step tracker's row: which steps get an entry, where entries sit, which one is enlarged and
// which are still greyed out, and when the row shows.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "game/flow/step_types.h"
#include "tests/game/tracker/tracker_fixture.h"

using namespace engine;
using namespace game;
using tracker_test::EntryView;
using tracker_test::View;

namespace {

class TrackerTest : public ::testing::Test, public tracker_test::TrackerFixture {};

const content::StepIcons& Icons() { return content::StepTrackerIcons(); }

int CountLines(const LogCapture& logs, const std::string& line) {
  return int(std::count(logs.lines().begin(), logs.lines().end(), line));
}

TEST(StepTypesTest, ParsesExactNamesOnly) {
  for (StepTypes t : {StepTypes::Intro, StepTypes::Outro, StepTypes::ResizeClothes, StepTypes::Coloring,
                      StepTypes::Coloring2, StepTypes::Printing, StepTypes::Ironing, StepTypes::CutClothes,
                      StepTypes::Smoothing, StepTypes::Decorate, StepTypes::PaintDress})
    EXPECT_EQ(ParseStepType(ToString(t)), t) << ToString(t);
  // Names of objects are taken as written: no case folding, padding or numbers.
  for (const char* name : {"", "coloring", " Coloring", "Coloring ", "3", "Coloring3", "TopCustomize"})
    EXPECT_FALSE(ParseStepType(name).has_value()) << '"' << name << '"';
}

TEST_F(TrackerTest, CutResizeAndTwoColourStepsMakeThreeEntriesCentredOnTheScreen) {
  Build({"Intro", "CutClothes", "ResizeClothes", "Coloring", "Coloring2", "Outro"});
  PlayTo(1);
  ASSERT_TRUE(RowShown());
  const std::vector<EntryView> e = Entries();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(InOrder(), (std::vector<std::string>{"CutClothes", "ResizeClothes", "Coloring", "Coloring2"}));

  // Three visible entries 150 apart; the second colouring step's entry is hidden.
  EXPECT_TRUE(e[0].shown && e[1].shown && e[2].shown);
  EXPECT_FALSE(e[3].shown);
  EXPECT_FLOAT_EQ(e[0].x, 0.0f);
  EXPECT_FLOAT_EQ(e[1].x, 150.0f);
  EXPECT_FLOAT_EQ(e[2].x, 300.0f);
  EXPECT_FLOAT_EQ(Row().anchoredPosition.x, startX - 150.0f);

  EXPECT_EQ(e[0].icon, Icons().cutting.get());
  EXPECT_EQ(e[1].icon, Icons().resize.get());
  EXPECT_EQ(e[2].icon, Icons().coloring.get());
  // Only the first entry has no line back.
  EXPECT_FALSE(e[0].connector);
  EXPECT_TRUE(e[1].connector && e[2].connector);
  EXPECT_EQ(tracker->cutUI.get(), &Entry(0));
  EXPECT_EQ(tracker->resizeUI.get(), &Entry(1));
  EXPECT_EQ(tracker->colorUI.get(), &Entry(2));
  EXPECT_EQ(tracker->printUI.get(), nullptr);
}

TEST_F(TrackerTest, ActiveStepIsEnlargedAndReachedStepsLoseTheirCover) {
  Build({"Intro", "CutClothes", "ResizeClothes", "Coloring", "Coloring2", "Outro"});
  struct Case {
    int step;
    int enlarged;  // among the three visible entries
    std::vector<bool> masked;
  };
  const Case cases[] = {
      {1, 0, {false, true, true}},
      {2, 1, {false, false, true}},
      {3, 2, {false, false, false}},
      {4, 2, {false, false, false}},  // the second colouring step keeps the colour entry enlarged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    PlayTo(c.step);
    runner.Step();  // the highlight holds frame after frame
    const std::vector<EntryView> e = Entries();
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(e[size_t(i)].scale, i == c.enlarged ? 1.25f : 1.0f) << e[size_t(i)].name;
      EXPECT_EQ(e[size_t(i)].masked, c.masked[size_t(i)]) << e[size_t(i)].name;
    }
    EXPECT_FLOAT_EQ(e[0].scale * e[1].scale * e[2].scale, 1.25f);
    EXPECT_FLOAT_EQ(Entry(1).transform().GetChild(0).GetChild(1).localScale.z, 1.0f);
  }
  PlayTo(5);
  EXPECT_FALSE(RowShown());
}

// Styling steps and the photo shoot sit among the hands-on steps of a level. The row lights the
// entry of the step being played, not the entry at the step's position in the list.
TEST_F(TrackerTest, StepsWithoutAnEntryNeitherTakeRoomNorShiftTheHighlight) {
  Build({"Intro", "CutClothes", "TopCustomize", "ShoeCustomize", "ResizeClothes", "PhotoMode", "Outro"});
  PlayTo(1);
  EXPECT_EQ(CountLines(runner.logs(), " !! Invalid Step !! "), 3);
  EXPECT_EQ(InOrder(), (std::vector<std::string>{"CutClothes", "ResizeClothes"}));
  std::vector<EntryView> e = Entries();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[3].name, "ResizeClothes");
  EXPECT_TRUE(e[0].shown && e[3].shown);
  EXPECT_FLOAT_EQ(e[3].x, 150.0f);
  EXPECT_FLOAT_EQ(Row().anchoredPosition.x, startX - 75.0f);
  for (int i : {1, 2, 4}) {
    EXPECT_FALSE(e[size_t(i)].shown) << e[size_t(i)].name;
    EXPECT_FALSE(e[size_t(i)].iconDrawn) << e[size_t(i)].name;
  }

  PlayTo(2);  // a styling step: nothing is enlarged, the cut stays reached
  e = Entries();
  EXPECT_FLOAT_EQ(e[0].scale, 1.0f);
  EXPECT_FLOAT_EQ(e[3].scale, 1.0f);
  EXPECT_FALSE(e[0].masked);
  EXPECT_TRUE(e[3].masked);

  PlayTo(4);
  e = Entries();
  EXPECT_FLOAT_EQ(e[0].scale, 1.0f);
  EXPECT_FLOAT_EQ(e[3].scale, 1.25f);
  EXPECT_FALSE(e[3].masked);
}

TEST_F(TrackerTest, MiddleStepWithAnUnknownNameGetsAnEntryWithoutIconOutsideTheOrder) {
  Build({"Intro", "CutClothes", "Sewing", "Ironing", "Outro"});
  PlayTo(1);
  EXPECT_EQ(CountLines(runner.logs(), " !! Invalid Step !! "), 1);
  ASSERT_EQ(EntryCount(), 3);
  const EntryView sewing = View(Entry(1));
  EXPECT_EQ(sewing.name, "Sewing");
  EXPECT_EQ(sewing.icon, nullptr);
  EXPECT_FALSE(sewing.iconDrawn);
  EXPECT_EQ(InOrder(), (std::vector<std::string>{"CutClothes", "Ironing"}));
  for (const Ref<GameObject>* slot :
       {&tracker->cutUI, &tracker->resizeUI, &tracker->colorUI, &tracker->printUI, &tracker->ironUI})
    EXPECT_NE(slot->get(), &Entry(1));
  EXPECT_EQ(View(Entry(2)).icon, Icons().ironing.get());

  PlayTo(2);  // playing the unknown step lights nothing and breaks nothing
  for (const EntryView& v : Entries()) EXPECT_FLOAT_EQ(v.scale, 1.0f) << v.name;
  PlayTo(3);
  EXPECT_FLOAT_EQ(View(Entry(2)).scale, 1.25f);
}

TEST_F(TrackerTest, IntroOrRecapInTheMiddleIsKnownButUntracked) {
  Build({"Intro", "Printing", "Intro", "Outro", "Outro"});
  PlayTo(1);
  EXPECT_FALSE(runner.logs().Contains("Invalid Step"));
  EXPECT_EQ(InOrder(), std::vector<std::string>{"Printing"});
  EXPECT_EQ(View(Entry(0)).icon, Icons().printing.get());
  PlayTo(2);  // named like the intro: the row hides
  EXPECT_FALSE(RowShown());
}

TEST_F(TrackerTest, RowShowsOnlyOnStepsBetweenTheIntroAndTheRecap) {
  Build({"Intro", "Printing", "Ironing", "Outro"});
  tracker->ActivateStepTracker();  // nothing is being played yet
  EXPECT_FALSE(RowShown());
  PlayTo(0);
  EXPECT_FALSE(RowShown());
  EXPECT_EQ(EntryCount(), 0);  // the intro does not build the row
  PlayTo(1);
  EXPECT_TRUE(RowShown());
  tracker->DeactivateStepTracker();
  EXPECT_FALSE(RowShown());
  tracker->ActivateStepTracker();
  EXPECT_TRUE(RowShown());
  PlayTo(3);
  EXPECT_FALSE(RowShown());
}

TEST_F(TrackerTest, RowIsBuiltOnce) {
  Build({"Intro", "CutClothes", "ResizeClothes", "Outro"});
  PlayTo(1);
  ASSERT_TRUE(tracker->isPopulated);
  const float x = Row().anchoredPosition.x;
  for (int i = 0; i < 3; ++i) {
    tracker->DeactivateStepTracker();
    tracker->ActivateStepTracker();
    tracker->PopulateTracker();
  }
  PlayTo(2);
  EXPECT_EQ(EntryCount(), 2);
  EXPECT_EQ(tracker->stepsInOrder.size(), 2u);
  EXPECT_FLOAT_EQ(Row().anchoredPosition.x, x);
  EXPECT_FLOAT_EQ(View(Entry(1)).x, 150.0f);
}

TEST_F(TrackerTest, SecondColouringStepWithoutAFirstStandsInForIt) {
  // Nothing before it to share with: it gets the colour entry itself.
  Build({"Intro", "Coloring2", "CutClothes", "Outro"});
  PlayTo(1);
  std::vector<EntryView> e = Entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_TRUE(e[0].shown);
  EXPECT_EQ(e[0].icon, Icons().coloring.get());
  EXPECT_FLOAT_EQ(e[0].scale, 1.25f);
  EXPECT_EQ(tracker->colorUI.get(), &Entry(0));
  PlayTo(2);
  e = Entries();
  EXPECT_FLOAT_EQ(e[0].scale, 1.0f);
  EXPECT_FLOAT_EQ(e[1].scale, 1.25f);
}

TEST_F(TrackerTest, EveryLaterColouringStepSharesTheColourEntry) {
  Build({"Intro", "Coloring", "Coloring2", "Printing", "Coloring2", "Outro"});
  PlayTo(1);
  const std::vector<EntryView> e = Entries();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(std::count_if(e.begin(), e.end(), [](const EntryView& v) { return v.shown; }), 2);
  EXPECT_FLOAT_EQ(e[2].x, 150.0f);
  for (int step : {2, 4}) {
    PlayTo(step);
    EXPECT_FLOAT_EQ(View(Entry(0)).scale, 1.25f) << step;
    EXPECT_FLOAT_EQ(View(Entry(2)).scale, 1.0f) << step;
  }
}

TEST_F(TrackerTest, StepsBeingSkippedGetNoEntryWhenTheRowIsBuiltInTheSameFrame) {
  // The intro may hand over at once; the skipped steps are still in the list until the frame ends.
  Build({"Intro", "CutClothes", "TopCustomize", "Ironing", "Outro"}, false, {2});
  steps->StartLevel();
  steps->NextStep();
  tracker->ActivateStepTracker();
  EXPECT_EQ(InOrder(), (std::vector<std::string>{"CutClothes", "Ironing"}));
  EXPECT_EQ(EntryCount(), 2);
  runner.Step();
  steps->NextStep();  // Ironing, now at index 2
  runner.Step();
  EXPECT_FLOAT_EQ(View(Entry(1)).scale, 1.25f);
}

TEST_F(TrackerTest, SecondTrackerRemovesItselfButALeavingOneGivesWay) {
  Build({"Intro", "CutClothes", "Outro"});
  ASSERT_EQ(StepsTracker::instance.get(), tracker);
  GameObject& other = GameObject::Create("OtherTracker");
  other.AddComponent<StepsTracker>();
  runner.Step();
  EXPECT_EQ(other.GetComponent<StepsTracker>(), nullptr);
  EXPECT_EQ(StepsTracker::instance.get(), tracker);

  // A level replaced within one frame: the new level's tracker takes over.
  GameObject* old = level;
  Destroy(*old);
  Build({"Intro", "Ironing", "Outro"});
  EXPECT_EQ(StepsTracker::instance.get(), tracker);
  runner.Step();
  EXPECT_EQ(StepsTracker::instance.get(), tracker);
  EXPECT_NE(tracker->GetComponent<StepsTracker>(), nullptr);
}

TEST_F(TrackerTest, WithoutASequencerTheRowWaitsToBeBuilt) {
  Build({"Intro", "CutClothes", "Outro"});
  StepsManager::instance = nullptr;
  tracker->PopulateTracker();
  EXPECT_FALSE(tracker->isPopulated);
  EXPECT_TRUE(runner.logs().Contains("no sequencer"));
  StepsManager::instance = steps;
  PlayTo(1);
  EXPECT_TRUE(tracker->isPopulated);
  EXPECT_EQ(EntryCount(), 1);
}

// The level's authored hooks drive the row: hands-on steps show it, styling hides it, and a
// hands-on step is ticked when it ends unless it was marked failed.
TEST_F(TrackerTest, LevelStepHooksShowHideAndTickTheRow) {
  Build({"Intro", "CutClothes", "TopCustomize", "ResizeClothes", "Printing", "Outro"}, true);
  steps->StartLevel();
  runner.Step();
  EXPECT_FALSE(RowShown());
  steps->NextStep();
  runner.Step();
  ASSERT_TRUE(RowShown());
  ASSERT_EQ(EntryCount(), 4);
  EXPECT_FLOAT_EQ(View(Entry(0)).scale, 1.25f);
  EXPECT_FALSE(View(Entry(0)).ticked);

  steps->NextStep();  // styling
  runner.Step();
  EXPECT_FALSE(RowShown());
  EXPECT_TRUE(View(Entry(0)).ticked);

  steps->NextStep();
  runner.Step();
  EXPECT_TRUE(RowShown());
  EXPECT_FLOAT_EQ(View(Entry(2)).scale, 1.25f);
  Entry(2).GetComponent<StepUIComponents>()->StepFail();

  steps->NextStep();
  runner.Step();
  EXPECT_FALSE(View(Entry(2)).ticked);
  EXPECT_TRUE(Entry(2).GetComponent<StepUIComponents>()->crossIcon->activeSelf());

  steps->NextStep();  // the recap
  runner.Step();
  EXPECT_FALSE(RowShown());
  EXPECT_TRUE(View(Entry(3)).ticked);
}

// --- one entry ---

class EntryTest : public ::testing::Test {
 protected:
  StepUIComponents& NewEntry() {
    GameObject& g = Instantiate(content::StepTrackerEntryTemplate());
    return *g.GetComponent<StepUIComponents>();
  }
  static bool Shown(const Ref<GameObject>& g) { return g && g->activeSelf(); }
  HeadlessRunner runner;
};

TEST_F(EntryTest, StartClearsTheVerdictsAndEachVerdictShowsItsMark) {
  StepUIComponents& e = NewEntry();
  ASSERT_TRUE(e.connector && e.background && e.stepIcon && e.maskCover && e.tickIcon && e.crossIcon);
  e.tickIcon->SetActive(true);
  e.crossIcon->SetActive(true);
  runner.Step();
  EXPECT_FALSE(Shown(e.tickIcon));
  EXPECT_FALSE(Shown(e.crossIcon));
  EXPECT_TRUE(Shown(e.maskCover));
  EXPECT_TRUE(Shown(e.connector));

  e.StepComplete();
  EXPECT_TRUE(Shown(e.tickIcon));
  EXPECT_FALSE(Shown(e.crossIcon));
  e.StepFail();
  EXPECT_TRUE(Shown(e.crossIcon));
  e.TurnOffConnector();
  EXPECT_FALSE(Shown(e.connector));
}

TEST_F(EntryTest, VerdictGivenBeforeTheFirstFrameStays) {
  StepUIComponents& done = NewEntry();
  StepUIComponents& failed = NewEntry();
  done.StepComplete();
  failed.StepFail();
  runner.Step();
  EXPECT_TRUE(Shown(done.tickIcon));
  EXPECT_FALSE(Shown(done.crossIcon));
  EXPECT_TRUE(Shown(failed.crossIcon));
  EXPECT_FALSE(Shown(failed.tickIcon));
}

TEST_F(EntryTest, EntryWithMissingPartsIsHarmless) {
  GameObject& bare = GameObject::Create("Bare");
  auto& parts = bare.AddComponent<StepUIComponents>();
  runner.Step();
  parts.StepComplete();
  parts.StepFail();
  parts.TurnOffConnector();
  SUCCEED();
}

}  // namespace

/*
 * Drives the play journal through days, steps and verdicts, then compares the JSON it keeps.
 * BeginDay opens a day, StepStarted ends the running step and opens the next, and EndDay moves the
 * day into Days(). Step lengths come from the unscaled clock, which the tests advance by hand.
 */
#include "game/flow/play_journal.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"

namespace {

using game::PlayJournal;

// Journal and clock are static state shared by the whole process, so both are cleared around each
// test to keep days and seconds from leaking.
class PlayJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayJournal::Clear();
    engine::Time::Reset();
  }
  void TearDown() override {
    PlayJournal::Clear();
    engine::Time::Reset();
  }
  static void Advance(double seconds) { engine::Time::unscaledTimeAsDouble += seconds; }
};

TEST_F(PlayJournalTest, VerdictsLandInTheStepThatShowedThem) {
  // With no day open, this step leaves no trace in the JSON below.
  PlayJournal::StepStarted("ClotheSelection");  // the thrift shop, before any level
  PlayJournal::BeginDay(3, 7, true);
  PlayJournal::StepStarted("Intro");
  Advance(2.5);
  PlayJournal::StepStarted("ResizeClothes");
  PlayJournal::Verdict("red");
  PlayJournal::Verdict("green");
  PlayJournal::SetField("balance", 120);
  Advance(12.25);
  PlayJournal::EndDay(1);

  const engine::Json& days = PlayJournal::Days();
  ASSERT_EQ(days.size(), 1u);
  // Comparing dumped text pins the key order too; 2.5 and 12.25 are exact in binary, so the
  // seconds print without rounding noise.
  EXPECT_EQ(days[0].dump(),
            R"({"day":3,"level":7,"vip":true,"steps":[{"name":"Intro","verdicts":[],"seconds":2.5},)"
            R"({"name":"ResizeClothes","verdicts":["red","green"],"seconds":12.25}],"wrong":1,"balance":120})");
}

TEST_F(PlayJournalTest, AHandsOnStepNamesItsKind) {
  PlayJournal::BeginDay(1, 0, false);
  PlayJournal::StepStarted("Intro");
  PlayJournal::StepStarted("CutClothes", "cut");
  PlayJournal::Verdict("yellow");
  PlayJournal::EndDay(0);
  const engine::Json& steps = PlayJournal::Days()[0]["steps"];
  EXPECT_FALSE(steps[0].contains("kind"));
  EXPECT_EQ(steps[1].dump(), R"({"name":"CutClothes","kind":"cut","verdicts":["yellow"],"seconds":0.0})");
}

TEST_F(PlayJournalTest, ALevelLeftWithoutEndingIsClosedByTheNextOne) {
  PlayJournal::BeginDay(1, 0, false);
  PlayJournal::StepStarted("Intro");
  PlayJournal::BeginDay(1, 0, false);  // the level was restarted
  PlayJournal::EndDay(0);
  PlayJournal::EndDay(5);  // nothing open: ignored
  // The stray EndDay(5) must neither add a third day nor replace the stored 0.
  ASSERT_EQ(PlayJournal::Days().size(), 2u);
  EXPECT_EQ(PlayJournal::Days()[0]["steps"].size(), 1u);
  EXPECT_EQ(PlayJournal::Days()[1]["wrong"], 0);
}

TEST_F(PlayJournalTest, TheOpenDayIsReadableUntilItCloses) {
  EXPECT_EQ(PlayJournal::OpenDay(), nullptr);
  PlayJournal::BeginDay(4, 12, false);
  PlayJournal::StepStarted("Intro");
  ASSERT_NE(PlayJournal::OpenDay(), nullptr);
  EXPECT_EQ((*PlayJournal::OpenDay())["level"], 12);
  EXPECT_FALSE((*PlayJournal::OpenDay())["steps"][0].contains("seconds"));  // still running
  PlayJournal::EndDay(0);
  EXPECT_EQ(PlayJournal::OpenDay(), nullptr);
}

}  // namespace

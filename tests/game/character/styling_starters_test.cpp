/*
 * Checks that a starter component opens its state tag on the styling step beside it one second
 * after their object becomes active. A typed fixture runs the same tests for four starter types.
 * Each object is built inactive and activated by the test, a recording step collects the tags
 * passed to ChangeState, and the headless runner advances the clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "game/character/styling_starters.h"
#include "game/styling/styling_step.h"

using namespace engine;
using namespace game;

namespace {

class RecordingStep : public StylingStep {
 public:
  // Keeps the pointer without acting on the tag, so tests can check both how often a state was
  // opened and that it was this very tag.
  void ChangeState(CustomStateTag& tag) override { opened.push_back(&tag); }
  std::vector<CustomStateTag*> opened;
};

// A styling step's object, switched on by the sequencer when its turn comes, with its starter
// and the state tag to open (on a top-bar button elsewhere).
template <class Starter>
class StylingStarterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stepObject = &GameObject::Create("Customize");
    stepObject->SetActive(false);
    step = &stepObject->AddComponent<RecordingStep>();
    starter = &stepObject->AddComponent<Starter>();
    tag = &GameObject::Create("TopButton").AddComponent<CustomStateTag>();
    tag->thisState = int(CustomizeStates::topState);
    starter->customTag = tag;
  }
  HeadlessRunner runner;
  GameObject* stepObject = nullptr;
  RecordingStep* step = nullptr;
  Starter* starter = nullptr;
  CustomStateTag* tag = nullptr;
};

using Starters = ::testing::Types<TopStart, BottomStart, DressStart, CustomStart>;
TYPED_TEST_SUITE(StylingStarterTest, Starters);

TYPED_TEST(StylingStarterTest, OpensTheStateOneSecondAfterTheStepComesUp) {
  this->runner.RunFor(3.0f);  // waiting for its turn: no clock runs for it
  EXPECT_TRUE(this->step->opened.empty());
  this->stepObject->SetActive(true);
  this->runner.Step();
  EXPECT_EQ(this->starter->custom.get(), this->step);
  // The single step plus 0.95 s stays short of the second; the next 0.1 s takes the total to at
  // least 1.05 s.
  this->runner.RunFor(0.95f);
  EXPECT_TRUE(this->step->opened.empty());
  this->runner.RunFor(0.1f);
  ASSERT_EQ(this->step->opened.size(), 1u);
  EXPECT_EQ(this->step->opened[0], this->tag);
  // Two more seconds would expose a starter that fires again.
  this->runner.RunFor(2.0f);
  EXPECT_EQ(this->step->opened.size(), 1u);
}

TYPED_TEST(StylingStarterTest, ASkippedStepStaysClosed) {
  this->step->skipStep = true;
  this->stepObject->SetActive(true);
  this->runner.RunFor(2.0f);
  EXPECT_TRUE(this->step->opened.empty());
}

TYPED_TEST(StylingStarterTest, MissingPiecesAreLoggedNotFollowed) {
  this->starter->customTag = nullptr;
  this->stepObject->SetActive(true);
  this->runner.RunFor(1.5f);
  EXPECT_TRUE(this->step->opened.empty());
  EXPECT_TRUE(this->runner.logs().Contains("Styling starter on Customize has no state to open"));

  GameObject& bare = GameObject::Create("Bare");
  bare.AddComponent<TypeParam>();
  this->runner.RunFor(1.5f);
  EXPECT_TRUE(this->runner.logs().Contains("Styling starter on Bare finds no styling step"));
}

}  // namespace

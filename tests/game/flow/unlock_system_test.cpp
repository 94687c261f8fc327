/*
 * Checks how the unlock track turns a level into the next milestone, a percentage span toward it
 * and counts of what is already unlocked. Milestones installs the list first, since SetLevel works
 * from it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/headless_runner.h"
#include "game/economy/unlock_system.h"

using namespace engine;
using game::Unlockable;
using game::UnlockSystem;

namespace {

class UnlockSystemTest : public ::testing::Test {
 protected:
  HeadlessRunner runner;
  UnlockSystem& track = GameObject::Create("Track").AddComponent<UnlockSystem>();
  // Replaces the whole list in the order given; the tests pass levels in ascending order.
  void Milestones(std::vector<std::pair<int, Unlockable>> m) {
    track.unlockables.clear();
    for (auto& [level, type] : m) track.unlockables.push_back({level, nullptr, nullptr, nullptr, nullptr, type});
  }
};

TEST_F(UnlockSystemTest, ProgressTowardTheNextMilestoneTable) {
  struct Case {
    int level;
    int next;
    float from, to;
  } cases[] = {
      {0, 0, 0, 100},    // first milestone: 0 to 100 %
      {3, 0, 0, 100},    // a level equal to the milestone still counts it as next
      {5, 1, 20, 40},    // milestones at 3 and 8
      {8, 1, 80, 100},
  };
  Milestones({{3, Unlockable::painter}, {8, Unlockable::iron}});
  // The span runs from the previous level to this one. At level 5, between 3 and 8, that is
  // (4-3)/5 = 20% to (5-3)/5 = 40%.
  for (const Case& c : cases) {
    track.SetLevel(c.level);
    EXPECT_EQ(int(track.currentUnlockableIndex), c.next) << c.level;
    EXPECT_NEAR(track.fromTo_x, c.from, 1e-4) << c.level;
    EXPECT_NEAR(track.fromTo_y, c.to, 1e-4) << c.level;
  }
  EXPECT_TRUE(runner.logs().Contains("20% -> 40%"));
  EXPECT_FALSE(track.allIsUnlocked);
  // Level 9 is past the last milestone, 8.
  track.SetLevel(9);
  EXPECT_TRUE(track.allIsUnlocked);
  EXPECT_TRUE(runner.logs().Contains("All items already unlocked"));
}

TEST_F(UnlockSystemTest, EmptyListMeansAllUnlockedAndCountsStopBeforeTheNext) {
  Milestones({});
  track.SetLevel(0);
  EXPECT_TRUE(track.allIsUnlocked);
  Milestones({{1, Unlockable::painter}, {2, Unlockable::painter}, {4, Unlockable::iron}, {9, Unlockable::painter}});
  // The next milestone is the one at 9, so the painters at 1 and 2 count and the one at 9 does
  // not.
  track.SetLevel(5);
  EXPECT_EQ(track.CountUnlockType(Unlockable::painter), 2);
  EXPECT_EQ(track.CountUnlockType(Unlockable::iron), 1);
  track.SetLevel(0);
  EXPECT_EQ(track.CountUnlockType(Unlockable::painter), 0);
}

TEST_F(UnlockSystemTest, TwoMilestonesAtOneLevelDoNotDivideByZero) {
  Milestones({{3, Unlockable::painter}, {3, Unlockable::iron}, {6, Unlockable::XL_Tag}});
  // Index 1 and its predecessor are both at level 3, so the gap is zero and a plain ratio would
  // not be finite.
  track.HandleCurrentUnlockable(1);
  EXPECT_TRUE(std::isfinite(track.fromTo_x));
  EXPECT_TRUE(std::isfinite(track.fromTo_y));
}

}  // namespace

// The scenery relays and the random comment line.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/anim/animator.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/thriftshop/anim_trigger.h"
#include "game/thriftshop/bus_control.h"
#include "game/thriftshop/graduating_students_student_info.h"
#include "game/thriftshop/random_text.h"

using namespace engine;
using namespace game;

namespace {

// The runner lives as long as the test, which gives the objects created in the bodies an engine to
// live in and a log to check.
class SceneryTest : public ::testing::Test {
 protected:
  HeadlessRunner runner;
};

// All the fields are set inside the template, so they are in place when the copy comes alive and
// picks its line. The text starts as "authored" and the animator starts disabled, so a test can
// tell whether the component changed either. Both lists are captured by value, which keeps the
// template independent of the caller's arguments.
RandomText& MakeLine(std::vector<std::string> names, std::vector<std::string> comments) {
  Template t{"Line", [names, comments](GameObject& root) {
    auto& line = root.AddComponent<RandomText>();
    line.text = root.AddComponent<Text>();
    line.text->text = "authored";
    line.names = names;
    line.comments = comments;
    auto& anim = root.AddComponent<Animator>();
    anim.SetEnabled(false);
    line.anim = anim;
  }};
  return *Instantiate(t).GetComponent<RandomText>();
}

TEST_F(SceneryTest, RandomTextCombinesAPurpleNameWithAComment) {
  const std::vector<std::string> names = {"Mina", "Jo"}, comments = {"Obsessed!", "Where is it from?", "10/10"};
  std::set<std::string> seen;
  // The line is chosen while the object is instantiated, with no frame needed, so each draw takes
  // a new object. There are 2 x 3 = 6 pairings, and 200 even draws leave practically no chance of
  // missing one.
  for (int i = 0; i < 200; ++i) {
    RandomText& line = MakeLine(names, comments);
    seen.insert(line.text->text);
    EXPECT_TRUE(line.anim->enabled());
  }
  // The expected strings put the name, its colon and the space inside the colour tag and leave the
  // comment outside it.
  std::set<std::string> all;
  for (const auto& n : names)
    for (const auto& c : comments) all.insert("<color=purple>" + n + ": </color>" + c);
  EXPECT_EQ(seen, all);  // every pairing turns up, and nothing else
}

TEST_F(SceneryTest, RandomTextWithAnEmptyListKeepsItsLineAndSaysWhy) {
  struct Case {
    std::vector<std::string> names, comments;
    const char* missing;
  } cases[] = {{{"Mina"}, {}, "no comments"}, {{}, {"Obsessed!"}, "no names"}, {{}, {}, "no comments"}};
  for (const Case& c : cases) {
    // Without this, a message from an earlier case could satisfy the check: the first and the
    // third expect the same text.
    runner.logs().Clear();
    RandomText& line = MakeLine(c.names, c.comments);
    EXPECT_EQ(line.text->text, "authored");
    EXPECT_TRUE(runner.logs().Contains(c.missing)) << c.missing;
    EXPECT_TRUE(line.anim->enabled());
  }
}

class BusTest : public SceneryTest {
 protected:
  // `parts` keeps the order Door1, Door2, StopSign1, StopSign3, and the tests address them by that
  // index.
  void SetUp() override {
    GameObject& g = GameObject::Create("Bus");
    bus = &g.AddComponent<BusControl>();
    for (const char* name : {"Door1", "Door2", "StopSign1", "StopSign3"})
      parts.push_back(&GameObject::Create(name, &g.transform()).AddComponent<Animator>());
    bus->Door1 = parts[0];
    bus->Door2 = parts[1];
    bus->StopSign1 = parts[2];
    bus->StopSign3 = parts[3];
  }
  // Every door and sign was told exactly `trigger` since the last clear.
  void ExpectAll(const char* trigger) {
    for (Animator* a : parts) {
      ASSERT_EQ(a->history().size(), 1u) << a->name();
      EXPECT_EQ(a->history()[0], (AnimatorCall{AnimatorCallKind::SetTrigger, trigger, 1.0})) << a->name();
      a->ClearHistory();
    }
  }
  BusControl* bus = nullptr;
  std::vector<Animator*> parts;
};

// The argument selects the trigger, while the flag is simply inverted on each call. From closed,
// Open(true), Open(true), Open(false) therefore leaves isOpen at true, false, true.
TEST_F(BusTest, OpenFiresOnEveryDoorAndSignAndFlipsTheStateWhateverItAsked) {
  bus->Open(true);
  ExpectAll("Open");
  EXPECT_TRUE(bus->isOpen);
  bus->Open(true);  // asked to open an open bus: the flag flips back
  ExpectAll("Open");
  EXPECT_FALSE(bus->isOpen);
  bus->Open(false);
  ExpectAll("Close");
  EXPECT_TRUE(bus->isOpen);
}

// The toggle takes its direction from isOpen: false sends "Open", true sends "Close". An odd
// number of toggles from closed ends open.
TEST_F(BusTest, ToggleDoorAlternates) {
  const char* expected[] = {"Open", "Close", "Open"};
  for (const char* trigger : expected) {
    bus->ToggleDoor();
    ExpectAll(trigger);
  }
  EXPECT_TRUE(bus->isOpen);
}

TEST_F(BusTest, MissingDoorsAreSkipped) {
  // `parts` still holds the animators that are unhooked here, so the test can confirm that the
  // second door was told nothing.
  bus->Door2 = nullptr;
  bus->StopSign3 = nullptr;
  bus->Open(true);
  EXPECT_TRUE(parts[0]->WasTriggered("Open"));
  EXPECT_TRUE(parts[2]->WasTriggered("Open"));
  EXPECT_TRUE(parts[1]->history().empty());
  EXPECT_TRUE(bus->isOpen);
}

TEST_F(SceneryTest, AnimTriggerRelaysEachEventToItsOwnAnimator) {
  GameObject& g = GameObject::Create("Keeper");
  auto& animator = g.AddComponent<Animator>();
  auto& relay = g.AddComponent<AnimTrigger>();
  // A child's animator is not the relay's.
  auto& other = GameObject::Create("Child", &g.transform()).AddComponent<Animator>();
  // Pairs each relay method with the trigger it must send. The names do not match one to one, so
  // the table is the place to look: goToIdle sends "IntroIdle", for instance.
  const std::pair<void (AnimTrigger::*)(), const char*> cases[] = {{&AnimTrigger::goBackToIdle, "IntroBackIdle"},
                                                                   {&AnimTrigger::goToOtherIdle, "OtherIdle"},
                                                                   {&AnimTrigger::goToIdle, "IntroIdle"},
                                                                   {&AnimTrigger::goToLoop, "loop"}};
  for (auto [op, trigger] : cases) {
    animator.ClearHistory();
    (relay.*op)();
    ASSERT_EQ(animator.history().size(), 1u) << trigger;
    EXPECT_EQ(animator.history()[0], (AnimatorCall{AnimatorCallKind::SetTrigger, trigger, 1.0}));
  }
  EXPECT_TRUE(other.history().empty());
}

// With no animator beside it the relay must neither crash nor stay silent; the log line names the
// object, so the badly set up one can be found.
TEST_F(SceneryTest, AnimTriggerWithoutAnAnimatorOnlyLogs) {
  auto& relay = GameObject::Create("Sign").AddComponent<AnimTrigger>();
  relay.goToLoop();
  EXPECT_TRUE(runner.logs().Contains("AnimTrigger on Sign has no animator"));
}

TEST_F(SceneryTest, StudentsIdleAtSpeedsOfTheirOwnWithinRange) {
  std::set<float> speeds;
  for (int i = 0; i < 50; ++i) {
    // The info component is added before the rig exists, so the lookup has to happen after the
    // template has run. It must also search the children, since the root has no animator.
    Template t{"Student", [](GameObject& root) {
      root.AddComponent<GraduatingStudents_StudentInfo>();
      GameObject& rig = GameObject::Create("Rig", &root.transform());
      rig.AddComponent<Animator>();
    }};
    auto* student = Instantiate(t).GetComponent<GraduatingStudents_StudentInfo>();
    ASSERT_TRUE(student->anim);
    EXPECT_EQ(student->anim->name(), "Rig");
    const float speed = student->anim->GetFloat("idleSpeed");
    EXPECT_GE(speed, GraduatingStudents_StudentInfo::kMinIdleSpeed);
    EXPECT_LE(speed, GraduatingStudents_StudentInfo::kMaxIdleSpeed);
    speeds.insert(speed);
  }
  // A few equal draws among the 50 are tolerated; a speed shared by all students would leave just
  // one value in the set.
  EXPECT_GT(speeds.size(), 40u);  // not one shared speed

  // A student without a rig is left with an empty `anim` instead of failing.
  auto& lonely = GameObject::Create("NoRig").AddComponent<GraduatingStudents_StudentInfo>();
  EXPECT_FALSE(lonely.anim);
}

}  // namespace

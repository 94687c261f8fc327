/*
 * Runs the street crowd in a headless engine with fixed frame times and checks where walkers
 * start, how they move and when they go. SPAWNER adds walkers beside itself under the street,
 * WalkForward carries them along their facing, and DESTROYER removes what enters its trigger, so
 * the tests follow the crowd through the street's children. RagDoll is tested apart from these,
 * for the moment it switches its animator off. The last tests join the parts by building the
 * content's own crowd and following its walkers from one end to the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>

#include "content/templates/crowd.h"
#include "engine/anim/animator.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/physics/box_collider.h"
#include "game/character/character_builder.h"
#include "game/flow/destroyer.h"
#include "game/flow/rag_doll.h"
#include "game/flow/spawner.h"
#include "game/flow/walk_forward.h"

using namespace engine;
using namespace game;

namespace {

// Plain walkers named after their index, with an animator to see which walk they were given.
std::vector<Template> TestWalkers() {
  // Indices 0 to 7 are one digit, so a test gets the index back as name[1] - '0'. These walkers
  // have no WalkForward and so stay where the spawner puts them.
  std::vector<Template> out;
  for (int i = 0; i < 8; ++i)
    out.push_back(Template{"W" + std::to_string(i), [](GameObject& root) { root.AddComponent<Animator>(); }});
  return out;
}

// A street turned and moved in the world, with the spawner turned again inside it, so the
// placement is checked in the spawner's own frame and not by accident in the world's.
class SpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    street.transform().localPosition = {2.0f, 0.0f, 5.0f};
    street.transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    GameObject& g = GameObject::Create("Spawner", &street.transform());
    g.transform().localPosition = {1.0f, 0.0f, -2.0f};
    // The two turns add up to 30 + 20 = 50 degrees about the vertical, so the spawner's right and
    // forward match no world axis.
    g.transform().SetLocalEulerAngles({0.0f, 20.0f, 0.0f});
    spawner = &g.AddComponent<SPAWNER>();
    spawner->characters = TestWalkers();
    spawner->deviation = 15.0f;
    CharacterBuilder::Random().seed(7);
  }
  // Walkers are siblings of the spawner, which the test for 'W' skips. They come in child order,
  // so back() is the newest one.
  std::vector<GameObject*> Walkers() const {
    std::vector<GameObject*> out;
    for (int i = 0; i < street.transform().childCount(); ++i) {
      GameObject& g = street.transform().GetChild(i).gameObject();
      if (g.name[0] == 'W') out.push_back(&g);
    }
    return out;
  }

  // Has to stay before street: members are initialised in order of declaration, and Create needs
  // the engine.
  HeadlessRunner runner{0.1f};
  GameObject& street = GameObject::Create("Street");
  SPAWNER* spawner = nullptr;
};

TEST_F(SpawnerTest, FirstWalkerComesOnTheSecondFrame) {
  runner.Step();
  EXPECT_TRUE(Walkers().empty());
  runner.Step();
  ASSERT_EQ(Walkers().size(), 1u);
  // The counter goes to 0 at the spawn and one frame time is added, which gives exactly that frame
  // time; comparing the floats for equality is therefore sound.
  EXPECT_EQ(spawner->timeCounter, runner.frameTime());  // reset, then this frame counted
  EXPECT_GE(spawner->randomTime, 1.0f);
  EXPECT_LE(spawner->randomTime, 3.0f);
}

TEST_F(SpawnerTest, WalkersStartOnTheRightLineHeadWithinTheDeviationAndWalkTheirClip) {
  const Vec3 origin = spawner->transform().position();
  const Vec3 right = spawner->transform().right();
  const Vec3 forward = spawner->transform().forward();
  std::set<float> intervals;
  std::set<int> picked;
  std::size_t seen = 0;
  float sideMin = 1.0f, sideMax = -1.0f, turnMax = 0.0f;
  // 2000 frames of 0.1 s are 200 s. Even if each wait were the longest, 3 s, about 65 walkers
  // would come, hence the limit of 60 below.
  for (int frame = 0; frame < 2000; ++frame) {
    runner.Step();
    std::vector<GameObject*> walkers = Walkers();
    // Nothing removes walkers in this scene, so a changed count means that one came in this frame.
    // It has to be checked now, while coin and back() still belong to it.
    if (walkers.size() == seen) continue;
    ASSERT_EQ(walkers.size(), seen + 1) << "one walker per spawn";
    seen = walkers.size();
    intervals.insert(spawner->randomTime);
    GameObject& w = *walkers.back();
    const int index = w.name[1] - '0';
    EXPECT_EQ(index, spawner->coin);
    picked.insert(index);

    const Vec3 offset = w.transform().position() - origin;
    // The dot products split the offset along the spawner's own axes: up to 1 m to either side,
    // and nothing forward.
    const float side = glm::dot(offset, right);
    EXPECT_LE(std::fabs(side), 1.0f + 1e-4f);
    EXPECT_NEAR(glm::dot(offset, forward), 0.0f, 1e-4f);
    EXPECT_NEAR(offset.y, 0.0f, 1e-4f);
    sideMin = std::min(sideMin, side);
    sideMax = std::max(sideMax, side);

    // Level heading, turned about the vertical only, within the deviation.
    const Vec3 heading = w.transform().forward();
    EXPECT_NEAR(heading.y, 0.0f, 1e-4f);
    // Rounding can push the dot product of two unit vectors just over 1, where acos gives NaN; the
    // clamp prevents that. A product of 0.966 gives about 15 degrees, the deviation set in SetUp.
    const float turn = std::acos(std::clamp(glm::dot(heading, forward), -1.0f, 1.0f)) * Mathf::Rad2Deg;
    EXPECT_LE(turn, spawner->deviation + 1e-2f);
    turnMax = std::max(turnMax, turn);

    const Animator& a = *w.GetComponent<Animator>();
    ASSERT_FALSE(a.history().empty());
    EXPECT_EQ(a.history().back().kind, AnimatorCallKind::Play);
    EXPECT_EQ(a.history().back().name, index < 4 ? "TPF_walk" : "TPM_walk") << index;
  }
  EXPECT_GT(seen, 60u);
  EXPECT_EQ(intervals, (std::set<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(picked.size(), 8u);
  // The draws spread over the whole line and the whole cone, not a corner of them.
  EXPECT_LT(sideMin, -0.9f);
  EXPECT_GT(sideMax, 0.9f);
  EXPECT_GT(turnMax, 0.9f * spawner->deviation);
}

TEST_F(SpawnerTest, ANarrowStreetKeepsItsWalkersStartsWithinItsSideRange) {
  spawner->sideRange = 0.25f;
  const Vec3 origin = spawner->transform().position();
  const Vec3 right = spawner->transform().right();
  float sideMin = 1.0f, sideMax = -1.0f;
  std::size_t seen = 0;
  // 150 s at 3 s or less between walkers give at least about 48, so more than 40 must be seen.
  for (int frame = 0; frame < 1500; ++frame) {
    runner.Step();
    std::vector<GameObject*> walkers = Walkers();
    if (walkers.size() == seen) continue;
    seen = walkers.size();
    const float side = glm::dot(walkers.back()->transform().position() - origin, right);
    EXPECT_LE(std::fabs(side), 0.25f + 1e-4f);
    sideMin = std::min(sideMin, side);
    sideMax = std::max(sideMax, side);
  }
  EXPECT_GT(seen, 40u);
  EXPECT_LT(sideMin, -0.2f);
  EXPECT_GT(sideMax, 0.2f);
}

TEST_F(SpawnerTest, NoTemplatesMeansNoWalkersAndOneLogLine) {
  // Two empty templates and not an empty list, so the entries themselves have to be recognised as
  // unusable. Waits last at most 3 s, so 10 s hold several attempts, and a line for each would be
  // counted more than once.
  spawner->characters = {Template{}, Template{}};
  runner.RunFor(10.0f);
  EXPECT_TRUE(Walkers().empty());
  int lines = 0;
  for (const std::string& l : runner.logs().lines())
    if (l.find("no walker templates") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST_F(SpawnerTest, WalkersGoWithTheStreet) {
  runner.Step(2);
  ASSERT_EQ(Walkers().size(), 1u);
  // The Ref turns false once its object is destroyed, where a plain pointer would dangle. Destroy
  // is deferred, hence the step before the check.
  Ref<GameObject> walker = *Walkers()[0];
  Destroy(street);
  runner.Step();
  EXPECT_FALSE(walker);
}

class TriggerTest : public ::testing::Test {
 protected:
  GameObject& MakeDestroyer(Transform* parent = nullptr) {
    GameObject& d = GameObject::Create("Destroyer", parent);
    d.AddComponent<BoxCollider>(Vec3(2.0f)).isTrigger = true;
    d.AddComponent<DESTROYER>();
    return d;
  }
  GameObject& MakeWalker(Vec3 at, bool trigger) {
    GameObject& w = GameObject::Create("Walker");
    w.transform().localPosition = at;
    w.AddComponent<BoxCollider>(Vec3(0.4f)).isTrigger = trigger;
    return w;
  }
  HeadlessRunner runner{0.1f};
};

TEST_F(TriggerTest, DestroyerRemovesWhatEntersAndLeavesTheRest) {
  MakeDestroyer();
  // Goes round with solid and then with trigger colliders on the walkers, as the destroyer has to
  // react to both. At 5 m/s a walker covers 0.5 m in a 0.1 s frame: two frames bring it from x =
  // -3 to -2 at most, and 20 more are ample to reach the origin. The passing one keeps 3 m to the
  // side and must survive.
  for (bool trigger : {false, true}) {
    Ref<GameObject> entering = MakeWalker({-3.0f, 0, 0}, trigger);
    Ref<GameObject> passing = MakeWalker({-3.0f, 0, 3.0f}, trigger);
    entering->AddComponent<WalkForward>().speed = 5.0f;
    entering->transform().SetLocalEulerAngles({0, 90, 0});  // walks along +X into the volume
    passing->AddComponent<WalkForward>().speed = 5.0f;
    passing->transform().SetLocalEulerAngles({0, 90, 0});
    runner.Step(2);
    EXPECT_TRUE(entering) << "still outside";
    EXPECT_TRUE(runner.StepUntil([&] { return !entering; }, 20)) << trigger;
    runner.Step(20);
    EXPECT_TRUE(passing) << trigger;
    Destroy(*passing);
    runner.Step();
  }
}

// The pavement's collider overlaps the volume from the start, and destroying the street would take
// the destroyer along as its child. So the objects above it have to be recognised, logged and left
// alone.
TEST_F(TriggerTest, DestroyerNeverTakesTheObjectsThatHoldIt) {
  GameObject& street = GameObject::Create("Street");
  street.AddComponent<BoxCollider>(Vec3(10.0f, 0.1f, 10.0f));  // the pavement under the volume
  Ref<GameObject> destroyer = MakeDestroyer(&street.transform());
  Ref<GameObject> streetRef = street;
  runner.Step(3);
  EXPECT_TRUE(streetRef);
  EXPECT_TRUE(destroyer);
  EXPECT_TRUE(runner.logs().Contains("holds the destroyer"));
}

TEST(RagDollTest, AnimatorGoesOffOnceItsRandomTimeInOneToFourSecondsIsPassed) {
  HeadlessRunner runner{0.05f};
  std::vector<RagDoll*> dolls;
  for (int i = 0; i < 24; ++i) {
    GameObject& body = GameObject::Create("Body" + std::to_string(i));
    body.AddComponent<Animator>();
    dolls.push_back(&body.AddComponent<RagDoll>());
  }
  runner.Step();
  float lo = 4.0f, hi = 1.0f;
  for (RagDoll* d : dolls) {
    EXPECT_GE(d->time, 1.0f);
    EXPECT_LT(d->time, 4.0f);
    lo = std::min(lo, d->time);
    hi = std::max(hi, d->time);
  }
  EXPECT_LT(lo, hi);  // drawn per body
  // 100 frames of 0.05 s run 5 s, past the upper limit of 4 s, so each doll is seen both on and
  // off. At counter == time the animator is still on.
  for (int frame = 0; frame < 100; ++frame) {
    runner.Step();
    for (RagDoll* d : dolls) {
      const bool on = d->GetComponent<Animator>()->enabled();
      EXPECT_EQ(on, d->counter <= d->time) << d->name() << " at " << d->counter;
    }
  }
}

TEST(WalkForwardTest, WalksAlongItsFacingUntilItsAnimatorStops) {
  HeadlessRunner runner{0.25f};
  GameObject& w = GameObject::Create("Walker");
  w.transform().SetLocalEulerAngles({0, -90, 0});
  auto& animator = w.AddComponent<Animator>();
  w.AddComponent<WalkForward>().speed = 2.0f;
  // 4 frames * 0.25 s * 2 m/s = 2 m, along -x after the turn of -90 degrees. With the animator
  // off, four more frames must add nothing.
  runner.Step(4);
  const Vec3 p = w.transform().position();
  EXPECT_NEAR(p.x, -2.0f, 1e-4f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  animator.SetEnabled(false);
  runner.Step(4);
  EXPECT_NEAR(w.transform().position().x, -2.0f, 1e-4f);
}

// Two walkers on one street, the second starting behind the first (or beside its lane) and faster.
struct FollowCase {
  const char* name;
  float side;      // metres the second one starts to the side of the first one's line
  bool heldBack;   // it keeps its distance instead of walking through
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class WalkerFollowTest : public ::testing::TestWithParam<FollowCase> {};

// In 400 frames of 0.05 s, 20 s, the fast walker gains 0.5 m/s * 20 s = 10 m. Unhindered it ends
// 10 - 3 = 7 m in front, so closest falls below -5; held back, it closes in to keepBehind and
// stays there.
TEST_P(WalkerFollowTest, AFasterWalkerKeepsBehindTheOneAheadInItsLaneAndPassesOutsideIt) {
  const FollowCase& c = GetParam();
  HeadlessRunner runner{0.05f};
  GameObject& street = GameObject::Create("Street");
  auto walker = [&street](const char* name, Vec3 at, float speed) -> GameObject& {
    GameObject& w = GameObject::Create(name, &street.transform());
    w.transform().localPosition = at;
    w.transform().SetLocalEulerAngles({0, 90, 0});  // along +x
    w.AddComponent<Animator>();
    w.AddComponent<WalkForward>().speed = speed;
    return w;
  };
  GameObject& slow = walker("Slow", {0, 0, 0}, 1.0f);
  GameObject& fast = walker("Fast", {-3.0f, 0, c.side}, 1.5f);
  const float keep = fast.GetComponent<WalkForward>()->keepBehind;
  float closest = 1e9f;
  for (int frame = 0; frame < 400; ++frame) {
    runner.Step();
    closest = std::min(closest, slow.transform().position().x - fast.transform().position().x);
  }
  if (c.heldBack) {
    EXPECT_GE(closest, keep - 1e-3f);
    EXPECT_LT(closest, keep + 0.1f) << "it caught up and walks on at the front one's pace";
    EXPECT_NEAR(fast.transform().position().z, c.side, 1e-4f) << "it does not swerve";
  } else {
    EXPECT_LT(closest, -5.0f) << "a walker in another lane is no obstacle";
  }
}

// 0.3 m aside is still the same lane and 0.8 m is not; an edge anywhere between the two passes.
INSTANTIATE_TEST_SUITE_P(Lanes, WalkerFollowTest,
                         ::testing::Values(FollowCase{"SameLine", 0.0f, true}, FollowCase{"SameLane", 0.3f, true},
                                           FollowCase{"NextLane", 0.8f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The content's crowd end to end: every walker the street spawns is gone at the other end.
TEST(StreetCrowdTest, EveryWalkerCrossesTheStreetAndIsRemovedAtItsEnd) {
  HeadlessRunner runner{1.0f / 30.0f};
  GameObject& street = GameObject::Create("Street");
  street.transform().SetLocalEulerAngles({0, 40, 0});
  content::StreetCrowdSettings settings;
  settings.from = {-4.0f, 0, 1.0f};
  settings.to = {4.0f, 0, 1.0f};
  settings.deviation = 8.0f;
  content::BuildStreetCrowd(street.transform(), settings);
  ASSERT_NE(street.GetComponentInChildren<SPAWNER>(), nullptr);
  ASSERT_NE(street.GetComponentInChildren<DESTROYER>(), nullptr);

  std::vector<Ref<GameObject>> walkers;
  std::set<std::string> names;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    runner.Step();
    for (int i = 0; i < street.transform().childCount(); ++i) {
      GameObject& g = street.transform().GetChild(i).gameObject();
      // Despite its name the set holds instance ids, since copies of one template can share a
      // name. insert().second is true the first time an id turns up, so each walker is stored and
      // checked once, when it is first seen.
      if (g.GetComponent<WalkForward>() && names.insert(std::to_string(g.GetInstanceID())).second) {
        walkers.emplace_back(g);
        // Its walk plays and it is caught by the destroyer's trigger.
        const Animator* a = g.GetComponent<Animator>();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->IsInState("TPF_walk") || a->IsInState("TPM_walk")) << g.name;
        const auto* box = g.GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
      }
    }
  }
  ASSERT_GT(walkers.size(), 10u);
  // Walkers at most 8.5 m / 1 m/s old may still be on the street; every older one has gone.
  int alive = 0;
  for (auto& w : walkers) alive += w ? 1 : 0;
  EXPECT_LE(alive, 9);
  EXPECT_LT(std::size_t(alive), walkers.size());
  // 12 s is longer than the 8.5 s a walker may need, so even one that came in the last frame is
  // gone by then.
  runner.RunFor(12.0f);
  // New ones keep coming, but none of the first ones is left.
  for (std::size_t i = 0; i < walkers.size(); ++i) EXPECT_FALSE(walkers[i]) << i;
}

TEST(StreetCrowdTest, WalkerLooksVaryBetweenCopies) {
  HeadlessRunner runner;
  std::vector<Template> walkers = content::CrowdWalkerTemplates();
  ASSERT_EQ(walkers.size(), 8u);
  std::set<float> heights;
  // One template is copied six times, so the variation has to be drawn per copy and not once when
  // the templates are made. No frame runs in this test, so scale and walk must be set by the end
  // of Instantiate.
  for (int copy = 0; copy < 6; ++copy) heights.insert(Instantiate(walkers[0]).transform().localScale.y);
  EXPECT_GT(heights.size(), 1u);
  for (int i = 0; i < 8; ++i) {
    GameObject& w = Instantiate(walkers[size_t(i)]);
    EXPECT_TRUE(w.GetComponent<Animator>()->IsInState(i < 4 ? "TPF_walk" : "TPM_walk")) << i;
  }
}

}  // namespace

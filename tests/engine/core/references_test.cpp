/*
 * Checks when weak Ref handles turn null as objects and components are destroyed, either through
 * the deferred Destroy or through DestroyImmediate. After Destroy the target stays reachable until
 * a step finishes its frame, so the tests assert once before stepping and once after.
 * DestroyImmediate needs no step.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// The usual singleton shape: a weak static reference, so it reads null after destruction.
struct Manager : Component {
  static inline Ref<Manager> instance;
  void Awake() override { instance = this; }
};

// Notices in its own Update that the target has gone, as game code would.
struct Holder : Component {
  Ref<GameObject> target;
  bool sawNull = false;
  void Update() override {
    if (!target) sawNull = true;
  }
};

class ReferencesTest : public ::testing::Test {
 protected:
  HeadlessRunner runner;
};

TEST_F(ReferencesTest, RefReadsNullOnlyAfterDeferredDestruction) {
  auto& parent = GameObject::Create("P");
  auto& child = GameObject::Create("C", &parent.transform());
  Ref<GameObject> ref(child);
  Ref<Transform> tref(child.transform());
  Destroy(child);
  // Until the end of the frame the child still counts.
  EXPECT_TRUE(ref);
  EXPECT_EQ(parent.transform().childCount(), 1);
  EXPECT_TRUE(child.isDestroying());
  runner.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(tref);
  EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST_F(ReferencesTest, DestroyImmediateIsImmediate) {
  auto& g = GameObject::Create("G");
  Ref<GameObject> ref(g);
  DestroyImmediate(g);
  EXPECT_FALSE(ref);
  EXPECT_EQ(GameObject::Find("G"), nullptr);
}

TEST_F(ReferencesTest, StaticSingletonClearedWithItsOwner) {
  auto& g = GameObject::Create("M");
  g.AddComponent<Manager>();
  ASSERT_TRUE(Manager::instance);
  Destroy(g);
  runner.Step();
  EXPECT_FALSE(Manager::instance);
}

// The child is queued on its own and again through its parent, and the parent is queued twice.
// Each must still be removed only once.
TEST_F(ReferencesTest, DestroyingTwiceAndDestroyingAParentWithItsChildQueuedIsSafe) {
  auto& p = GameObject::Create("P");
  auto& c = GameObject::Create("C", &p.transform());
  Destroy(c);
  Destroy(p);
  Destroy(p);
  runner.Step();
  EXPECT_TRUE(GetRootObjects().empty());
}

TEST_F(ReferencesTest, DestroyWithDelayUsesScaledTime) {
  auto& g = GameObject::Create("G");
  Ref<GameObject> ref(g);
  Destroy(g, 0.5f);
  // 0.45 s is short of the 0.5 s delay, and the second spent at time scale 0 adds nothing. The
  // last 0.1 s brings the total to about 0.55 s.
  runner.RunFor(0.45f);
  EXPECT_TRUE(ref);
  Time::timeScale = 0.0f;
  runner.RunFor(1.0f);
  EXPECT_TRUE(ref);
  Time::timeScale = 1.0f;
  runner.RunFor(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(ReferencesTest, DestroyingAComponentKeepsTheObject) {
  auto& g = GameObject::Create("G");
  auto& h = g.AddComponent<Holder>();
  Ref<Holder> ref(h);
  Destroy(h);
  // Destroying a component is deferred too, so it can still be found until the step.
  EXPECT_NE(g.GetComponent<Holder>(), nullptr);
  runner.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(g.GetComponent<Holder>(), nullptr);
  LogCapture cap;
  // A Transform cannot be removed from its object; the request is refused with a log line.
  DestroyImmediate(g.transform());
  EXPECT_TRUE(cap.Contains("Can't destroy a Transform"));
}

TEST_F(ReferencesTest, HolderSeesTargetGoneNextFrame) {
  auto& target = GameObject::Create("T");
  auto& holder = GameObject::Create("H").AddComponent<Holder>();
  holder.target = target;
  runner.Step();
  EXPECT_FALSE(holder.sawNull);
  Destroy(target);
  // The target disappears at the end of the first frame, after Holder has updated, so the null is
  // seen in the second.
  runner.Step(2);
  EXPECT_TRUE(holder.sawNull);
}

}  // namespace

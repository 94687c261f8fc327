/*
 * Exercises the object tree: parenting and sibling order, poses across a change of parent,
 * inherited active state, lookups by name, tag and type, and copying a live object. Each test
 * builds a small tree through GameObject::Create, changes it, and reads the effect back from
 * another object or by a search. Inactive objects recur throughout, because most lookups skip them
 * unless asked otherwise. The fixture gives every test its own HeadlessRunner.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"

using namespace engine;

namespace {

// The id tells instances apart, so a test can see which object a lookup reached.
struct Marker : Component {
  int id = 0;
};
// Has no Clone override, which the copying test relies on.
struct Other : Component {};

class HierarchyTest : public ::testing::Test {
 protected:
  // As a fixture member it is built before the test body and destroyed after it, so every Create
  // call happens while a runner exists.
  HeadlessRunner runner;
};

TEST_F(HierarchyTest, ChildrenKeepOrderAndSiblingIndices) {
  auto& p = GameObject::Create("P");
  auto& a = GameObject::Create("a", &p.transform());
  auto& b = GameObject::Create("b", &p.transform());
  auto& c = GameObject::Create("c", &p.transform());
  EXPECT_EQ(p.transform().childCount(), 3);
  EXPECT_EQ(&p.transform().GetChild(1), &b.transform());
  // The order goes from a, b, c to c, a, b; moving a to the end then gives c, b, a.
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(c.transform().GetSiblingIndex(), 0);
  EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
  a.transform().SetSiblingIndex(99);  // clamped to the last place
  EXPECT_EQ(&p.transform().GetChild(2), &a.transform());
  b.transform().SetParent(nullptr);
  EXPECT_EQ(p.transform().childCount(), 2);
  EXPECT_EQ(b.transform().parent(), nullptr);
}

TEST_F(HierarchyTest, SetParentKeepsWorldPoseOrLocalValues) {
  auto& p = GameObject::Create("P");
  p.transform().localPosition = {10, 0, 0};
  p.transform().localScale = {2, 2, 2};
  p.transform().SetLocalEulerAngles({0, 90, 0});
  auto& c = GameObject::Create("C");
  c.transform().localPosition = {1, 2, 3};
  // Passing true rewrites the local values to hold the world pose: to stay at world scale 1 under
  // a parent scaled by 2, the local scale must become 0.5.
  c.transform().SetParent(&p.transform(), true);
  Vec3 w = c.transform().position();
  EXPECT_NEAR(w.x, 1, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  EXPECT_NEAR(w.z, 3, 1e-4);
  EXPECT_NEAR(c.transform().lossyScale().x, 1, 1e-4);

  auto& d = GameObject::Create("D");
  d.transform().localPosition = {1, 0, 0};
  // Passing false keeps the local values, so the world pose changes: (1,0,0) doubles to (2,0,0),
  // turns to (0,0,-2) and shifts to (10,0,-2).
  d.transform().SetParent(&p.transform(), false);
  // Local (1,0,0) under a parent turned 90 degrees about y and scaled 2: forward of x is -z.
  Vec3 dw = d.transform().position();
  EXPECT_NEAR(dw.x, 10, 1e-4);
  EXPECT_NEAR(dw.z, -2, 1e-4);
}

TEST_F(HierarchyTest, ParentingUnderOwnDescendantIsRefused) {
  auto& p = GameObject::Create("P");
  auto& c = GameObject::Create("C", &p.transform());
  LogCapture cap;
  // Accepting this would make P its own ancestor, and a walk up the parents would never end. The
  // refusal leaves the old parent, here none, and logs a message.
  p.transform().SetParent(&c.transform());
  EXPECT_EQ(p.transform().parent(), nullptr);
  EXPECT_TRUE(cap.Contains("own descendant"));
}

TEST_F(HierarchyTest, ActiveInHierarchyFollowsParents) {
  auto& p = GameObject::Create("P");
  auto& c = GameObject::Create("C", &p.transform());
  p.SetActive(false);
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy());
  // Only the parent's flag was off, so detaching is enough to make C active again without touching
  // its own flag.
  c.transform().SetParent(nullptr);
  EXPECT_TRUE(c.activeInHierarchy());
}

TEST_F(HierarchyTest, FindSkipsInactiveAndFollowsPaths) {
  auto& ui = GameObject::Create("UI");
  auto& panel = GameObject::Create("Panel", &ui.transform());
  auto& button = GameObject::Create("Button", &panel.transform());
  auto& hidden = GameObject::Create("Hidden", &ui.transform());
  hidden.SetActive(false);
  EXPECT_EQ(GameObject::Find("Button"), &button);
  EXPECT_EQ(GameObject::Find("UI/Panel/Button"), &button);
  // A path may start partway down the tree; its first name need not be a root.
  EXPECT_EQ(GameObject::Find("Panel/Button"), &button);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  // A path that fails at its last name gives null, not the deepest object that matched.
  EXPECT_EQ(GameObject::Find("UI/Nope"), nullptr);
  // Transform::Find sees inactive children.
  EXPECT_EQ(ui.transform().Find("Hidden"), &hidden.transform());
  EXPECT_EQ(ui.transform().Find("Panel/Button"), &button.transform());
}

TEST_F(HierarchyTest, TagsAndTypeLookups) {
  auto& a = GameObject::Create("A");
  a.tag = "SessionChecker";
  auto& b = GameObject::Create("B");
  b.tag = "SessionChecker";
  // Leaves A as the only active match, so the tag lookups below have one possible answer.
  b.SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("SessionChecker"), &a);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("SessionChecker").size(), 1u);
  EXPECT_EQ(GameObject::FindWithTag("Nope"), nullptr);

  b.AddComponent<Marker>().id = 2;
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  // Asserts rather than expects, because the next line dereferences the result.
  ASSERT_NE(FindObjectOfType<Marker>(true), nullptr);
  EXPECT_EQ(FindObjectOfType<Marker>(true)->id, 2);
}

TEST_F(HierarchyTest, GetComponentsInChildrenIncludeInactiveTable) {
  auto& root = GameObject::Create("R");
  root.AddComponent<Marker>().id = 1;
  auto& on = GameObject::Create("On", &root.transform());
  on.AddComponent<Marker>().id = 2;
  auto& off = GameObject::Create("Off", &root.transform());
  off.AddComponent<Marker>().id = 3;
  auto& deep = GameObject::Create("Deep", &off.transform());
  deep.AddComponent<Marker>().id = 4;
  // Deep keeps its own flag but becomes inactive through Off, so both 3 and 4 drop out of the
  // default search.
  off.SetActive(false);

  struct Case {
    bool includeInactive;
    std::vector<int> ids;
  } cases[] = {{false, {1, 2}}, {true, {1, 2, 3, 4}}};
  for (auto& c : cases) {
    std::vector<int> ids;
    // The root's own component is included, and the expected order puts parents before their
    // children.
    for (auto* m : root.GetComponentsInChildren<Marker>(c.includeInactive)) ids.push_back(m->id);
    EXPECT_EQ(ids, c.ids) << "includeInactive=" << c.includeInactive;
  }
  // The search starts at Off itself, which is inactive, so even its own Marker is skipped.
  EXPECT_EQ(off.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(off.GetComponentInChildren<Marker>(true)->id, 3);
  // The upward search also starts at the object itself, giving 4 rather than Off's 3, and finds it
  // although Deep is inactive in the hierarchy.
  EXPECT_EQ(deep.GetComponentInParent<Marker>()->id, 4);
  EXPECT_EQ(root.GetComponent<Other>(), nullptr);
}

TEST_F(HierarchyTest, TransformDirectionsAndPoints) {
  auto& g = GameObject::Create("G");
  g.transform().SetEulerAngles({0, 90, 0});
  Vec3 f = g.transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-5);  // left-handed: turning right about y points +z at +x
  EXPECT_NEAR(f.z, 0, 1e-5);
  Vec3 e = g.transform().eulerAngles();
  EXPECT_NEAR(e.y, 90, 1e-3);
  g.transform().localPosition = {1, 2, 3};
  Vec3 p = g.transform().InverseTransformPoint(g.transform().TransformPoint({4, 5, 6}));
  EXPECT_NEAR(p.x, 4, 1e-4);
  EXPECT_NEAR(p.y, 5, 1e-4);
  EXPECT_NEAR(p.z, 6, 1e-4);
  // The target lies 7 units along +z from the object's position (1,2,3), so this undoes the 90
  // degree turn.
  g.transform().LookAt({1, 2, 10});
  EXPECT_NEAR(g.transform().forward().z, 1, 1e-5);
}

TEST_F(HierarchyTest, EulerRoundTripTable) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {300, 200, 100}};
  for (const Vec3& c : cases) {
    Quat q = QuatFromEuler(c);
    Quat back = QuatFromEuler(EulerFromQuat(q));
    // Compares rotations, not angles: different Euler triples can describe the same rotation, so
    // {300, 200, 100} may come back as other numbers.
    EXPECT_LT(QuatAngle(q, back), 1e-2f) << c.x << "," << c.y << "," << c.z;
  }
}

TEST_F(HierarchyTest, CopyingALiveLeafObject) {
  struct Tint : Component {
    int colour = 0;
    // Copies only the component's own data into a new instance and hands over ownership; a field
    // left out here would keep its default in the copy.
    std::unique_ptr<Component> Clone() const override {
      auto c = std::make_unique<Tint>();
      c->colour = colour;
      return c;
    }
  };
  auto& src = GameObject::Create("Leaf");
  src.tag = "Hand";
  src.layer = 5;
  src.transform().localPosition = {1, 2, 3};
  src.AddComponent<Tint>().colour = 7;
  src.AddComponent<Other>();  // not copyable
  auto& parent = GameObject::Create("Parent");
  // Must exist before Instantiate, which logs the message checked below.
  LogCapture cap;
  GameObject& copy = Instantiate(src, &parent.transform());
  EXPECT_EQ(copy.name, "Leaf");
  EXPECT_EQ(copy.tag, "Hand");
  EXPECT_EQ(copy.layer, 5);
  EXPECT_EQ(copy.transform().parent(), &parent.transform());
  EXPECT_EQ(copy.transform().localPosition, Vec3(1, 2, 3));
  ASSERT_NE(copy.GetComponent<Tint>(), nullptr);
  EXPECT_EQ(copy.GetComponent<Tint>()->colour, 7);
  EXPECT_NE(copy.GetComponent<Tint>(), src.GetComponent<Tint>());
  // A component that can't be cloned is left out, while the rest of the copy still goes ahead.
  EXPECT_EQ(copy.GetComponent<Other>(), nullptr);
  EXPECT_TRUE(cap.Contains("can't be copied"));
  // No frame runs in between, so the copy's components have already awoken when Instantiate
  // returns.
  EXPECT_TRUE(copy.GetComponent<Tint>()->hasAwoken());
}

}  // namespace

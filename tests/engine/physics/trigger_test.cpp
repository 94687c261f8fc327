#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

using Events = std::vector<std::string>;

// Writes "<own object> enter <other object>" (or exit) into a shared log.
class Recorder : public Component {
 public:
  explicit Recorder(std::shared_ptr<Events> log) : log_(std::move(log)) {}
  std::function<void(Collider&)> onEnter;

 protected:
  void OnTriggerEnter(Collider& other) override {
    log_->push_back(name() + " enter " + other.name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override {
    log_->push_back(name() + " exit " + other.name());
  }

 private:
  std::shared_ptr<Events> log_;
};

class TriggerTest : public PhysicsFixture {
 public:
  void SetUp() override {
    zone = &AddBox("zone", Vec3(0), Vec3(2.0f));
    zone->isTrigger = true;
    zone->gameObject().AddComponent<Recorder>(log);
    ball = &AddSphere("ball", Vec3(10, 0, 0), 0.5f);
    ball->gameObject().AddComponent<Recorder>(log);
  }
  // Steps one frame and returns what was reported during it.
  Events Step() {
    log->clear();
    runner.Step();
    return *log;
  }
  void PutBallIn() { ball->transform().localPosition = Vec3(0.5f, 0, 0); }
  void PutBallOut() { ball->transform().localPosition = Vec3(10, 0, 0); }

  std::shared_ptr<Events> log = std::make_shared<Events>();
  BoxCollider* zone = nullptr;
  SphereCollider* ball = nullptr;
};

const Events kEnter = {"zone enter ball", "ball enter zone"};
const Events kExit = {"zone exit ball", "ball exit zone"};
const Events kNothing = {};

// Each case is a script of frames: what to do before the frame and what it must report.
struct Frame {
  std::function<void(TriggerTest&)> before;
  Events expected;
};
struct TriggerCase {
  const char* name;
  std::vector<Frame> frames;
};

void PrintTo(const TriggerCase& c, std::ostream* os) {
  *os << c.name;
}

class TriggerScriptTest : public TriggerTest, public ::testing::WithParamInterface<TriggerCase> {};

const TriggerCase kCases[] = {
    {"EnterOnceThenStayQuiet",
     {{[](TriggerTest& t) { t.PutBallIn(); }, kEnter}, {nullptr, kNothing}, {nullptr, kNothing}}},
    {"ExitOnce",
     {{[](TriggerTest& t) { t.PutBallIn(); }, kEnter},
      {[](TriggerTest& t) { t.PutBallOut(); }, kExit},
      {nullptr, kNothing}}},
    {"InAndOutWithinOneFrameReportsNothing",
     {{[](TriggerTest& t) {
         t.PutBallIn();
         t.PutBallOut();
       },
       kNothing}}},
    {"OutAndBackWithinOneFrameReportsNothing",
     {{[](TriggerTest& t) { t.PutBallIn(); }, kEnter},
      {[](TriggerTest& t) {
         t.PutBallOut();
         t.PutBallIn();
       },
       kNothing}}},
    // Only the collider is off: its object is awake and hears the exit too.
    {"DisablingTheColliderExits",
     {{[](TriggerTest& t) { t.PutBallIn(); }, kEnter},
      {[](TriggerTest& t) { t.ball->SetEnabled(false); }, kExit},
      {nullptr, kNothing},
      {[](TriggerTest& t) { t.ball->SetEnabled(true); }, kEnter}}},
    {"DisablingTheTriggerExits",
     {{[](TriggerTest& t) { t.PutBallIn(); }, kEnter},
      {[](TriggerTest& t) { t.zone->SetEnabled(false); }, kExit}}},
    // A deactivated object's components are asleep; the other side still hears the exit.
    {"DeactivatingExitsAndReactivatingEntersAgain",
     {{[](TriggerTest& t) { t.PutBallIn(); }, kEnter},
      {[](TriggerTest& t) { t.ball->gameObject().SetActive(false); }, {"zone exit ball"}},
      {nullptr, kNothing},
      {[](TriggerTest& t) { t.ball->gameObject().SetActive(true); }, kEnter}}},
    {"DestroyingDropsTheOverlapWithoutExit",
     {{[](TriggerTest& t) { t.PutBallIn(); }, kEnter},
      {[](TriggerTest& t) { Destroy(t.ball->gameObject()); }, kNothing},
      {nullptr, kNothing}}},
    {"DestroyingTheTriggerDropsTheOverlapWithoutExit",
     {{[](TriggerTest& t) { t.PutBallIn(); }, kEnter},
      {[](TriggerTest& t) { Destroy(t.zone->gameObject()); }, kNothing},
      {nullptr, kNothing}}},
    {"TurningOffIsTriggerExits",
     {{[](TriggerTest& t) { t.PutBallIn(); }, kEnter},
      {[](TriggerTest& t) { t.zone->isTrigger = false; }, kExit}}},
};

TEST_P(TriggerScriptTest, Script) {
  const TriggerCase& c = GetParam();
  for (size_t i = 0; i < c.frames.size(); ++i) {
    if (c.frames[i].before) c.frames[i].before(*this);
    EXPECT_EQ(Step(), c.frames[i].expected) << c.name << ", frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerScriptTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Components receive trigger calls even while disabled, so a handler can switch itself on.
TEST_F(TriggerTest, DisabledComponentsStillHear) {
  zone->GetComponent<Recorder>()->SetEnabled(false);
  PutBallIn();
  EXPECT_EQ(Step(), kEnter);
}

// Overlaps are judged after LateUpdate, so motion done there counts in the same frame.
TEST_F(TriggerTest, MotionInLateUpdateCountsThatFrame) {
  class MoveLate : public Component {
   public:
    Transform* target = nullptr;

   protected:
    void LateUpdate() override {
      if (Time::frameCount == 3) target->localPosition = Vec3(0.5f, 0, 0);
    }
  };
  GameObject::Create("mover").AddComponent<MoveLate>().target = &ball->transform();
  EXPECT_EQ(Step(), kNothing);
  EXPECT_EQ(Step(), kNothing);
  EXPECT_EQ(Step(), kEnter);
}

TEST_F(TriggerTest, OnlyPairsWithATriggerAndOnlyAcrossObjects) {
  // Two solids overlapping: nothing. A second collider on the zone's own object: no pair.
  AddBox("crate", Vec3(10, 0, 0)).gameObject().AddComponent<Recorder>(log);
  SphereCollider& own = zone->gameObject().AddComponent<SphereCollider>(1.0f);
  EXPECT_EQ(Step(), kNothing);
  own.SetEnabled(false);
  // Two triggers overlapping report once, not once from each side.
  BoxCollider& other = AddBox("other", Vec3(1, 0, 0));
  other.isTrigger = true;
  other.gameObject().AddComponent<Recorder>(log);
  const Events expected = {"zone enter other", "other enter zone"};
  EXPECT_EQ(Step(), expected);
  PhysicsWorld* world = runner.engine().GetService<PhysicsWorld>();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->overlapCount(), 1u);
  EXPECT_TRUE(world->IsOverlapping(*zone, other));
}

// The exact shapes decide, not their boxes: each case has its bounding boxes overlapping.
TEST_F(TriggerTest, ShapesOverlapExactly) {
  struct Case {
    const char* name;
    Vec3 ballPosition;
    float radius;
    Vec3 zoneEuler;
    bool overlaps;
  };
  // The zone is a 2-unit cube at the origin.
  const Case cases[] = {
      {"sphere off the corner", {1.4f, 1.4f, 0}, 0.5f, {0, 0, 0}, false},
      {"sphere touching the corner", {1.3f, 1.3f, 0}, 0.5f, {0, 0, 0}, true},
      {"sphere past the face", {1.6f, 0, 0}, 0.2f, {0, 0, 0}, false},
      {"same sphere at the turned cube's corner", {1.6f, 0, 0}, 0.2f, {0, 45, 0}, true},
  };
  for (const Case& c : cases) {
    ball->radius = c.radius;
    ball->transform().localPosition = c.ballPosition;
    zone->transform().SetLocalEulerAngles(c.zoneEuler);
    EXPECT_EQ(!Step().empty(), c.overlaps) << c.name;
    PutBallOut();
    Step();
  }
}

TEST_F(TriggerTest, TurnedBoxesUseTheirTrueShape) {
  // A cube turned 45 degrees about Z is a diamond; a box near the bounding box's corner misses it.
  zone->transform().SetLocalEulerAngles(Vec3(0, 0, 45));
  BoxCollider& crate = AddBox("crate", Vec3(1.3f, 1.3f, 0), Vec3(0.5f));
  crate.gameObject().AddComponent<Recorder>(log);
  EXPECT_EQ(Step(), kNothing);
  crate.transform().localPosition = Vec3(1.3f, 0, 0);
  const Events expected = {"zone enter crate", "crate enter zone"};
  EXPECT_EQ(Step(), expected);
}

TEST_F(TriggerTest, MeshCollidersOverlapByTheirBounds) {
  auto mesh = std::make_shared<Mesh>("plate");
  mesh->SetVertices({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  GameObject& plate = GameObject::Create("plate");
  plate.transform().localPosition = Vec3(0, 5, 0);
  plate.AddComponent<MeshCollider>(mesh);
  plate.AddComponent<Recorder>(log);
  EXPECT_EQ(Step(), kNothing);
  plate.transform().localPosition = Vec3(0, 0.9f, 0);
  const Events expected = {"zone enter plate", "plate enter zone"};
  EXPECT_EQ(Step(), expected);
}

// Handlers may deactivate or destroy the other side mid-delivery; what is gone is not called.
TEST_F(TriggerTest, HandlerThatRemovesTheOtherSide) {
  zone->GetComponent<Recorder>()->onEnter = [](Collider& other) {
    other.gameObject().SetActive(false);
  };
  PutBallIn();
  EXPECT_EQ(Step(), Events{"zone enter ball"});
  EXPECT_EQ(Step(), Events{"zone exit ball"});

  ball->gameObject().SetActive(true);
  zone->GetComponent<Recorder>()->onEnter = [](Collider& other) {
    DestroyImmediate(other.gameObject());
  };
  EXPECT_EQ(Step(), Events{"zone enter ball"});
  EXPECT_EQ(Step(), kNothing);
}

// A scene load destroys every object at once; the world forgets them without calls or crashes.
TEST_F(TriggerTest, SceneLoadDropsEverything) {
  SceneManager::RegisterScene(41, "empty", [] {});
  PutBallIn();
  EXPECT_EQ(Step(), kEnter);
  runner.engine().LoadSceneNow(41);
  EXPECT_EQ(Step(), kNothing);
  EXPECT_EQ(runner.engine().GetService<PhysicsWorld>()->overlapCount(), 0u);
  EXPECT_FALSE(Physics::Raycast(Ray{Vec3(-5, 0, 0), Vec3(1, 0, 0)}));
  SceneManager::ClearRegistry();
}

}  // namespace
}  // namespace engine::testing

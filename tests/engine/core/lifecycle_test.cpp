/*
 * Pins down the order in which the engine calls component hooks, from waking to destruction, and
 * where frame hooks, coroutines and delayed calls fall within a frame. Most tests attach a
 * Recorder that appends to the fixture's log, then compare the log with an exact sequence after
 * each step. Waking happens inside the call that creates or activates an object, Start waits for a
 * step, and Destroy takes effect at the end of a frame.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "recorder.h"

using ::testing::ElementsAre;
using namespace engine;
using engine::testing::Recorder;

namespace {

// The dot is part of the suffix, so only a whole hook name matches: "Update" picks "A.Update" but
// not "A.LateUpdate".
std::vector<std::string> Filter(const std::vector<std::string>& log, const std::string& hook) {
  std::vector<std::string> out;
  for (auto& l : log)
    if (l.ends_with("." + hook)) out.push_back(l);
  return out;
}

// Gives the position of the first matching entry, or -1 when there is none.
int IndexOf(const std::vector<std::string>& log, const std::string& entry) {
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i] == entry) return int(i);
  return -1;
}

// A component that, in Awake, reads a sibling component's field set by the builder.
struct Config : Component {
  int value = 0;
};
struct ReadsConfigInAwake : Component {
  // Starts at a value no builder sets, so an Awake that never ran can be told from one that read
  // 0.
  int seen = -1;
  void Awake() override { seen = GetComponent<Config>()->value; }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Registered scenes are static and outlast a test, while their builders may capture this fixture
  // by reference. Clearing them keeps a later test from calling into a dead fixture.
  void TearDown() override { SceneManager::ClearRegistry(); }
  std::vector<std::string> log;  // declared first: outlives the engine's final OnDestroy calls
  HeadlessRunner runner;
};

// Each object gets Awake and OnEnable as a pair before the next object wakes, with a parent ahead
// of its child. Start runs for all of them before the first Update.
TEST_F(LifecycleTest, SceneLoadWakesEverythingBeforeAnyStart) {
  SceneManager::RegisterScene(0, "s", [&] {
    auto& a = GameObject::Create("A");
    a.AddComponent<Recorder>(&log);
    auto& b = GameObject::Create("B", &a.transform());
    b.AddComponent<Recorder>(&log);
    auto& c = GameObject::Create("C");
    c.AddComponent<Recorder>(&log);
    // Nothing may wake while the scene is still being built.
    EXPECT_TRUE(log.empty());
  });
  runner.engine().LoadSceneNow(0);
  EXPECT_THAT(log, ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake",
                               "C.OnEnable"));
  runner.Step();
  EXPECT_THAT(Filter(log, "Start"), ElementsAre("A.Start", "B.Start", "C.Start"));
  EXPECT_LT(IndexOf(log, "C.Start"), IndexOf(log, "A.Update"));
  EXPECT_LT(IndexOf(log, "A.Update"), IndexOf(log, "A.LateUpdate"));
}

TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeAwake) {
  Template t{"T", [](GameObject& root) {
               // The reader is added before the component it reads. If AddComponent woke it at
               // once, GetComponent would find no Config; waking waits until the whole builder has
               // returned.
               root.AddComponent<ReadsConfigInAwake>();
               root.AddComponent<Config>().value = 42;
             }};
  GameObject& go = Instantiate(t);
  EXPECT_EQ(go.GetComponent<ReadsConfigInAwake>()->seen, 42);
}

TEST_F(LifecycleTest, InstantiateWakesInsideTheCallAndStartsBeforeFirstUpdate) {
  // Puts the engine past its first frame, so the test covers instantiation between ordinary
  // frames.
  runner.Step();
  Template t{"T", [&](GameObject& root) { root.AddComponent<Recorder>(&log); }};
  Instantiate(t);
  EXPECT_THAT(log, ElementsAre("T.Awake", "T.OnEnable"));
  runner.Step();
  EXPECT_THAT(log, ElementsAre("T.Awake", "T.OnEnable", "T.Start", "T.Update", "T.LateUpdate"));
}

// An object made in the middle of a frame wakes immediately but gets neither Start nor Update
// until the following step.
TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    std::vector<std::string>* log;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      GameObject::Create("Late").AddComponent<Recorder>(log);
    }
  };
  // The pointer is filled in after AddComponent returns, which is early enough because Spawner
  // first reads it in Update.
  GameObject::Create("S").AddComponent<Spawner>().log = &log;
  runner.Step();
  EXPECT_THAT(log, ElementsAre("Late.Awake", "Late.OnEnable"));
  runner.Step();
  EXPECT_THAT(log, ElementsAre("Late.Awake", "Late.OnEnable", "Late.Start", "Late.Update",
                               "Late.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
  auto& parent = GameObject::Create("P");
  // The child is active itself, but an inactive parent is enough to keep it from waking.
  parent.SetActive(false);
  auto& child = GameObject::Create("C", &parent.transform());
  child.AddComponent<Recorder>(&log);
  runner.Step();
  EXPECT_TRUE(log.empty());
  parent.SetActive(true);
  EXPECT_THAT(log, ElementsAre("C.Awake", "C.OnEnable"));
  // Toggling again repeats OnDisable and OnEnable but not Awake, and the later step still gives
  // exactly one Start.
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_THAT(log, ElementsAre("C.Awake", "C.OnEnable", "C.OnDisable", "C.OnEnable"));
  runner.Step();
  EXPECT_EQ(Filter(log, "Start").size(), 1u);
}

TEST_F(LifecycleTest, DisabledComponentWakesButDoesNotStartOrUpdate) {
  auto& go = GameObject::Create("G");
  runner.Step();
  // Disabling inside the builder happens before the object wakes, so OnEnable is skipped while
  // Awake still runs.
  Template t{"D", [&](GameObject& root) { root.AddComponent<Recorder>(&log).SetEnabled(false); }};
  GameObject& d = Instantiate(t);
  runner.Step(2);
  EXPECT_THAT(log, ElementsAre("D.Awake"));
  d.GetComponent<Recorder>()->SetEnabled(true);
  runner.Step();
  EXPECT_THAT(log, ElementsAre("D.Awake", "D.OnEnable", "D.Start", "D.Update", "D.LateUpdate"));
  (void)go;
}

// The object remains a full member of the frame in which it is destroyed, so both updates still
// run. At the end the whole hierarchy is disabled before any OnDestroy, parent first in both
// passes.
TEST_F(LifecycleTest, DestroyCallsOnDisableThenOnDestroyAtEndOfFrame) {
  auto& go = GameObject::Create("G");
  go.AddComponent<Recorder>(&log);
  GameObject::Create("K", &go.transform()).AddComponent<Recorder>(&log);
  runner.Step();
  log.clear();
  Destroy(go);
  EXPECT_TRUE(log.empty());
  runner.Step();
  EXPECT_THAT(log, ElementsAre("G.Update", "K.Update", "G.LateUpdate", "K.LateUpdate",
                               "G.OnDisable", "K.OnDisable", "G.OnDestroy", "K.OnDestroy"));
}

// OnDestroy pairs with Awake: a component that never woke has nothing to undo, so its log stays
// empty.
TEST_F(LifecycleTest, NeverAwokenComponentGetsNoOnDestroy) {
  auto& go = GameObject::Create("G");
  go.SetActive(false);
  go.AddComponent<Recorder>(&log);
  DestroyImmediate(go);
  EXPECT_TRUE(log.empty());
}

// The frame order, recorded from every stage the core owns.
TEST_F(LifecycleTest, FrameOrder) {
  // Start launches both a coroutine and a delayed call, so one component covers the Update,
  // routine, Invoke and LateUpdate stages. The coroutine destroys its own object at the end of the
  // second frame.
  struct Probe : Component {
    std::vector<std::string>* log;
    void Start() override {
      log->push_back("Start");
      StartCoroutine(Body());
      Invoke("call", 0.01f, [this] { log->push_back("Invoke"); });
    }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    void OnDestroy() override { log->push_back("OnDestroy"); }
    Routine Body() {
      co_await NextFrame{};
      log->push_back("Routine");
      co_await WaitForEndOfFrame{};
      log->push_back("EndOfFrame");
      Destroy(gameObject());
    }
  };
  // The returned tokens are kept in locals because a hook lasts only as long as its token;
  // resetting hookRender below removes the Render entry.
  auto hookInput = runner.engine().AddFrameHook(FrameStage::Input, [&] { log.push_back("Input"); });
  auto hookPre = runner.engine().AddFrameHook(FrameStage::PreUpdate, [&] { log.push_back("PreUpdate"); });
  auto hookPhys = runner.engine().AddFrameHook(FrameStage::Physics, [&] { log.push_back("Physics"); });
  auto hookRender = runner.engine().AddFrameHook(FrameStage::Render, [&] { log.push_back("Render"); });
  GameObject::Create("P").AddComponent<Probe>().log = &log;
  runner.Step();
  // Neither the routine nor the delayed call shows up here, although both were set up in this
  // frame's Start.
  EXPECT_THAT(log, ElementsAre("Input", "Start", "PreUpdate", "Update", "LateUpdate", "Physics",
                               "Render"));
  log.clear();
  runner.Step();
  EXPECT_THAT(log, ElementsAre("Input", "PreUpdate", "Update", "Routine", "Invoke", "LateUpdate",
                               "Physics", "Render", "EndOfFrame", "OnDestroy"));
  log.clear();
  hookRender.Reset();
  runner.Step();
  // The probe went at the end of the previous frame, so only the remaining hooks are left.
  EXPECT_THAT(log, ElementsAre("Input", "PreUpdate", "Physics"));
}

}  // namespace

namespace {
TEST(LifecycleDestroyTest, ObjectDestroyedInAwakeNeverStarts) {
  // A local struct cannot use the test's ordinary locals, hence the static. It is set to false
  // separately because its initial value would not be restored if the test ran again in the same
  // process.
  static bool started;
  started = false;
  struct SelfRemoving : engine::Component {
    void Awake() override { engine::Destroy(gameObject()); }
    void Start() override { started = true; }
  };
  engine::HeadlessRunner runner;
  engine::Ref<SelfRemoving> ref(engine::GameObject::Create("Dup").AddComponent<SelfRemoving>());
  runner.Step();
  EXPECT_FALSE(started);
  EXPECT_FALSE(ref);
}
}  // namespace

/*
 * Registers small scenes and checks how loading replaces one with another, both at once and
 * asynchronously. LoadScene only makes a request, which is carried out at the end of the next
 * stepped frame, while LoadSceneNow switches inside the call. Objects marked with
 * DontDestroyOnLoad survive the switch, and everything else is destroyed with its hooks. Static
 * counters and weak references show which copies woke and which are still alive.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "recorder.h"

using namespace engine;
using engine::testing::Recorder;

namespace {

// Counts wakes over all copies and loads; the reference points to the copy that woke last.
struct Counter : Component {
  static inline int awakes = 0;
  static inline Ref<Counter> instance;
  void Awake() override {
    ++awakes;
    instance = this;
  }
};

// Keeps the first copy alive across loads; later copies destroy themselves.
struct Keeper : Component {
  static inline Ref<Keeper> instance;
  void Awake() override {
    if (instance && instance.get() != this) {
      // Destroy is deferred, so this duplicate still exists until the end of a frame. Returning
      // here keeps it from replacing the surviving instance.
      Destroy(gameObject());
      return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Statics carry over between tests, so the count must restart here.
    Counter::awakes = 0;
    SceneManager::RegisterScene(0, "Loading", [] { GameObject::Create("LoadingRoot"); });
    SceneManager::RegisterScene(1, "Game", [] {
      auto& root = GameObject::Create("GameRoot");
      root.AddComponent<Counter>();
      GameObject::Create("Keeper").AddComponent<Keeper>();
      auto& sub = GameObject::Create("Sub", &root.transform());
      sub.AddComponent<Counter>();
    });
  }
  void TearDown() override { SceneManager::ClearRegistry(); }
  std::vector<std::string> log;  // outlives the engine
  HeadlessRunner runner;
};

TEST_F(SceneTest, LoadSceneSwitchesAtEndOfFrameAndKeepsOnlyMarkedObjects) {
  runner.engine().LoadSceneNow(0);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  SceneManager::LoadScene(1);
  EXPECT_NE(GameObject::Find("LoadingRoot"), nullptr);  // still there during this frame
  runner.Step();
  EXPECT_EQ(GameObject::Find("LoadingRoot"), nullptr);
  EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
  Ref<Keeper> firstKeeper = Keeper::instance;
  Ref<Counter> firstCounter = Counter::instance;

  // Reloading the same scene: a fresh scene, the kept object survives, its new copy is gone.
  SceneManager::LoadScene(1);
  // The first step performs the reload and wakes the duplicate Keeper, and the second gives that
  // copy time to go.
  runner.Step(2);
  EXPECT_FALSE(firstCounter);
  EXPECT_TRUE(firstKeeper);
  EXPECT_EQ(Keeper::instance.get(), firstKeeper.get());
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 3u);  // GameRoot, Sub, Keeper
  // Two loads of the game scene with two Counters each.
  EXPECT_EQ(Counter::awakes, 4);
}

TEST_F(SceneTest, ManyReloadsDoNotGrowTheScene) {
  runner.engine().LoadSceneNow(1);
  for (int i = 0; i < 50; ++i) {
    SceneManager::LoadScene(1);
    runner.Step();
  }
  runner.Step();  // the last duplicate keeper destroys itself at the end of this frame
  // The two roots are GameRoot and the one Keeper; Sub is a child and does not count.
  EXPECT_EQ(GetRootObjects().size(), 2u);
}

TEST_F(SceneTest, AsyncLoadClimbsToPointNineAndWaitsForActivation) {
  runner.engine().LoadSceneNow(0);
  SceneManager::asyncLoadFrames = 3;
  auto op = SceneManager::LoadSceneAsync(1);
  op->allowSceneActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    runner.Step();
    progress.push_back(op->progress);
  }
  // Three loading frames share the climb to 0.9, so each adds 0.3. Progress then holds there until
  // activation is allowed, and the old scene stays active meanwhile.
  EXPECT_NEAR(progress[0], 0.3f, 1e-5);
  EXPECT_NEAR(progress[2], 0.9f, 1e-5);
  EXPECT_NEAR(progress[5], 0.9f, 1e-5);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  op->allowSceneActivation = true;
  runner.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  // The setting is static, so it is put back for the tests that follow.
  SceneManager::asyncLoadFrames = 6;
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithALogLine) {
  runner.engine().LoadSceneNow(0);
  SceneManager::LoadScene(7);
  runner.Step();
  EXPECT_TRUE(runner.logs().Contains("Scene 7 is not registered"));
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  auto op = SceneManager::LoadSceneAsync(9);
  runner.Step(10);
  // The operation for an unknown scene is still a valid object, but it does not finish, so code
  // waiting on isDone would keep waiting.
  EXPECT_FALSE(op->isDone);
}

TEST_F(SceneTest, DontDestroyOnLoadRefusesChildren) {
  auto& p = GameObject::Create("P");
  auto& c = GameObject::Create("C", &p.transform());
  // The mark applies to a whole root hierarchy, so a child is refused with a log line.
  DontDestroyOnLoad(c);
  EXPECT_TRUE(runner.logs().Contains("only works for root objects"));
}

TEST_F(SceneTest, UnloadRunsDisableAndDestroyHooks) {
  SceneManager::RegisterScene(2, "Hooks", [&] { GameObject::Create("R").AddComponent<Recorder>(&log); });
  runner.engine().LoadSceneNow(2);
  runner.Step();
  log.clear();
  SceneManager::LoadScene(0);
  runner.Step();
  ASSERT_GE(log.size(), 2u);
  // The two hooks close the log because the old scene is torn down at the end of the frame, after
  // any updates.
  EXPECT_EQ(log[log.size() - 2], "R.OnDisable");
  EXPECT_EQ(log.back(), "R.OnDestroy");
}

}  // namespace

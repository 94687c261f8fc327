/*
 * Runs a small loading scene until the scene it loads has taken over, then checks what was on
 * screen at the end of each earlier frame. The scene build hands the same text and image to the
 * loader, which drives them, and to a probe, which reads them. The probe writes to a static list,
 * so the samples outlive the scene; SetUp empties the list, and the test reads it after the
 * switch.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/flow/loading_manager.h"

using namespace engine;
using namespace game;

namespace {

// Writes down what the loading screen shows at the end of every frame, before a pending scene
// switch takes it away.
struct Probe : Component {
  struct Seen {
    std::string text;
    float fill;
    float time;
  };
  static inline std::vector<Seen> seen;
  Ref<Text> text;
  Ref<UIImage> fill;
  void LateUpdate() override { seen.push_back({text->text, fill->fillAmount, Time::time}); }
};

class LoadingManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::seen.clear();
    SceneManager::RegisterScene(0, "Loading", [] {
      Canvas& canvas = ui::MakeCanvas("Canvas", nullptr);
      RectTransform& bar = ui::MakeRect("Bar", canvas.gameObject().transform(), {0.5f, 0.5f}, {0, 0}, {600, 40});
      UIImage& fill = ui::AddImage(bar, nullptr, Color::white());
      fill.fillAmount = 0.0f;
      RectTransform& label = ui::MakeRect("Label", canvas.gameObject().transform(), {0.5f, 0.5f}, {0, 80}, {600, 60});
      Text& text = ui::AddText(label, "Loading progress: 0%", 36, Color::black());
      auto& loader = GameObject::Create("Loading").AddComponent<LoadingManager>();
      // Must match the name that scene 1 is registered under below.
      loader.sceneName = "Game";
      loader.loadingText = text;
      loader.slider = fill;
      auto& probe = GameObject::Create("Probe").AddComponent<Probe>();
      probe.text = text;
      probe.fill = fill;
    });
    SceneManager::RegisterScene(1, "Game", [] { GameObject::Create("GameRoot"); });
    runner.engine().LoadSceneNow(0);
  }
  void TearDown() override { SceneManager::ClearRegistry(); }
  HeadlessRunner runner{0.05f};
};

TEST_F(LoadingManagerTest, ShowsProgressThenAFullBarBeforeTheGameSceneReplacesIt) {
  // At 0.05 s a frame, 400 frames give the load 20 s before the test fails instead of running on.
  ASSERT_TRUE(runner.StepUntil([] { return GameObject::Find("GameRoot") != nullptr; }, 400));
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(GameObject::Find("Loading"), nullptr);

  // Calling back() on an empty vector is undefined, so the test stops here if nothing was
  // recorded.
  ASSERT_FALSE(Probe::seen.empty());
  // Nothing moves during the pause before loading.
  for (const Probe::Seen& s : Probe::seen)
    if (s.time < 3.7f - 1e-3f) {
      // Samples within a millisecond of 3.7 s are left out, since times summed from 0.05 s frames
      // need not land exactly on the edge.
      EXPECT_EQ(s.text, "Loading progress: 0%") << s.time;
      EXPECT_EQ(s.fill, 0.0f);
    }
  // The last frame of the loading scene shows it full; the ones before it climb.
  const Probe::Seen& last = Probe::seen.back();
  EXPECT_EQ(last.text, "Loading progress: 100%");
  EXPECT_EQ(last.fill, 1.0f);
  int climbing = 0;
  float previous = 0.0f;
  for (std::size_t i = 0; i + 1 < Probe::seen.size(); ++i) {
    const Probe::Seen& s = Probe::seen[i];
    EXPECT_GE(s.fill, previous);
    previous = s.fill;
    if (s.fill > 0.0f && s.fill < 0.9f) {
      ++climbing;
      // The label rounds to the nearest percent: a fill of 0.456 reads 46%.
      EXPECT_EQ(s.text, "Loading progress: " + std::to_string(int(std::lround(s.fill * 100.0f))) + "%");
    }
  }
  // Without this, a bar that jumped straight from empty to full would pass, as the text check in
  // the loop would never run.
  EXPECT_GT(climbing, 0);
}

}  // namespace

/*
 * Exercises small scene components one at a time: a badge and a flash that go after a set time, a
 * canvas that borrows a camera, a delayed event, material and child switching, and a scroll view
 * held at its end. The tests build objects by hand, call a component's method or let its start
 * run, and check the state around the expected moment. Each test gets a new runner, and the two
 * that loop over timings destroy their object at the end of every round, so that no timer carries
 * over.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "game/flow/auto_delete.h"
#include "game/flow/awake_event.h"
#include "game/flow/destroy_flash.h"
#include "game/flow/feedback_ui.h"
#include "game/flow/material_manager.h"
#include "game/flow/scrolling_script.h"
#include "game/flow/take_camera.h"

using namespace engine;
using namespace game;

namespace {

// Frames of 1/20 s; timed rules are checked on both sides of their edge.
class SceneBehavioursTest : public ::testing::Test {
 protected:
  HeadlessRunner runner{0.05f};
};

TEST_F(SceneBehavioursTest, FeedbackBadgeHidesAfterItsDurationCountedFromTheLatestShow) {
  // With a duration of 1 the badge must still show after 0.9 s and be hidden after 1.05 s. The
  // second duration proves that the field is used and not a fixed time.
  for (float duration : {1.0f, 0.3f}) {
    GameObject& badge = GameObject::Create("Badge");
    auto& feedback = badge.AddComponent<FeedbackUI>();
    feedback.duration = duration;
    // The badge starts inactive, so Show has to activate its own object and still get its
    // countdown running.
    badge.SetActive(false);
    runner.Step();

    feedback.Show();
    EXPECT_TRUE(badge.activeSelf());
    runner.RunFor(duration - 0.1f);
    EXPECT_TRUE(badge.activeSelf()) << duration;
    runner.RunFor(0.15f);
    EXPECT_FALSE(badge.activeSelf()) << duration;

    // Shown again just before it would hide: the new showing gets its full time.
    feedback.Show();
    runner.RunFor(duration - 0.1f);
    feedback.Show();
    runner.RunFor(duration - 0.1f);
    // For a duration of 1 this is 1.8 s after the earlier Show but 0.9 s after the later one. A
    // countdown left over from the earlier Show would have hidden the badge by now.
    EXPECT_TRUE(badge.activeSelf()) << duration;
    runner.RunFor(0.15f);
    EXPECT_FALSE(badge.activeSelf()) << duration;
    DestroyImmediate(badge);
  }
}

class TakeCameraTest : public SceneBehavioursTest {
 protected:
  // The camera is created before the component and is not assigned to it, so the component has to
  // find it by itself. The step lets its start run before the test calls anything.
  TakeCamera& Make(bool withCamera) {
    if (withCamera) camera = &GameObject::Create("CanvasCamera").AddComponent<Camera>();
    canvas = &ui::MakeCanvas("Canvas", nullptr);
    auto& t = GameObject::Create("TakeCamera").AddComponent<TakeCamera>();
    t.canvas = *canvas;
    runner.Step();
    return t;
  }
  // Stays null after Make(false).
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(TakeCameraTest, CanvasRendersThroughTheCanvasCameraForTwoAndAHalfSeconds) {
  TakeCamera& t = Make(true);
  EXPECT_EQ(t.Camera.get(), camera);
  t.ChangeCanvasMode();
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera.get(), camera);
  // The window is 2.5 s: at 2.4 s the camera is still in use, and at 2.55 s the canvas is back on
  // the overlay.
  runner.RunFor(2.4f);
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
  runner.RunFor(0.15f);
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);

  // A second effect within the window keeps the camera for its own full time.
  t.ChangeCanvasMode();
  runner.RunFor(1.0f);
  t.ChangeCanvasMode();
  runner.RunFor(2.0f);
  // 3 s after the first call but 2 s after the second. The return due 2.5 s after the first call
  // must not cut the second window short; that one ends within the next 0.6 s.
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
  runner.RunFor(0.6f);
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);

  // Back at once.
  t.ChangeCanvasMode();
  runner.RunFor(1.0f);
  t.ChangeBackToOverlap();
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
}

TEST_F(TakeCameraTest, WithoutTheCanvasCameraTheCanvasStaysOnTheOverlay) {
  TakeCamera& t = Make(false);
  t.ChangeCanvasMode();
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
  // The missing camera is reported in the log, and the canvas mode is left as it was.
  EXPECT_TRUE(runner.logs().Contains("no canvas camera"));
}

TEST_F(SceneBehavioursTest, AwakeEventRaisesAtOnceOrAfterItsDelay) {
  struct Case {
    float delay;
    float raisedAt;  // seconds after start; 0: in the start frame
  } cases[] = {{0.0f, 0.0f}, {-1.0f, 0.0f}, {0.5f, 0.5f}, {1.25f, 1.25f}};
  for (const Case& c : cases) {
    runner.logs().Clear();
    int raised = 0;
    float raisedTime = -1.0f;
    Template t{"Opener", [&](GameObject& root) {
      auto& e = root.AddComponent<AwakeEvent>();
      e._delay = c.delay;
      // The handler writes to locals of this round, so the object must be destroyed before the
      // round ends, as it is below.
      e._onAwake = [&] {
        ++raised;
        raisedTime = Time::time;
      };
    }};
    GameObject& g = Instantiate(t);
    runner.Step();
    // Read after the first frame, because the delay counts from the component's start and not from
    // Instantiate. An undelayed event is raised in that same frame, which makes its difference 0.
    const float started = Time::time;
    EXPECT_EQ(raised, c.delay > 0 ? 0 : 1) << c.delay;
    runner.RunFor(c.raisedAt + 0.5f);
    EXPECT_EQ(raised, 1) << c.delay;
    // An event can only be raised on a frame, so it may come up to one frame late but not early: a
    // delay of 0.5 s must land between 0.5 and 0.55 s, give or take rounding.
    EXPECT_GE(raisedTime - started, c.raisedAt - 1e-4f) << c.delay;
    EXPECT_LE(raisedTime - started, c.raisedAt + runner.frameTime() + 1e-4f) << c.delay;
    EXPECT_EQ(runner.logs().Contains("Opener Start"), c.delay > 0) << c.delay;
    EXPECT_EQ(runner.logs().Contains("Opener End"), c.delay > 0) << c.delay;
    // With or without a delay, some line carrying the object's name is logged; the Start and End
    // lines belong to the delayed case.
    EXPECT_TRUE(runner.logs().Contains("Opener ")) << c.delay;
    DestroyImmediate(g);
  }
}

TEST_F(SceneBehavioursTest, AwakeEventWithoutAHandlerOnlyLogs) {
  auto& e = GameObject::Create("Quiet").AddComponent<AwakeEvent>();
  e._delay = 0.1f;
  runner.RunFor(0.3f);
  // The end line shows that the delay ran through and that the unset handler did no harm.
  EXPECT_TRUE(runner.logs().Contains("Quiet End"));
}

TEST_F(SceneBehavioursTest, MaterialManagerShowsOneChildPerParent) {
  auto& manager = GameObject::Create("Looks").AddComponent<MaterialManager>();
  std::vector<GameObject*> parents;
  for (int p = 0; p < 2; ++p) {
    GameObject& parent = GameObject::Create("Parent" + std::to_string(p));
    // Children are indexed in the order they are created, so GetChild(i) is Look i of its parent.
    for (int i = 0; i < 3; ++i) GameObject::Create("Look" + std::to_string(i), &parent.transform());
    manager._parents.emplace_back(parent.transform());
    parents.push_back(&parent);
  }
  // Materials are ignored while there are parents.
  manager._materials = {Material::Create(shaders::kLit, "A")};
  auto& renderer = GameObject::Create("R").AddComponent<MeshRenderer>();
  manager._meshRenderers.emplace_back(renderer);

  auto shown = [&](GameObject* parent) {
    std::vector<bool> out;
    for (int i = 0; i < 3; ++i) out.push_back(parent->transform().GetChild(i).gameObject().activeSelf());
    return out;
  };
  manager.SetMaterial(2);
  for (GameObject* p : parents) EXPECT_EQ(shown(p), (std::vector<bool>{false, false, true}));
  // The renderer was given no material, so a null here proves that the one in the list was not
  // applied.
  EXPECT_EQ(renderer.sharedMaterial(), nullptr);
  manager.SetMaterial(0);
  for (GameObject* p : parents) EXPECT_EQ(shown(p), (std::vector<bool>{true, false, false}));
  // One past the last child, and below the first. A bad index must leave the current choice
  // showing and not hide every child.
  for (int bad : {3, -1}) {
    manager.SetMaterial(bad);
    for (GameObject* p : parents) EXPECT_EQ(shown(p), (std::vector<bool>{true, false, false})) << bad;
  }
  EXPECT_TRUE(runner.logs().Contains("no child 3"));
}

TEST_F(SceneBehavioursTest, MaterialManagerGivesEveryRendererTheSharedMaterial) {
  auto& manager = GameObject::Create("Looks").AddComponent<MaterialManager>();
  auto a = Material::Create(shaders::kLit, "A");
  auto b = Material::Create(shaders::kLit, "B");
  manager._materials = {a, b};
  std::vector<MeshRenderer*> renderers;
  for (int i = 0; i < 3; ++i) {
    renderers.push_back(&GameObject::Create("R" + std::to_string(i)).AddComponent<MeshRenderer>());
    manager._meshRenderers.emplace_back(*renderers.back());
  }
  // A renderer removed since the list was authored is skipped.
  DestroyImmediate(renderers[1]->gameObject());
  manager.SetMaterial(1);
  // The pointer renderers[1] dangles from here on, so only its two neighbours are checked.
  EXPECT_EQ(renderers[0]->sharedMaterial(), b);
  EXPECT_EQ(renderers[2]->sharedMaterial(), b);
  manager.SetMaterial(0);
  EXPECT_EQ(renderers[0]->sharedMaterial(), a);
  // The list has indices 0 and 1; index 2 is logged and the renderers keep the material they had.
  manager.SetMaterial(2);
  EXPECT_EQ(renderers[0]->sharedMaterial(), a);
  EXPECT_TRUE(runner.logs().Contains("no material 2"));
}

TEST_F(SceneBehavioursTest, FlashIsGoneAQuarterSecondAfterItStarts) {
  Ref<GameObject> flash = GameObject::Create("Flash");
  flash->AddComponent<DestroyFlash>();
  runner.Step();
  // The lifetime is measured from the frame in which the component started.
  const float started = Time::time;
  ASSERT_TRUE(runner.StepUntil([&] { return !flash; }, 100));
  const float lived = Time::time - started;
  // The destroy falls on a frame, so the flash may live up to 0.3 s but no less than 0.25 s, apart
  // from rounding.
  EXPECT_GE(lived, 0.25f - 1e-4f);
  EXPECT_LE(lived, 0.25f + runner.frameTime() + 1e-4f);
}

TEST_F(SceneBehavioursTest, FloatingTextGoesAtTheEndOfTheFrameItsAnimationEnds) {
  Ref<GameObject> text = GameObject::Create("Plus");
  auto& del = text->AddComponent<AutoDelete>();
  runner.Step();
  del.TextDestroy();
  del.TextDestroy();  // an animation event fired twice
  // The object must outlive the calls, since destruction waits for the frame to end; the second
  // request must change nothing.
  EXPECT_TRUE(text);
  runner.Step();
  EXPECT_FALSE(text);
}

TEST_F(SceneBehavioursTest, ScrollViewIsKeptAtTheBottom) {
  Canvas& canvas = ui::MakeCanvas("Canvas", nullptr);
  RectTransform& view = ui::MakeRect("View", canvas.gameObject().transform(), {0.5f, 0.5f}, {0, 0}, {400, 400});
  // Content of 2000 in a view of 400 leaves 1600 to scroll, so top and bottom are different
  // positions.
  RectTransform& content = ui::MakeRect("Content", view, {0.5f, 1.0f}, {0, 0}, {400, 2000});
  view.gameObject().AddComponent<ScrollingScript>();  // before its scroll view, as a build may
  auto& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.content = content;
  scroll.horizontal = false;
  runner.Step(2);
  // 0 is the bottom of the range and 1 the top.
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.0f, 1e-3f);
  scroll.SetVerticalNormalizedPosition(1.0f);  // the player scrolled up
  runner.Step();
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.0f, 1e-3f);
}

}  // namespace

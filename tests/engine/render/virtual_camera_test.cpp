/*
 * Steps a headless game loop and checks how a CameraBrain picks one virtual camera and drives the
 * real camera from it. A test changes priorities, enabled state or targets, then calls
 * runner.Step, and only then reads the result from the brain and the camera. The step that notices
 * a change starts the blend at zero progress, so frame counts are measured from the step after it.
 * The fixture is rebuilt for each test, while Time::timeScale is shared beyond it.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/virtual_camera.h"

using namespace engine;

namespace {

// A main camera with a brain and two virtual cameras at distinct poses; 60 frames per second.
class VirtualCameras : public ::testing::Test {
 protected:
  // The order matters: B is created after A, so B is the more recently activated and wins while
  // both keep the default priority.
  VirtualCameras() {
    auto& camGo = GameObject::Create("Main Camera");
    camGo.tag = "MainCamera";
    camera = &camGo.AddComponent<Camera>();
    brain = &camGo.AddComponent<CameraBrain>();
    a = &MakeVcam("A", {0, 0, -10}, 40);
    b = &MakeVcam("B", {10, 2, -10}, 60);
  }
  VirtualCamera& MakeVcam(const char* name, Vec3 pos, float fov) {
    auto& go = GameObject::Create(name);
    go.transform().SetPosition(pos);
    auto& v = go.AddComponent<VirtualCamera>();
    v.fieldOfView = fov;
    return v;
  }
  Vec3 cameraPos() const { return camera->transform().position(); }

  // As a member, the runner is constructed before the constructor body creates any game objects.
  HeadlessRunner runner{1.0f / 60.0f};
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  VirtualCamera* a = nullptr;
  VirtualCamera* b = nullptr;
};

TEST_F(VirtualCameras, HighestPriorityIsLiveAndTheFirstOneCutsIn) {
  a->priority = 11;
  b->priority = 10;
  runner.Step();
  EXPECT_EQ(brain->activeVirtualCamera(), a);
  EXPECT_FALSE(brain->isBlending()) << "nothing to blend from at start";
  EXPECT_EQ(cameraPos(), Vec3(0, 0, -10));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
}

TEST_F(VirtualCameras, ChangeBlendsWithEaseInOutOverTheDefaultTime) {
  a->priority = 11;
  // Makes A live first, so that the later switch to B has a pose to blend from.
  runner.Step();
  b->priority = 12;
  runner.Step();  // the change is seen here; the blend starts from the current pose
  EXPECT_TRUE(brain->isBlending());
  EXPECT_EQ(brain->activeVirtualCamera(), b);
  EXPECT_EQ(cameraPos(), Vec3(0, 0, -10));

  runner.Step(15);  // a quarter of the default second: ease-in is still slow
  // x runs from 0 to 10, so dividing by 10 gives the eased fraction. A linear blend would give
  // 0.25 here, and ease-in must stay below that.
  const float quarter = cameraPos().x / 10.0f;
  EXPECT_GT(quarter, 0.05f);
  EXPECT_LT(quarter, 0.25f);

  runner.Step(15);  // half way in time is half way in space for a symmetric ease
  EXPECT_NEAR(cameraPos().x, 5.0f, 0.05f);
  EXPECT_NEAR(cameraPos().y, 1.0f, 0.01f);
  // Field of view blends along with position: halfway between 40 and 60 is 50.
  EXPECT_NEAR(camera->fieldOfView, 50.0f, 0.1f);
  EXPECT_NEAR(brain->blendProgress(), 0.5f, 0.01f);

  runner.Step(30);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_EQ(cameraPos(), Vec3(10, 2, -10));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(VirtualCameras, EqualPrioritiesGoToTheMostRecentlyActivated) {
  runner.Step();  // both 10: B was enabled last
  EXPECT_EQ(brain->activeVirtualCamera(), b);
  // Switching the object off and on renews A's activation order without touching its priority.
  a->gameObject().SetActive(false);
  a->gameObject().SetActive(true);
  runner.Step();
  EXPECT_EQ(brain->activeVirtualCamera(), a);
  b->MoveToTopOfPrioritySubqueue();
  runner.Step();
  EXPECT_EQ(brain->activeVirtualCamera(), b);
}

TEST_F(VirtualCameras, ChangeMidBlendStartsFromThePoseReached) {
  a->priority = 11;
  runner.Step();
  b->priority = 12;
  // The first of these steps only starts the blend; the other 30 advance it by half of the default
  // second.
  runner.Step(31);  // half way to B
  const Vec3 reached = cameraPos();
  auto& c = MakeVcam("C", {0, 10, -10}, 20);
  c.priority = 20;
  runner.Step();
  EXPECT_EQ(brain->activeVirtualCamera(), &c);
  // The reached pose is near (5, 1, -10), about 5 units from both A and B, so a tolerance of 0.2
  // rules out a jump to either.
  EXPECT_NEAR(glm::distance(cameraPos(), reached), 0.0f, 0.2f) << "no jump back to A or on to B";
  runner.Step(60);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_EQ(cameraPos(), Vec3(0, 10, -10));
}

TEST_F(VirtualCameras, DisablingTheLiveCameraFallsBackAndCutStyleJumps) {
  a->priority = 11;
  runner.Step();
  // Set before the step that notices the change, since that step decides between blending and
  // cutting.
  brain->blendStyle = CameraBlendStyle::Cut;
  // A still has the higher priority, 11, but a disabled camera is not a candidate, which leaves B.
  a->SetEnabled(false);
  runner.Step();
  EXPECT_EQ(brain->activeVirtualCamera(), b);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_EQ(cameraPos(), Vec3(10, 2, -10));
}

TEST_F(VirtualCameras, BlendTimeIsSettablePerBrainAndFollowsTimeScale) {
  brain->defaultBlend = 2.0f;
  a->priority = 11;
  runner.Step();
  b->priority = 12;
  runner.Step();
  // This value outlives the fixture, so the test sets it back to 1 before it ends.
  Time::timeScale = 0.0f;
  runner.Step(30);
  EXPECT_EQ(cameraPos(), Vec3(0, 0, -10)) << "a paused game holds the blend";
  Time::timeScale = 1.0f;
  runner.Step(60);  // one of two seconds
  EXPECT_NEAR(cameraPos().x, 5.0f, 0.05f);
  Time::timeScale = 1.0f;
}

TEST_F(VirtualCameras, FollowAndLookAtTargetsDriveThePose) {
  auto& target = GameObject::Create("target");
  target.transform().SetPosition({3, 0, 5});
  a->follow = &target.transform();
  // Added to the target's position: (3, 0, 5) + (0, 0, -4) puts the camera at (3, 0, 1), looking
  // straight along +z.
  a->followOffset = {0, 0, -4};
  a->lookAt = &target.transform();
  a->priority = 30;
  runner.Step();
  EXPECT_EQ(cameraPos(), Vec3(3, 0, 1));
  EXPECT_NEAR(glm::dot(camera->transform().forward(), Vec3(0, 0, 1)), 1.0f, 1e-5f);
  target.transform().SetPosition({3, 1, 5});
  runner.Step();
  EXPECT_EQ(cameraPos(), Vec3(3, 1, 1)) << "the live camera tracks its target every frame";
  DestroyImmediate(target);
  runner.Step();  // the dead target reads as null: the camera's own pose is used
  EXPECT_EQ(cameraPos(), a->transform().position());
}

TEST_F(VirtualCameras, ActivationEventReportsNewAndPrevious) {
  // Declared before the subscription because the callback writes to it by reference; locals are
  // destroyed in reverse order, so it outlives sub.
  std::vector<std::pair<VirtualCamera*, VirtualCamera*>> seen;
  auto sub = brain->cameraActivated.Subscribe(
      [&](VirtualCamera* now, VirtualCamera* before) { seen.emplace_back(now, before); });
  a->priority = 11;
  runner.Step();
  b->priority = 12;
  // Three steps, yet one more event: it fires when the live camera changes, not on each frame of
  // the blend.
  runner.Step(3);
  ASSERT_EQ(seen.size(), 2u);
  // The cast makes both pairs the same type; a bare nullptr would be deduced as nullptr_t.
  EXPECT_EQ(seen[0], std::make_pair(a, static_cast<VirtualCamera*>(nullptr)));
  EXPECT_EQ(seen[1], std::make_pair(b, a));
}

}  // namespace

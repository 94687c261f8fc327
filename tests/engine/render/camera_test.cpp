/*
 * Checks the camera's conversions between world, screen and viewport, and the rules for finding
 * cameras. One parameterised fixture runs the same projection tests over several poses, covering
 * perspective, orthographic, a partial viewport and a render texture. The tests compare the
 * conversions with each other and with the camera's transform, so no pose needs expected pixel
 * values worked out by hand. The plain tests at the end fix the screen's orientation and the
 * choice and order of cameras.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

struct Pose {
  const char* name;
  Vec3 position;
  Vec3 euler;
  float fov;
  bool ortho;
  Rect rect;
  int targetW;  // 0: the screen
};

class CameraProjection : public ::testing::TestWithParam<Pose> {
 protected:
  // The runner member is built before SetUp runs, so the engine already exists when the object is
  // created. Screen holds static values, hence each test sets its own size.
  void SetUp() override {
    Screen::width = 540;
    Screen::height = 960;
    auto& go = GameObject::Create("cam");
    go.transform().SetPosition(GetParam().position);
    go.transform().SetEulerAngles(GetParam().euler);
    cam = &go.AddComponent<Camera>();
    cam->fieldOfView = GetParam().fov;
    cam->orthographic = GetParam().ortho;
    cam->rect = GetParam().rect;
    // The height is fixed at 200, so a width of 320 gives the camera an aspect unlike the
    // screen's, and conversions that used Screen would fail.
    if (GetParam().targetW > 0) cam->targetTexture = std::make_shared<RenderTexture>(GetParam().targetW, 200);
  }
  HeadlessRunner runner;
  Camera* cam = nullptr;
};

TEST_P(CameraProjection, WorldToScreenAndBackRoundTrips) {
  const Vec3 points[] = {{0, 0, 5}, {1.5f, -2, 8}, {-3, 1, 20}, {0.2f, 0.1f, 1}};
  for (Vec3 local : points) {
    // Points in front of the camera, wherever it looks.
    const Vec3 world = cam->transform().TransformPoint(local);
    const Vec3 s = cam->WorldToScreenPoint(world);
    // The points are given in camera space, where z is the depth, so the local z can be compared
    // directly whatever the camera's position and rotation.
    EXPECT_NEAR(s.z, local.z, 1e-3f) << "z is the distance along the view";
    const Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, world), 0.0f, 2e-3f) << GetParam().name;

    // The ray through that pixel passes through the point.
    const Ray r = cam->ScreenPointToRay(s);
    EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
    const Vec3 toPoint = world - r.origin;
    const float along = glm::dot(toPoint, r.direction);
    EXPECT_GT(along, 0.0f);
    // Taking away the part along the ray leaves the sideways offset, which must vanish. It is
    // measured from the ray's own origin because orthographic rays are parallel and do not all
    // start at one point.
    EXPECT_NEAR(glm::length(toPoint - r.direction * along), 0.0f, 2e-3f) << GetParam().name;
  }
}

TEST_P(CameraProjection, ViewportCentreLooksAlongForward) {
  const float w = float(cam->targetWidth()), h = float(cam->targetHeight());
  const Rect& rc = cam->rect;
  // The centre of the camera's rect in target pixels. For the sub rect on the 540x960 screen this
  // is (0.25 + 0.25) * 540 = 270 and (0.5 + 0.25) * 960 = 720.
  const Vec3 centre((rc.x + rc.width * 0.5f) * w, (rc.y + rc.height * 0.5f) * h, 0);
  const Ray r = cam->ScreenPointToRay(centre);
  EXPECT_NEAR(glm::dot(r.direction, cam->transform().forward()), 1.0f, 1e-4f);
  const Vec3 v = cam->WorldToViewportPoint(cam->transform().position() + cam->transform().forward() * 3.0f);
  // Viewport coordinates are relative to the camera's own rect, so its centre is 0.5 even when the
  // rect covers only part of the target.
  EXPECT_NEAR(v.x, 0.5f, 1e-4f);
  EXPECT_NEAR(v.y, 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, CameraProjection,
    ::testing::Values(Pose{"default", {0, 0, -10}, {0, 0, 0}, 60, false, {0, 0, 1, 1}, 0},
                      Pose{"turned", {2, 3, -4}, {20, -35, 0}, 40, false, {0, 0, 1, 1}, 0},
                      Pose{"rolled", {0, 1, 0}, {0, 90, 30}, 75, false, {0, 0, 1, 1}, 0},
                      Pose{"ortho", {0, 0, -5}, {10, 0, 0}, 60, true, {0, 0, 1, 1}, 0},
                      Pose{"sub rect", {1, 0, -6}, {0, 10, 0}, 50, false, {0.25f, 0.5f, 0.5f, 0.5f}, 0},
                      Pose{"render texture", {0, 0, -3}, {5, 5, 0}, 30, false, {0, 0, 1, 1}, 320}),
    [](const auto& info) {
      std::string n = info.param.name;
      // Googletest does not accept spaces in test names, so "sub rect" becomes "sub_rect".
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST(Camera, ScreenYGrowsUpAndXRight) {
  HeadlessRunner runner;
  Screen::width = 540;
  Screen::height = 960;
  auto& cam = GameObject::Create("cam").AddComponent<Camera>();
  cam.transform().SetPosition({0, 0, -10});
  const Vec3 up = cam.WorldToScreenPoint({0, 1, 0});
  const Vec3 right = cam.WorldToScreenPoint({1, 0, 0});
  // A point straight above the view axis stays at half the width, 540 / 2 = 270, and must rise
  // above half the height, 480.
  EXPECT_NEAR(up.x, 270.0f, 1e-3f);
  EXPECT_GT(up.y, 480.0f);
  EXPECT_GT(right.x, 270.0f);
  EXPECT_NEAR(cam.aspect(), 540.0f / 960.0f, 1e-6f);
}

// The steps build on each other: inactive objects and disabled components both drop out of the
// search, and they come back once switched on again.
TEST(Camera, MainPrefersTheTaggedEnabledCamera) {
  HeadlessRunner runner;
  auto& first = GameObject::Create("first").AddComponent<Camera>();
  auto& tagged = GameObject::Create("tagged");
  tagged.tag = "MainCamera";
  auto& taggedCam = tagged.AddComponent<Camera>();
  taggedCam.depth = 5;
  EXPECT_EQ(Camera::main(), &taggedCam);
  tagged.SetActive(false);
  EXPECT_EQ(Camera::main(), &first) << "an untagged screen camera stands in";
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged.SetActive(true);
  EXPECT_EQ(Camera::main(), &taggedCam);
  DestroyImmediate(tagged);
  // The first camera is still disabled at this point, so nothing can stand in for the destroyed
  // one.
  EXPECT_EQ(Camera::main(), nullptr) << "a destroyed camera is gone from the list";
}

TEST(Camera, AllCamerasAreOrderedByDepth) {
  HeadlessRunner runner;
  auto& a = GameObject::Create("a").AddComponent<Camera>();
  auto& b = GameObject::Create("b").AddComponent<Camera>();
  auto& c = GameObject::Create("c").AddComponent<Camera>();
  a.depth = 2;
  b.depth = -1;
  c.depth = 2;
  const auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 3u);
  // Lower depth comes first, so -1 precedes the two cameras at depth 2, although b was created
  // second.
  EXPECT_EQ(all[0], &b);
  EXPECT_EQ(all[1], &a) << "equal depth keeps creation order";
  EXPECT_EQ(all[2], &c);
}

}  // namespace

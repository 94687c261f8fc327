// Framing a garment in the part of the screen above a styling sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/styling/garment_framing.h"

using namespace engine;
using game::FramingBand;

namespace {

std::vector<Vec3> Box(Vec3 min, Vec3 max) {
  std::vector<Vec3> out;
  for (int i = 0; i < 8; ++i) out.push_back({i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z});
  return out;
}

struct FramingCase {
  const char* name;
  Vec3 min, max;
  FramingBand band;
  float aspect;
};

class FramingCases : public ::testing::TestWithParam<FramingCase> {
 protected:
  HeadlessRunner runner;
};

// Every corner shows inside the band, and the garment fills most of its height or width: it
// is framed, not merely somewhere on screen.
TEST_P(FramingCases, EveryCornerShowsInsideTheBandAndTheGarmentFillsIt) {
  const FramingCase& c = GetParam();
  const std::vector<Vec3> corners = Box(c.min, c.max);
  const game::CameraPose pose = game::FramePoints(corners, Vec3(0, -0.3f, 1), 60.0f, c.aspect, c.band);
  GameObject& object = GameObject::Create("Camera");
  auto& camera = object.AddComponent<Camera>();
  camera.fieldOfView = 60.0f;
  const int savedWidth = Screen::width, savedHeight = Screen::height;
  Screen::width = int(1000 * c.aspect), Screen::height = 1000;
  object.transform().SetPosition(pose.position);
  object.transform().SetRotation(pose.rotation);
  ASSERT_NEAR(camera.aspect(), c.aspect, 0.01f);

  float lo = 1.0f, hi = 0.0f, left = 1.0f, right = 0.0f;
  for (const Vec3& p : corners) {
    const Vec3 v = camera.WorldToViewportPoint(p);
    EXPECT_GT(v.z, 0.0f) << "in front of the camera";
    EXPECT_GE(v.y, c.band.bottom - 1e-3f);
    EXPECT_LE(v.y, c.band.top + 1e-3f);
    EXPECT_GE(v.x, c.band.side - 1e-3f);
    EXPECT_LE(v.x, 1.0f - c.band.side + 1e-3f);
    lo = std::min(lo, v.y), hi = std::max(hi, v.y), left = std::min(left, v.x), right = std::max(right, v.x);
  }
  const bool fillsHeight = hi - lo > 0.95f * (c.band.top - c.band.bottom);
  const bool fillsWidth = right - left > 0.95f * (1.0f - 2.0f * c.band.side);
  EXPECT_TRUE(fillsHeight || fillsWidth) << "height " << hi - lo << ", width " << right - left;
  // Level: the camera's forward has no upward part.
  EXPECT_NEAR((pose.rotation * Vec3(0, 0, 1)).y, 0.0f, 1e-4f);
  Screen::width = savedWidth, Screen::height = savedHeight;
}

INSTANTIATE_TEST_SUITE_P(
    Garments, FramingCases,
    ::testing::Values(
        // Long trousers and a mini skirt above a sheet over the lower half of a portrait screen.
        FramingCase{"LongTrousers", {-0.25f, -0.95f, -0.15f}, {0.25f, 0.05f, 0.15f}, {0.52f, 0.9f, 0.12f}, 0.5625f},
        FramingCase{"MiniSkirt", {-0.3f, -0.35f, -0.2f}, {0.3f, 0.0f, 0.2f}, {0.52f, 0.9f, 0.12f}, 0.5625f},
        // A wide top that the width limits, and a gown above a small sheet.
        FramingCase{"WideTop", {-0.9f, 0.6f, -0.15f}, {0.9f, 0.8f, 0.15f}, {0.5f, 0.9f, 0.12f}, 0.5625f},
        FramingCase{"Gown", {-0.35f, -0.9f, -0.3f}, {0.35f, 0.7f, 0.3f}, {0.25f, 0.9f, 0.12f}, 0.5625f},
        // A landscape window.
        FramingCase{"Landscape", {-0.25f, -0.95f, -0.15f}, {0.25f, 0.05f, 0.15f}, {0.52f, 0.9f, 0.12f}, 1.78f}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });

TEST(GarmentFraming, ATinyGarmentIsShotFromNoNearerThanTheLeastDistance) {
  const std::vector<Vec3> corners = Box({-0.02f, -0.02f, -0.02f}, {0.02f, 0.02f, 0.02f});
  const game::CameraPose pose = game::FramePoints(corners, Vec3(0, 0, 1), 60.0f, 0.5625f, {0.5f, 0.9f, 0.1f}, 0.9f);
  EXPECT_NEAR(-0.02f - pose.position.z, 0.9f, 1e-3f);
}

// The corners are taken with the model facing front, so a turned model is framed as an
// unturned one.
TEST(GarmentFraming, TheCornersOfATurnedModelsGarmentAreThoseOfHerFrontView) {
  HeadlessRunner runner;
  GameObject& model = GameObject::Create("Model");
  GameObject& skirt = GameObject::Create("Skirt", &model.transform());
  skirt.transform().localPosition = {0.4f, 0.0f, 0.0f};
  skirt.AddComponent<MeshFilter>().sharedMesh = primitives::Cube(1.0f);
  skirt.AddComponent<MeshRenderer>();
  const std::vector<Vec3> front = game::GarmentCorners(skirt.transform(), &model.transform(), Quat(1, 0, 0, 0));
  model.transform().SetLocalEulerAngles({0, 70, 0});
  const std::vector<Vec3> turned = game::GarmentCorners(skirt.transform(), &model.transform(), Quat(1, 0, 0, 0));
  ASSERT_EQ(front.size(), 8u);
  ASSERT_EQ(turned.size(), front.size());
  for (size_t i = 0; i < front.size(); ++i) EXPECT_LT(glm::length(front[i] - turned[i]), 1e-4f) << i;
  EXPECT_NEAR(front[0].x, -0.1f, 1e-4f);
  // A hidden part is not framed.
  skirt.SetActive(false);
  EXPECT_TRUE(game::GarmentCorners(skirt.transform(), &model.transform(), Quat(1, 0, 0, 0)).empty());
}

}  // namespace

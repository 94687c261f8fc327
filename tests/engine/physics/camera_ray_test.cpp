#include <gtest/gtest.h>

#include <memory>

#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

// A tap goes through the camera into the scene: screen y grows upwards, so the upper half of
// the screen finds the object above the view axis, and a point seen on a mesh gives back its uv.
TEST_F(PhysicsFixture, ScreenTapsFindWhatTheCameraSees) {
  Screen::width = 540;
  Screen::height = 960;
  GameObject& camObject = GameObject::Create("camera");
  camObject.tag = "MainCamera";
  camObject.transform().localPosition = Vec3(0, 0, -10);
  Camera& cam = camObject.AddComponent<Camera>();

  AddBox("top", Vec3(0, 3, 0), Vec3(2.0f));
  AddBox("bottom", Vec3(0, -3, 0), Vec3(2.0f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(cam.ScreenPointToRay(Vec3(270, 960 * 0.75f, 0)), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "top");
  ASSERT_TRUE(Physics::Raycast(cam.ScreenPointToRay(Vec3(270, 960 * 0.25f, 0)), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "bottom");
  EXPECT_FALSE(Physics::Raycast(cam.ScreenPointToRay(Vec3(270, 480, 0))));

  auto mesh = std::make_shared<Mesh>("panel");
  mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  GameObject& panel = GameObject::Create("panel");
  panel.transform().localPosition = Vec3(0, 0, 2);
  panel.AddComponent<MeshCollider>(mesh);
  const Vec3 seen(0.4f, -0.2f, 2.0f);
  const Vec3 pixel = cam.WorldToScreenPoint(seen);
  ASSERT_TRUE(Physics::Raycast(cam.ScreenPointToRay(pixel), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "panel");
  ExpectVecNear(hit.point, seen, 1e-3f);
  EXPECT_NEAR(hit.textureCoord.x, 0.7f, 1e-3f);
  EXPECT_NEAR(hit.textureCoord.y, 0.4f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing

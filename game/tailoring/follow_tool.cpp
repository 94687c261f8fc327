/*
 * Keeps a wanted position that pointer motion shifts while the finger is down, and lets the tool
 * follow it every frame, so it still catches up after release. The facing is worked out after the
 * move, from a ray along the tool's current forward.
 */
#include "game/tailoring/follow_tool.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"

namespace game {

using namespace engine;

void FollowTool::Start() {
  if (Transform* t = tool.get()) position = t->position();
}

void FollowTool::Update() {
  Transform* t = tool.get();
  if (!t) return;
  const float dt = Time::deltaTime;
  if (Input::GetMouseButton(0)) {
    position.x += Input::GetAxis(mX) * mouseSensitivity * dt;
    position.y += Input::GetAxis(mY) * mouseSensitivity * dt;
    position.x = Mathf::Clamp(position.x, bounds.min().x, bounds.max().x);
    position.y = Mathf::Clamp(position.y, bounds.min().y, bounds.max().y);
    position.z = 0.0f;
  }
  t->SetPosition(SmoothDamp(t->position(), position, positionSmoothVelocity, positionSmoothTime, dt));
  RaycastHit hit;
  // With nothing in front, the tool turns back towards world +Z.
  const Vec3 facing = Physics::Raycast(Ray{t->position(), t->forward()}, hit, Physics::Infinity, layermask)
                          ? -hit.normal
                          : Vec3(0, 0, 1);
  t->SetRotation(Slerp(t->rotation(), QuatLookRotation(facing), rotationSpeed * dt));
}

}  // namespace game

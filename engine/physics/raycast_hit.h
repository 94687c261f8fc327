#pragma once

#include "engine/math/math.h"

namespace engine {

class Collider;
class Transform;

// Where a ray met a collider. The pointers are valid for the frame of the query only.
struct RaycastHit {
  Vec3 point{0.0f};
  // Unit surface normal at the hit, facing the ray.
  Vec3 normal{0.0f};
  // From the ray origin to the point, in world units.
  float distance = 0.0f;
  Collider* collider = nullptr;
  Transform* transform = nullptr;
  // Index into the mesh's triangle list (mesh colliders); -1 for boxes and spheres.
  int triangleIndex = -1;
  // Weights of the triangle's three corners at the point (sum 1); zero for boxes and spheres.
  Vec3 barycentricCoordinate{0.0f};
  // The mesh uv interpolated at the point; (0,0) for primitives and meshes without uvs.
  Vec2 textureCoord{0.0f};
};

}  // namespace engine

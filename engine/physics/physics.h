#pragma once

#include <limits>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Engine;
class PhysicsWorld;

// Scene queries against the live colliders of the current engine: every enabled collider on an
// active object, filtered by layer mask and (unless asked for) skipping triggers.
struct Physics {
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Mesh triangles seen from behind (against their clockwise winding) are missed unless this is
  // set; boxes and spheres are solid and always hit from outside.
  static inline bool queriesHitBackfaces = false;

  // The closest hit within maxDistance. A ray starting inside a box or sphere does not hit it.
  // A zero or non-finite direction, or a negative or NaN maxDistance, hits nothing.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = LayerMask::Everything, bool hitTriggers = false);
  static bool Raycast(const Ray& ray, float maxDistance = Infinity,
                      int layerMask = LayerMask::Everything, bool hitTriggers = false);
  // One hit per collider (its closest), nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                            int layerMask = LayerMask::Everything,
                                            bool hitTriggers = false);

  // The engine's physics world, created and hooked into its Physics stage on first use.
  static PhysicsWorld& EnsureInstalled(Engine& engine);
};

}  // namespace engine

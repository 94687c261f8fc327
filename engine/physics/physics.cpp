/*
 * Runs ray queries over the colliders registered with the current engine's physics world. Both
 * kinds of query share CastAgainstScene, which normalises the ray, filters the colliders and
 * passes each hit to a callback. Raycast feeds its best distance back as the reach, so later
 * colliders are tested over a shorter ray, while RaycastAll keeps the full range and sorts
 * afterwards.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/geometry.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Calls fn(collider, hit) for each live collider the ray meets within reach(), which the caller
// may shrink as it goes (the closest-hit query does).
template <class Reach, class Fn>
void CastAgainstScene(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers,
                      Reach reach, Fn fn) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  const PhysicsWorld* world = engine->GetService<PhysicsWorld>();
  if (!world) return;
  Vec3 dir;
  if (!geom::NormalizeRay(ray.origin, ray.direction, dir)) return;
  // NaN needs its own test because NaN < 0 is false.
  if (std::isnan(maxDistance) || maxDistance < 0.0f) return;
  const Ray unit{ray.origin, dir};
  const auto& colliders = world->colliders();
  for (size_t i = 0; i < colliders.size(); ++i) {
    const Collider* c = colliders[i].get();
    if (!c || !c->isLive()) continue;
    if (c->isTrigger && !hitTriggers) continue;
    if (!LayerMask::Contains(layerMask, c->gameObject().layer)) continue;
    // Read anew for each collider: after a hit at 4, a box entered at 5 is rejected without an
    // exact test.
    const float limit = std::min(maxDistance, reach());
    const Bounds b = c->bounds();
    // The cheap bounds test comes first, so the collider's own Raycast runs only when the ray
    // reaches its box.
    if (!geom::RayHitsBox(unit.origin, dir, b.min(), b.max(), limit)) continue;
    RaycastHit h;
    if (c->Raycast(unit, h, limit)) fn(h);
  }
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      bool hitTriggers) {
  bool found = false;
  RaycastHit best;
  // Starting at infinity leaves maxDistance as the only limit until something is hit.
  best.distance = Infinity;
  CastAgainstScene(
      ray, maxDistance, layerMask, hitTriggers, [&] { return best.distance; },
      [&](const RaycastHit& h) {
        // Strictly closer only: of two hits at one distance the first registered wins.
        if (!found || h.distance < best.distance) best = h;
        found = true;
      });
  // On a miss the caller's hit is left untouched.
  if (found) hit = best;
  return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
  RaycastHit unused;
  return Raycast(ray, unused, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            bool hitTriggers) {
  std::vector<RaycastHit> hits;
  CastAgainstScene(
      ray, maxDistance, layerMask, hitTriggers, [] { return Infinity; },
      [&](const RaycastHit& h) { hits.push_back(h); });
  // A stable sort keeps hits at equal distance in registration order.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

PhysicsWorld& Physics::EnsureInstalled(Engine& engine) {
  if (PhysicsWorld* w = engine.GetService<PhysicsWorld>()) return *w;
  auto world = std::make_shared<PhysicsWorld>(engine);
  // Taken before the move below, which leaves the local pointer null.
  PhysicsWorld& ref = *world;
  engine.SetService<PhysicsWorld>(std::move(world));
  return ref;
}

}  // namespace engine

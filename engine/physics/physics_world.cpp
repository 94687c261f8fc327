/*
 * Finds which colliders overlap a trigger and tells both objects when that changes. Step takes a
 * snapshot of the live colliders, collects the overlapping pairs, sorts them by key and merges
 * them with the previous list to get exits and enters. Only then does it call Deliver, so handlers
 * cannot disturb the search. The overlaps_ list must stay sorted, since both the merge and
 * IsOverlapping depend on it.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_shape.h"

namespace engine {
namespace {

using Key = std::pair<std::uint64_t, std::uint64_t>;

// Ids 7 and 3 give {3, 7} in either order, so a pair has the same key whichever side is found
// first.
Key MakeKey(const Collider& a, const Collider& b) {
  const std::uint64_t x = a.GetInstanceID();
  const std::uint64_t y = b.GetInstanceID();
  return x < y ? Key{x, y} : Key{y, x};
}

// Boxes touch when, on every axis, the centres are no further apart than the summed extents. This
// spares most distant pairs the exact Overlaps test.
bool BoxesTouch(const Bounds& a, const Bounds& b) {
  const Vec3 d = glm::abs(a.center - b.center);
  const Vec3 r = a.extents + b.extents;
  return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : hook_(engine.AddFrameHook(FrameStage::Physics, [this] { Step(); })) {}

void PhysicsWorld::Register(Collider& collider) {
  // Awake runs once per component, so there is no duplicate to look for.
  colliders_.emplace_back(collider);
}

bool PhysicsWorld::IsOverlapping(const Collider& a, const Collider& b) const {
  const Key k = MakeKey(a, b);
  auto it = std::lower_bound(overlaps_.begin(), overlaps_.end(), k,
                             [](const Pair& p, const Key& key) { return p.key < key; });
  return it != overlaps_.end() && it->key == k;
}

void PhysicsWorld::Step() {
  // Handlers run inside this call, so a nested Step would replace overlaps_ and deliver changes in
  // the middle of a delivery.
  if (stepping_) return;
  stepping_ = true;

  std::erase_if(colliders_, [](const Ref<Collider>& r) { return !r; });

  struct Entry {
    Collider* collider;
    Bounds bounds;
    CollisionShape shape;
  };
  std::vector<Entry> live;
  live.reserve(colliders_.size());
  for (const auto& r : colliders_) {
    Collider* c = r.get();
    if (!c || !c->isLive()) continue;
    CollisionShape s = c->shape();
    // Shapeless colliders take no part, so a pair they belonged to ends as an exit.
    if (s.kind == CollisionShape::Kind::None) continue;
    live.push_back({c, c->bounds(), s});
  }

  // Triggers against everything: the game has few triggers, so this stays small.
  std::vector<Pair> now;
  for (size_t i = 0; i < live.size(); ++i) {
    const Entry& t = live[i];
    if (!t.collider->isTrigger) continue;
    // Starts at 0, not i + 1, because a non-trigger registered before the trigger must be found
    // too.
    for (size_t j = 0; j < live.size(); ++j) {
      const Entry& o = live[j];
      if (i == j || &o.collider->gameObject() == &t.collider->gameObject()) continue;
      if (o.collider->isTrigger && j < i) continue;  // trigger pairs are seen from the lower one
      if (!BoxesTouch(t.bounds, o.bounds) || !Overlaps(t.shape, o.shape)) continue;
      now.push_back({MakeKey(*t.collider, *o.collider), Ref<Collider>(t.collider),
                     Ref<Collider>(o.collider)});
    }
  }
  std::sort(now.begin(), now.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });

  std::vector<Pair> exits;
  std::vector<Pair> enters;
  auto before = overlaps_.begin();
  auto after = now.begin();
  // Walks both sorted lists together. With old keys A, B and new keys B, C, A exits, B advances
  // both sides silently and C enters.
  while (before != overlaps_.end() || after != now.end()) {
    if (after == now.end() || (before != overlaps_.end() && before->key < after->key)) {
      // Ended. A destroyed side is dropped quietly.
      if (before->first && before->second) exits.push_back(*before);
      ++before;
    } else if (before == overlaps_.end() || after->key < before->key) {
      enters.push_back(*after);
      ++after;
    } else {
      ++before;
      ++after;
    }
  }
  // Stored before delivery, so a handler asking IsOverlapping sees this step's result.
  overlaps_ = std::move(now);

  // Handlers may move, disable or destroy anything; Deliver re-checks every reference.
  for (const Pair& p : exits) {
    Deliver(p.first, p.second, false);
    Deliver(p.second, p.first, false);
  }
  for (const Pair& p : enters) {
    Deliver(p.first, p.second, true);
    Deliver(p.second, p.first, true);
  }
  stepping_ = false;
}

void PhysicsWorld::Deliver(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
  Collider* s = self.get();
  if (!s || !other) return;
  GameObject& go = s->gameObject();
  if (!go.activeInHierarchy()) return;
  // Held as references in a separate list, because a handler may add or destroy components while
  // the loop runs.
  std::vector<Ref<Component>> targets;
  for (Component* c : go.GetComponents<Component>()) targets.emplace_back(c);
  for (const auto& ref : targets) {
    Component* c = ref.get();
    Collider* o = other.get();
    // Losing either collider ends the delivery, whereas a lost or unawakened component is merely
    // skipped.
    if (!o || !self) return;
    if (!c || !c->hasAwoken()) continue;
    if (!c->gameObject().activeInHierarchy()) return;
    if (enter)
      c->OnTriggerEnter(*o);
    else
      c->OnTriggerExit(*o);
  }
}

}  // namespace engine

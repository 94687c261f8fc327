#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {

class Collider;
class Engine;

// The colliders of one engine and the trigger overlaps between them. Installed on demand as the
// engine's service (Physics::EnsureInstalled) and run in FrameStage::Physics, after all motion of
// the frame.
//
// Trigger rules:
// - Pairs are per collider: one counts when at least one side is a trigger, both are live
//   (enabled, object active) and they belong to different objects. Boxes and spheres overlap
//   exactly; a mesh collider takes part through its world bounds (generous for non-box shapes).
// - Each change of overlap calls OnTriggerEnter/OnTriggerExit once on every component of both
//   objects (disabled components included), passing the other collider. Overlaps are compared
//   frame to frame, so something that enters and leaves between two physics stages reports
//   nothing.
// - An overlap that ends because a side was disabled or deactivated reports an exit; a
//   deactivated object's own components are asleep and get nothing, the other side does.
// - An overlap whose collider has been destroyed is dropped without an exit.
// Exits of a frame are delivered before its enters.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Called by Collider::Awake (once per collider); a deleted collider's entry reads as null and is
  // dropped at the next Step.
  void Register(Collider& collider);

  // Every registered collider in order of waking; entries of deleted colliders read as null.
  const std::vector<Ref<Collider>>& colliders() const { return colliders_; }

  // Evaluates the trigger overlaps now and delivers the changes. Runs as the Physics frame hook;
  // a call from inside a trigger handler is ignored.
  void Step();

  // Overlapping pairs as of the last Step.
  std::size_t overlapCount() const { return overlaps_.size(); }
  bool IsOverlapping(const Collider& a, const Collider& b) const;

 private:
  struct Pair {
    std::pair<std::uint64_t, std::uint64_t> key;  // instance ids, smaller first
    Ref<Collider> first;  // the trigger side (the lower id when both are triggers)
    Ref<Collider> second;
  };
  static void Deliver(const Ref<Collider>& self, const Ref<Collider>& other, bool enter);

  Subscription hook_;
  std::vector<Ref<Collider>> colliders_;
  std::vector<Pair> overlaps_;  // sorted by key
  bool stepping_ = false;
};

}  // namespace engine

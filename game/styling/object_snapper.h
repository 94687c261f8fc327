#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/transform.h"

namespace game {

// Pulls its object along a chain of snap points while the finger is held. At each point it
// reports a snap and swaps the matching child's look (its first child hides, the others show);
// after the last one it tells the SnappingManager above it and switches itself off for good.
class ObjectSnapper : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> snapParents;
  float snapDistance = 0.02f;
  float snapSpeed = 6.0f;
  engine::Event<> onSnap;
  engine::Event<> onFinish;  // authored; the end is reported through the SnappingManager
  std::int32_t index_ = 0;

  void Finish();
  // Runs the rest of the chain at once, as if the finger had held on: every remaining point
  // reports its snap and swaps its look, the object ends on the last one, and the chain finishes.
  void SnapAll();

 protected:
  void Update() override;

 private:
  // The point index_ is reached: report it, swap its look, aim at the next.
  void Snapped();
};

}  // namespace game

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

 protected:
  void Update() override;
};

}  // namespace game

#pragma once

#include "engine/core/component.h"

namespace game {

// A body that walks for a moment, then goes limp: after a random 1 to 4 seconds its animator
// is switched off.
class RagDoll : public engine::Component {
 public:
  // --- state ---
  float time = 0.0f;
  float counter = 0.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool done_ = false;
};

}  // namespace game

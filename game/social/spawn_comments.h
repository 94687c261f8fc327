#pragma once

#include "engine/core/component.h"
#include "engine/core/template.h"

namespace game {

// Makes comment bubbles under itself at random intervals of 0 to 2 seconds.
class SpawnComments : public engine::Component {
 public:
  engine::Template textSpawn;
  float timer = 0.0f;
  float actualTime = 0.0f;
  bool timerFlag = true;
  bool timerStart = false;
  // Bubbles kept at most; the oldest goes when a new one comes (the panel has room for a few).
  int maxBubbles = 4;

 protected:
  void Update() override;
};

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template.h"

namespace game {

// Sends walkers down the street at random intervals of 1 to 3 seconds, from a random point on
// the spawner's right-left line (up to `sideRange` metres either side) and a random heading
// within `deviation` degrees of its facing.
// Walkers 0 to 3 are women, 4 to 7 men; each plays its walk clip.
class SPAWNER : public engine::Component {
 public:
  static constexpr const char* kFemaleWalk = "TPF_walk";
  static constexpr const char* kMaleWalk = "TPM_walk";

  std::vector<engine::Template> characters;  // 8: 0 to 3 female, 4 to 7 male
  float deviation = 10.0f;                   // degrees
  // Metres either side of the spawner a walker may start; a street narrowed by what stands on
  // it (the thrift shop's rack) keeps its walkers in the free lane.
  float sideRange = 1.0f;

  // --- state ---
  float randomTime = 0.0f;
  float timeCounter = 0.0f;
  int coin = -1;  // index of the last walker made

  // The walk clip of walker `index`.
  static const char* WalkClipFor(int index) { return index < 4 ? kFemaleWalk : kMaleWalk; }

 protected:
  void Update() override;

 private:
  void SpawnWalker();
  bool warnedEmpty_ = false;
};

}  // namespace game

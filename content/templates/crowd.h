#pragma once

// The thrift-shop street's background crowd: stylised walkers in random colours and heights that
// walk from one end of a street to the other.

#include <memory>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace content {

inline constexpr int kCrowdWalkerCount = 8;

// The walkers in the order the spawner expects: 0 to 3 women, 4 to 7 men. Each copy picks its
// own colours and height. A walker has an Animator playing "TPF_walk" or "TPM_walk", a
// WalkForward that carries it along its facing, and a trigger box the street's destroyer sees.
// None of them goes limp: a passer-by falling flat for no reason on a shopping street reads as
// a fault, not as a scene, so the crowd carries no RagDoll.
std::vector<engine::Template> CrowdWalkerTemplates();

// The walk cycles, one state each: "TPF_walk" (women) and "TPM_walk" (men).
std::shared_ptr<const engine::AnimatorController> FemaleWalkController();
std::shared_ptr<const engine::AnimatorController> MaleWalkController();

struct StreetCrowdSettings {
  // Street-local ends of the walk; walkers appear up to `sideRange` metres either side of the
  // line.
  engine::Vec3 from{-5.0f, 0.0f, 1.8f};
  engine::Vec3 to{5.0f, 0.0f, 1.8f};
  float sideRange = 1.0f;
  // Degrees a walker's heading may stray from the line.
  float deviation = 4.0f;
};

// How far from the line (metres, either side) a walker of the street can get: its start, the
// drift of the widest heading over the street's length and half its own girth.
float StreetCrowdHalfWidth(const StreetCrowdSettings& settings);

// Adds a "CrowdSpawner" at `from` facing `to` and a "CrowdDestroyer" trigger at `to`, wide
// enough to catch every walker the spawner can send, both under `street`.
void BuildStreetCrowd(engine::Transform& street, const StreetCrowdSettings& settings = {});

}  // namespace content

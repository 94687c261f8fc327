#pragma once

// The thrift-shop street's background crowd: stylised walkers in random colours and heights that
// walk from one end of a street to the other.

#include <memory>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace content {

inline constexpr int kCrowdWalkerCount = 8;
// About one walker in this many trips: its RagDoll switches the walk off and it falls.
inline constexpr int kCrowdRagDollOneIn = 5;

// On a walker that can go limp: once its Animator has been switched off (by its RagDoll) the
// body topples forward about its feet like a falling pole, lies on the street for a moment and
// is removed (it never reaches the street's destroyer).
class FallWhenLimp : public engine::Component {
 public:
  // Degrees from upright; 0 until the fall starts, kLying once down.
  float angle = 0.0f;
  static constexpr float kLying = 88.0f;
  static constexpr float kStartTilt = 3.0f;
  // Seconds a fallen walker stays before it goes.
  static constexpr float kLieSeconds = 3.0f;

  bool falling() const { return falling_; }
  bool down() const { return angle >= kLying; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Quat upright_{};
  float speed_ = 0.0f;  // degrees per second
  bool falling_ = false;
};

// The walkers in the order the spawner expects: 0 to 3 women, 4 to 7 men. Each copy picks its
// own colours and height. A walker has an Animator playing "TPF_walk" or "TPM_walk", a
// WalkForward that carries it along its facing, and a trigger box the street's destroyer sees;
// about one copy in kCrowdRagDollOneIn also has a RagDoll and a FallWhenLimp.
std::vector<engine::Template> CrowdWalkerTemplates();

// The walk cycles, one state each: "TPF_walk" (women) and "TPM_walk" (men).
std::shared_ptr<const engine::AnimatorController> FemaleWalkController();
std::shared_ptr<const engine::AnimatorController> MaleWalkController();

struct StreetCrowdSettings {
  // Street-local ends of the walk; walkers appear up to 1 m either side of the line.
  engine::Vec3 from{-5.0f, 0.0f, 1.8f};
  engine::Vec3 to{5.0f, 0.0f, 1.8f};
  // Degrees a walker's heading may stray from the line.
  float deviation = 4.0f;
};

// Adds a "CrowdSpawner" at `from` facing `to` and a "CrowdDestroyer" trigger at `to`, wide
// enough to catch every walker the spawner can send, both under `street`.
void BuildStreetCrowd(engine::Transform& street, const StreetCrowdSettings& settings = {});

}  // namespace content

#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
class ParticleSystem;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class IronController;

// The input side of the smoothing iron: while the finger is down, a ray from the main camera
// through it finds the surface; the iron sits on the hit point and, on the garment itself,
// smooths the vertices under it, steams, and counts down the contact time still needed. When that
// runs out, _onCompleted fires once. The R key resets the garment (development).
class IronDeformer : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _preTargets;
  engine::Ref<engine::SkinnedMeshRenderer> _postTarget;
  engine::Ref<IronController> _ironController;
  engine::Ref<engine::ParticleSystem> _particleSystem;
  engine::Ref<engine::Transform> _cursor;
  bool _normalize = false;
  float _duration = 0.0f;
  float _forceOffset = 0.1f;
  engine::Event<> _onCompleted;
  engine::Vec3 _lastPosition{0.0f};
  engine::Ref<engine::Animator> _cursorAnimator;
  bool _isCompleted = false;

  // Bound to the scene's start event: hands the garment mesh to the controller and targets.
  void OnGameStart();
  void HandleInput();
  void SetParticlesActive(bool on);
  void SetActive(bool on) { gameObject().SetActive(on); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace game

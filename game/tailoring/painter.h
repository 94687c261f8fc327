#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/tailoring/camera_focus.h"

namespace engine {
class Animator;
class DecalPainter;
class PaintEmitter;
class PaintLayer;
class ParticleSystem;
class SpherePainter;
}  // namespace engine

namespace game {

class IronLoader;
class ToolStep;

// The switch of a hand-held tool. Pressing the finger (not on the UI) switches the tool on after
// half a second: its paint emitter, particles, machine loop and a continuous vibration run.
// Releasing switches it off at once, and a release within that half second cancels the switch-on,
// so a short tap never paints. On the steamer the heat gauge starts half a second later still.
class Painter : public engine::Component {
 public:
  static constexpr float kSwitchOnDelay = 0.5f;
  static constexpr float kHeatDelay = 0.5f;

  engine::Ref<engine::Animator> cursorAnim;
  // The paint emitter: enabled exactly while the tool is on.
  engine::Ref<engine::PaintEmitter> painterScript;
  engine::Ref<engine::SpherePainter> spherePainter;
  engine::Ref<engine::DecalPainter> decalPainter;
  // Optional hint panel: told "out" the first time the tool comes on, then forgotten.
  engine::Ref<engine::Animator> UIAnimator;
  // The step the tool belongs to, told each time the tool comes on (colouring judges the colour,
  // printing shows its confirm button).
  engine::Ref<ToolStep> stepScript;
  PainterType painterType = PainterType::steam;
  engine::Ref<IronLoader> ironLoaderScript;
  engine::Ref<engine::ParticleSystem> particle;
  engine::Ref<engine::Animator> speedAnimator;

  bool isOn() const { return on_; }
  // Aims both brushes (when present) at a paint layer; for scene events.
  void SetTargetTexture(const std::shared_ptr<engine::PaintLayer>& layer);
  // Cancels a pending switch and switches the tool off now.
  void ResetPainter();
  // The switch sequence: off at once, or on after the delay.
  engine::Routine TogglePainter(bool on);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void SwitchOff();
  void SwitchOn();
  void StartLoop() const;
  void StopLoop() const;
  bool on_ = false;
};

}  // namespace game

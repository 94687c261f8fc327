#pragma once

#include "engine/anim/animation_curve.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// Stateless helpers: child visibility, short-lived particle effects and curve-driven motions.
// The motion routines are started by the caller on one of its own components, advance once per
// frame and allocate nothing after they start. A routine whose target is destroyed ends quietly.
class Utils {
 public:
  // Children at position >= start get `isVisible`, the ones before get the opposite.
  static void SetChildrenVisible(engine::Transform& parent, bool isVisible, int start);
  // Every sibling (the child included) gets !isVisible, then the child gets isVisible.
  static void SetChildVisible(engine::Transform& child, bool isVisible);
  // Shows or hides an optional object; a reference to nothing (unset or destroyed) is skipped.
  static void SetVisible(const engine::Ref<engine::GameObject>& object, bool isVisible);
  // Destroys child `index` at the end of the frame; an index out of range does nothing.
  static void DestroyChild(engine::Transform& parent, int index);
  // Destroys every child from position `start` on.
  static void DestroyChilds(engine::Transform& parent, int start);

  // Creates the effect at `position` (no rotation) and destroys it after its duration.
  static engine::GameObject& SpawnParticles(const engine::Template& effect,
                                            const engine::Vec3& position);
  // Creates the effect, then destroys it after twice its duration; ends when it is gone.
  static engine::Routine AddParticles(engine::Template effect, engine::Vec3 position);
  // Waits twice the effect's duration, then destroys the effect's object.
  static engine::Routine DestroyParticles(engine::Ref<engine::GameObject> effect);

  // Local y from `from` to `to`; x and z stay as they were when the routine began.
  static engine::Routine TranslateY(engine::Ref<engine::Transform> transform, float duration,
                                    engine::AnimationCurve curve, float from, float to);
  // Local scale.
  static engine::Routine Scale(engine::Ref<engine::Transform> transform, float duration,
                               engine::AnimationCurve curve, engine::Vec3 from, engine::Vec3 to);
  // World position.
  static engine::Routine Translate(engine::Ref<engine::Transform> transform, float duration,
                                   engine::AnimationCurve curve, engine::Vec3 from, engine::Vec3 to);
  // Alpha 0 -> 1 when isActive, 1 -> 0 otherwise; not interactable while it runs, interactable
  // at the end exactly when isActive.
  static engine::Routine Fade(engine::Ref<engine::CanvasGroup> group, float duration,
                              engine::AnimationCurve curve, bool isActive);

  // The blend factor of a motion at `elapsed` seconds: the curve at elapsed/duration, clamped to
  // [0,1]; the curve's value at 1 once elapsed reaches the duration.
  static float Factor(const engine::AnimationCurve& curve, float elapsed, float duration);
};

}  // namespace game

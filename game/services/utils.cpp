/*
 * Switches and destroys child objects, spawns timed particle effects and builds curve-driven
 * motions. The four motions hand small callbacks to one shared coroutine, which owns the timing
 * and the curve while the callbacks own the target. Targets are held as references and tested
 * again after a wait, since an object can be destroyed between frames.
 */
#include "game/services/utils.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"

namespace game {

using namespace engine;

void Utils::SetChildrenVisible(Transform& parent, bool isVisible, int start) {
  // With start 2 and isVisible true, children 0 and 1 are hidden and the rest are shown; a start
  // of 0 or less gives every child isVisible.
  for (int i = 0; i < parent.childCount(); ++i)
    parent.GetChild(i).gameObject().SetActive(i >= start ? isVisible : !isVisible);
}

void Utils::SetVisible(const Ref<GameObject>& object, bool isVisible) {
  if (GameObject* g = object.get()) g->SetActive(isVisible);
}

void Utils::SetChildVisible(Transform& child, bool isVisible) {
  if (Transform* parent = child.parent())
    for (int i = 0; i < parent->childCount(); ++i) parent->GetChild(i).gameObject().SetActive(!isVisible);
  // Must come last, because the loop above has just given this child the opposite state along with
  // its siblings.
  child.gameObject().SetActive(isVisible);
}

void Utils::DestroyChild(Transform& parent, int index) {
  if (index < 0 || index >= parent.childCount()) return;
  Destroy(parent.GetChild(index).gameObject());
}

void Utils::DestroyChilds(Transform& parent, int start) {
  // The index can count up because destruction waits for the end of the frame, so the list does
  // not shrink during the loop. A negative start is treated as 0.
  for (int i = std::max(start, 0); i < parent.childCount(); ++i)
    Destroy(parent.GetChild(i).gameObject());
}

namespace {
float EffectDuration(const GameObject& effect) {
  auto* ps = effect.GetComponentInChildren<ParticleSystem>(true);
  // An effect without a particle system counts as 0 seconds, so its destruction is requested with
  // no delay.
  return ps ? ps->main.duration : 0.0f;
}

GameObject& CreateEffect(const Template& effect, const Vec3& position) {
  GameObject& go = Instantiate(effect);
  go.transform().SetPositionAndRotation(position, Quat(1, 0, 0, 0));
  return go;
}
}  // namespace

GameObject& Utils::SpawnParticles(const Template& effect, const Vec3& position) {
  GameObject& go = CreateEffect(effect, position);
  Destroy(go, EffectDuration(go));
  return go;
}

Routine Utils::AddParticles(Template effect, Vec3 position) {
  Ref<GameObject> go(CreateEffect(effect, position));
  co_await WaitForSeconds{2.0f * EffectDuration(*go)};
  // The effect may already have been destroyed elsewhere during the wait.
  if (go) Destroy(*go);
}

Routine Utils::DestroyParticles(Ref<GameObject> effect) {
  if (!effect) co_return;
  co_await WaitForSeconds{2.0f * EffectDuration(*effect)};
  if (effect) Destroy(*effect);
}

float Utils::Factor(const AnimationCurve& curve, float elapsed, float duration) {
  // Comparing first means a zero duration gives 1 for an elapsed time of 0 or more, with no
  // division by zero.
  const float t = elapsed >= duration ? 1.0f : elapsed / duration;
  return Mathf::Clamp01(curve.Evaluate(t));
}

// The four motions share one shape: begin, frames while elapsed < duration, then the final value
// and one more frame. Each callback returns false once its target is gone, which ends the motion.
namespace {
template <class Begin, class Apply, class Finish>
Routine Motion(float duration, AnimationCurve curve, Begin begin, Apply apply, Finish finish) {
  if (!begin()) co_return;
  float elapsed = 0.0f;
  while (elapsed < duration) {
    // Time is added before the value is applied, so the first frame already moves. With duration 1
    // and frames of 0.25 s, the curve is read at 0.25, 0.5, 0.75 and 1, then once more at 1 after
    // the loop. A frame that runs past the end reads the curve beyond 1, and only the result is
    // clamped.
    elapsed += Time::deltaTime;
    if (!apply(Mathf::Clamp01(curve.Evaluate(elapsed / duration)))) co_return;
    co_await NextFrame{};
  }
  // Lands on the curve's end value however uneven the frames were. With a duration of 0 or less
  // the loop is skipped and this is the only value applied.
  if (!apply(Mathf::Clamp01(curve.Evaluate(1.0f)))) co_return;
  finish();
  co_await NextFrame{};
}

auto Always = [] { return true; };
auto Nothing = [] {};
}  // namespace

Routine Utils::TranslateY(Ref<Transform> transform, float duration, AnimationCurve curve,
                          float from, float to) {
  // Shared by two callbacks: the first stores the position when the motion begins, and the second
  // reads x and z from it on each frame.
  auto start = std::make_shared<Vec3>();
  return Motion(
      duration, std::move(curve),
      [transform, start] {
        if (!transform) return false;
        *start = transform->localPosition;
        return true;
      },
      [transform, start, from, to](float f) {
        if (!transform) return false;
        // From 2 to 6, a factor of 0.5 gives a y of 4.
        transform->localPosition = Vec3(start->x, from + (to - from) * f, start->z);
        return true;
      },
      Nothing);
}

Routine Utils::Scale(Ref<Transform> transform, float duration, AnimationCurve curve, Vec3 from,
                     Vec3 to) {
  return Motion(duration, std::move(curve), Always,
                [transform, from, to](float f) {
                  if (!transform) return false;
                  transform->localScale = from + (to - from) * f;
                  return true;
                },
                Nothing);
}

Routine Utils::Translate(Ref<Transform> transform, float duration, AnimationCurve curve,
                         Vec3 from, Vec3 to) {
  return Motion(duration, std::move(curve), Always,
                [transform, from, to](float f) {
                  if (!transform) return false;
                  transform->SetPosition(from + (to - from) * f);
                  return true;
                },
                Nothing);
}

Routine Utils::Fade(Ref<CanvasGroup> group, float duration, AnimationCurve curve, bool isActive) {
  const float from = isActive ? 0.0f : 1.0f;
  const float to = isActive ? 1.0f : 0.0f;
  return Motion(
      duration, std::move(curve),
      [group] {
        if (!group) return false;
        group->interactable = false;
        return true;
      },
      [group, from, to](float f) {
        if (!group) return false;
        group->alpha = from + (to - from) * f;
        return true;
      },
      [group, isActive] {
        // Reached only after the final alpha is set, so a fade stopped midway does not restore
        // interaction.
        if (group) group->interactable = isActive;
      });
}

}  // namespace game

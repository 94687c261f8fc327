/*
 * Shows the stages up to a level and animates the one just reached. UpdateDecorations sets the
 * visibility of each child; only a hidden child at index, with showSparkle set, goes through Grow.
 */
#include "game/economy/room_decorations.h"

#include <algorithm>
#include <cmath>

#include "engine/core/objects.h"
#include "engine/core/time.h"

namespace game {

using namespace engine;

int RoomDecorations::DecorationsCount() const { return transform().childCount(); }

void RoomDecorations::UpdateDecorations(int index, bool showSparkle) {
  Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& stage = t.GetChild(i).gameObject();
    const bool shown = i <= index;
    // A stage that is already active skips this branch, so a repeated call does not replay the
    // growth.
    if (shown && showSparkle && i == index && !stage.activeSelf()) {
      StopAllCoroutines();
      stage.SetActive(true);
      StartCoroutine(Grow(Ref<GameObject>(stage)));
      if (sparkleEffect) {
        GameObject& fx = Instantiate(sparkleEffect, &t);
        fx.transform().SetPosition(stage.transform().position());
      }
      continue;
    }
    stage.SetActive(shown);
  }
}

Routine RoomDecorations::Grow(Ref<GameObject> stage) {
  GameObject* g = stage.get();
  if (!g) co_return;
  const Vec3 full = g->transform().localScale;
  for (float t = 0; t < growSeconds; t += Time::deltaTime) {
    if (GameObject* s = stage.get()) {
      // At k = 0 the factor e is 0 and the max holds it at 0.01; at k = 0.75 it is about 1.04.
      const float k = t / growSeconds;
      // A little overshoot so the new piece lands with a bounce.
      const float e = 1.0f + 0.15f * std::sin(k * Mathf::PI) - (1.0f - k) * (1.0f - k);
      s->transform().localScale = full * std::max(0.01f, e);
    }
    co_await NextFrame{};
  }
  // The loop ends before k reaches 1, so the exact size is set here.
  if (GameObject* s = stage.get()) s->transform().localScale = full;
}

}  // namespace game

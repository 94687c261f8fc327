/*
 * Animates the payout with two independent components: FlyingCoins moves a coin to its target and
 * reports it to the receiver, and NumberAnimator runs a count in a text from a coroutine started
 * in Awake.
 */
#include "game/economy/flying_coins.h"

#include <cfenv>
#include <cmath>
#include <random>
#include <string>

#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/character/character_builder.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"

namespace game {

using namespace engine;

void FlyingCoins::Awake() { self_ = dynamic_cast<RectTransform*>(&transform()); }

void FlyingCoins::SetTarget(RectTransform& newTarget, CoinReceiver* recap) {
  target = newTarget;
  outroScript = recap;
}

void FlyingCoins::Update() {
  RectTransform* goal = target.get();
  if (!goal) return;
  const Vec3 to = goal->position();
  const Vec3 from = transform().position();
  // Clamping stops a long frame from overshooting: at speed 10, any frame of 0.1 s or more lands
  // exactly on the target.
  const float k = Mathf::Clamp01(Time::deltaTime * tweenSpeed);
  const Vec3 now = from + (to - from) * k;
  transform().SetPosition(now);
  // Measured after the move: from 60 units away, a 1/60 s frame covers a sixth, leaving 50, so the
  // coin arrives.
  if (glm::length(to - now) > kArriveDistance) return;
  if (outroScript) outroScript->AddCoin();
  if (HapticManager* h = HapticManager::instance.get()) h->LightHaptic();
  if (SoundManager* s = SoundManager::instance.get()) s->TriggerSound(4);
  // Without a target, Update returns early, so the coin cannot be counted twice.
  target = nullptr;
  Destroy(gameObject());
}

std::string NumberAnimator::Format(float value) {
  // The default rounding mode rounds halves to the even neighbour.
  return std::to_string(std::lrint(value));
}

void NumberAnimator::Awake() { StartCoroutine(Count()); }

Routine NumberAnimator::Count() {
  std::mt19937& random = CharacterBuilder::Random();  // the game's one seeded source
  const float lo = std::min(value_x, value_y), hi = std::max(value_x, value_y);
  // The distribution excludes its upper bound; one float step up lets `hi` itself be drawn.
  const float v = std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(random);
  float t = 0.0f;
  // A zero duration skips the loop, and with it the division by `duration`.
  while (t < duration) {
    t += Time::deltaTime;
    if (Text* label = text.get()) label->text = Format(v * curve.Evaluate(std::min(t / duration, 1.0f)));
    co_await NextFrame{};
  }
  if (Text* label = text.get()) label->text = Format(value_y);
}

}  // namespace game

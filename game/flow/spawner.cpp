/*
 * Counts frame time up to a random delay, then clones a randomly picked template near the spawner
 * and starts its walk clip.
 */
#include "game/flow/spawner.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/math/math.h"
#include "game/thriftshop/scenery_random.h"

namespace game {

using namespace engine;

void SPAWNER::Update() {
  // Both values start at 0 and the comparison is strict, so the first walker needs only some
  // counted time, not a full delay.
  if (randomTime < timeCounter) {
    SpawnWalker();
    timeCounter = 0.0f;
    randomTime = float(RandomInt(1, 3));
  }
  timeCounter += Time::deltaTime;
}

void SPAWNER::SpawnWalker() {
  std::vector<int> usable;
  for (int i = 0; i < int(characters.size()); ++i)
    if (characters[size_t(i)]) usable.push_back(i);
  if (usable.empty()) {
    if (!warnedEmpty_) Log("SPAWNER " + name() + ": no walker templates, the street stays empty");
    warnedEmpty_ = true;
    return;
  }
  // Holds an index into characters, not usable, because the clip depends on it: with only slots 0
  // and 5 filled, drawing 1 gives coin 5 and the male clip.
  coin = usable[size_t(RandomInt(0, int(usable.size()) - 1))];

  // A negative sideRange counts as 0.
  const float side = RandomFloat(-1.0f, 1.0f) * std::max(0.0f, sideRange);
  const float turn = deviation > 0.0f ? RandomFloat(-deviation, deviation) : 0.0f;
  const Vec3 position = transform().position() + transform().right() * side;
  const Quat rotation = transform().rotation() * QuatAngleAxis(turn, Vec3(0.0f, 1.0f, 0.0f));

  // Walkers belong to the street, so they go when the street does instead of walking on forever
  // after the spawner and its destroyer are gone.
  Transform* street = transform().parent();
  GameObject& walker = Instantiate(characters[size_t(coin)], street);
  walker.transform().SetPositionAndRotation(position, rotation);
  if (Animator* a = walker.GetComponentInChildren<Animator>())
    a->Play(WalkClipFor(coin));
}

}  // namespace game

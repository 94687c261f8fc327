/*
 * Spawns comment bubbles in a loop: draw a random delay, count frame time up to it, spawn, then
 * ask for a new delay.
 */
#include "game/social/spawn_comments.h"

#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/thriftshop/scenery_random.h"

namespace game {

using namespace engine;

void SpawnComments::Update() {
  if (timerFlag) {
    timer = RandomFloat(0.0f, 2.0f);
    timerFlag = false;
    timerStart = true;
  }
  if (!timerStart) return;
  actualTime += Time::deltaTime;
  if (timer <= actualTime) {
    if (textSpawn) {
      // Children are in order of arrival, so child 0 is the oldest; a maxBubbles of 0 or less
      // removes the limit.
      if (maxBubbles > 0 && transform().childCount() >= maxBubbles) Destroy(transform().GetChild(0).gameObject());
      Instantiate(textSpawn, &transform());
    }
    timerFlag = true;
    actualTime = 0.0f;
  }
}

}  // namespace game

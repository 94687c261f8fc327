/*
 * Sets a named trigger on the animator beside it, looked up afresh on each call; without an
 * animator the request is only logged, with the object and trigger named.
 */
#include "game/thriftshop/anim_trigger.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

using namespace engine;

void AnimTrigger::Fire(const char* trigger) {
  if (Animator* a = GetComponent<Animator>())
    a->SetTrigger(trigger);
  else
    Log("AnimTrigger on " + gameObject().name + " has no animator for \"" + std::string(trigger) + "\"");
}

void AnimTrigger::goBackToIdle() { Fire("IntroBackIdle"); }
void AnimTrigger::goToOtherIdle() { Fire("OtherIdle"); }
void AnimTrigger::goToIdle() { Fire("IntroIdle"); }
void AnimTrigger::goToLoop() { Fire("loop"); }

}  // namespace game

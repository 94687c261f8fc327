/*
 * Sends one trigger to four animators, passing over unset ones; ToggleDoor leaves the flipping of
 * isOpen to Open.
 */
#include "game/thriftshop/bus_control.h"

#include "engine/anim/animator.h"

namespace game {

using namespace engine;

void BusControl::Open(bool open) {
  const char* trigger = open ? "Open" : "Close";
  for (const Ref<Animator>* a : {&Door1, &Door2, &StopSign1, &StopSign3})
    if (Animator* animator = a->get()) animator->SetTrigger(trigger);
  isOpen = !isOpen;
}

void BusControl::ToggleDoor() { Open(!isOpen); }

}  // namespace game

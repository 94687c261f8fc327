#include "game/tailoring/iron_activator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/tailoring/ironing.h"

namespace game {

using namespace engine;

void IronActivator::OnTriggerEnter(Collider& /*other*/) {
  Log("ENTER");
  if (Ironing* ironing = ironingScript.get()) ironing->activated = true;
}

void IronActivator::OnTriggerExit(Collider& other) {
  Log("EXIT!");
  Log(other.gameObject().name);
  if (Ironing* ironing = ironingScript.get()) ironing->activated = false;
}

}  // namespace game

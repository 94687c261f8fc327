#include "game/tailoring/iron_activator.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/tailoring/ironing.h"

namespace game {

using namespace engine;

void IronActivator::OnTriggerEnter(Collider& /*other*/) {
  Log("ENTER");
  ++overlaps_;
  if (Ironing* ironing = ironingScript.get()) ironing->activated = true;
}

void IronActivator::OnTriggerExit(Collider& other) {
  Log("EXIT!");
  Log(other.gameObject().name);
  overlaps_ = std::max(overlaps_ - 1, 0);
  // Leaving one collider while still on another (the top while on the skirt) keeps the contact.
  if (Ironing* ironing = ironingScript.get()) ironing->activated = overlaps_ > 0;
}

}  // namespace game

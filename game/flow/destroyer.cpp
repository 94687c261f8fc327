#include "game/flow/destroyer.h"

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/physics/collider.h"

namespace game {

using namespace engine;

void DESTROYER::OnTriggerEnter(Collider& other) {
  GameObject& target = other.gameObject();
  if (target.isDestroying()) return;
  // A volume placed over the street's own geometry must not take the street (and itself) with it.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (&t->gameObject() == &target) {
      Log("DESTROYER " + name() + ": ignores " + target.name + ", which holds the destroyer");
      return;
    }
  Destroy(target);
}

}  // namespace game

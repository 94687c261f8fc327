/*
 * Destroys the owning object on request, unless its destruction is already pending.
 */
#include "game/flow/auto_delete.h"

#include "engine/core/objects.h"

namespace game {

void AutoDelete::TextDestroy() {
  if (!gameObject().isDestroying()) engine::Destroy(gameObject());
}

}  // namespace game

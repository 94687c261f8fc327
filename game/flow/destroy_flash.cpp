/*
 * Schedules the object's destruction at Start, kLifetime seconds ahead.
 */
#include "game/flow/destroy_flash.h"

#include "engine/core/objects.h"

namespace game {

void DestroyFlash::Start() { engine::Destroy(gameObject(), kLifetime); }

}  // namespace game

/*
 * Removes its own object at start when the saved CharNotif value is 1.
 */
#include "game/flow/notif_off.h"

#include "engine/core/objects.h"
#include "engine/storage/prefs.h"
#include "game/flow/saved_keys.h"

namespace game {

using namespace engine;

void NotifOff::Start() {
  if (Prefs::GetInt(keys::CharNotif) == 1) Destroy(gameObject());
}

}  // namespace game

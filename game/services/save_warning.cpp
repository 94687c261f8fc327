/*
 * Shows a notice once per run when the store is persistent but read-only, then hides it on a
 * timer.
 */
#include "game/services/save_warning.h"

#include "engine/core/log.h"
#include "engine/storage/prefs.h"
#include "game/services/utils.h"

namespace game {

void SaveWarning::Start() {
  const engine::KeyValueStore& store = engine::Prefs::Current();
  if (shown_ || !store.persistent() || !store.readOnly()) return;
  shown_ = true;
  Utils::SetVisible(notice, true);
  engine::Log(std::string("Save warning shown: ") + kText);
  // The callback captures this copy, so it does not depend on the component.
  engine::Ref<engine::GameObject> shown = notice;
  Invoke("HideSaveWarning", showSeconds, [shown] { Utils::SetVisible(shown, false); });
}

}  // namespace game

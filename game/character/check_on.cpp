/*
 * Gathers the toggles under `parent` and leaves just the saved character's switched on, with
 * SwitchOnOnly doing the switching.
 */
#include "game/character/check_on.h"

#include "engine/storage/prefs.h"
#include "engine/ui/toggle.h"
#include "game/character/toggle_choice.h"
#include "game/flow/saved_keys.h"

namespace game {

using namespace engine;

void CheckOn::Awake() {
  instance = this;
  CollectToggles();
}

void CheckOn::CollectToggles() {
  toggles.clear();
  if (GameObject* p = parent.get())
    for (Toggle* t : p->GetComponentsInChildren<Toggle>(true)) toggles.emplace_back(*t);
}

void CheckOn::IconChange() {
  if (toggles.empty()) CollectToggles();
  // Null entries stay in the list, so each position still matches its character's index.
  std::vector<Toggle*> live;
  for (auto& t : toggles) live.push_back(t.get());
  SwitchOnOnly(live, Prefs::GetInt(keys::Icon, 0), "CheckOn");
}

}  // namespace game

/*
 * Saves an edited player name and refreshes the places that show it. The label is filled from
 * Prefs, not from the field, so it shows what was stored.
 */
#include "game/social/set_name.h"

#include "engine/core/objects.h"
#include "engine/storage/prefs.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/character/check_on.h"
#include "game/flow/saved_keys.h"
#include "game/social/player_name.h"
#include "game/social/gallery_username.h"

namespace game {

using namespace engine;

void SetName::Refresh() {
  if (Text* t = tmp1.get()) ShowPlayerName(*t, Prefs::GetString(keys::Username, ""));
  if (InputField* field = tmp.get()) field->characterLimit = kMaxNameLength;
  if (CheckOn* toggles = avatarToggles.get()) toggles->IconChange();
}

void SetName::onFinish() {
  InputField* field = tmp.get();
  if (!field) return;
  const std::string typed = field->text.get();
  if (!IsUsableName(typed)) return;
  // The save comes before both refreshes, because Refresh reads the name back from Prefs; an
  // unusable name has already returned, keeping the old one.
  Prefs::SetString(keys::Username, CleanPlayerName(typed));
  Refresh();
  for (GalleryUsername* header : FindObjectsOfType<GalleryUsername>()) header->Refresh();
}

}  // namespace game

/*
 * Copies the saved name and one face sprite into up to two texts and two images, skipping unset
 * ones.
 */
#include "game/social/gallery_username.h"

#include "engine/storage/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/flow/saved_keys.h"
#include "game/social/player_name.h"

namespace game {

using namespace engine;

void GalleryUsername::Refresh() {
  const std::string name = Prefs::GetString(keys::Username, "");
  for (Text* t : {tmp.get(), tmp2.get()})
    if (t) ShowPlayerName(*t, name);
  std::shared_ptr<Sprite> face;
  if (avatar) {
    face = avatar();
  } else {
    const int index = Prefs::GetInt(keys::Icon, 0);
    // An index outside the list leaves both images as they were, though the names above have
    // already changed.
    if (index < 0 || index >= int(icons.size())) return;
    face = icons[size_t(index)];
  }
  for (UIImage* i : {icon.get(), icon2.get()})
    if (i) i->sprite = face;
}

}  // namespace game

/*
 * On start, reads the saved character number and activates every garment in that character's list;
 * a number without a list is logged and changes nothing.
 */
#include "game/character/character_clothe.h"

#include <string>

#include "engine/core/log.h"
#include "engine/storage/prefs.h"
#include "game/flow/saved_keys.h"

namespace game {

using namespace engine;

void CharacterClothe::Start() {
  clotheNumber = Prefs::GetInt(keys::Icon, 0);
  ChangeBackDefault();
}

void CharacterClothe::ChangeBackDefault() {
  if (clotheNumber < 0 || clotheNumber >= int(clotheLists.size())) {
    Log("CharacterClothe: no clothes for character " + std::to_string(clotheNumber) + " (" +
        std::to_string(clotheLists.size()) + " lists)");
    return;
  }
  // This only switches on; the other lists are not touched.
  for (auto& c : clotheLists[size_t(clotheNumber)].clothes)
    if (GameObject* g = c.get()) g->SetActive(true);
}

}  // namespace game

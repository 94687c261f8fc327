/*
 * Maps the panel's clothing category to its preference keys, reads the numbers saved under them
 * and hands each to SwitchOnOnly with the matching set of child toggles. In the shop it returns
 * before reading any key.
 */
#include "game/character/auto_toggle.h"

#include <string_view>

#include "engine/storage/prefs.h"
#include "game/character/toggle_choice.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"

namespace game {

using namespace engine;

namespace {
struct OutfitKeys {
  std::string_view option, colour;  // colour empty: the category has no colours
};

OutfitKeys KeysOf(ClotheType c) {
  switch (c) {
    case ClotheType::top: return {keys::TopNum, keys::TopColor};
    case ClotheType::bottom: return {keys::BotNum, keys::BotColor};
    case ClotheType::dress: return {keys::DressNum, keys::DressColor};
    case ClotheType::waist: return {keys::WaistNum, {}};
    case ClotheType::hip: return {keys::HipNum, {}};
    case ClotheType::shoe: return {keys::ShoeNum, {}};
    case ClotheType::hair: return {keys::HairNum, {}};
    case ClotheType::acce: return {keys::AcceNum, {}};
  }
  // Reached only by a value outside the enumerators, which is then treated as a top.
  return {keys::TopNum, keys::TopColor};
}
}  // namespace

void AutoToggle::Restore() {
  // Without a game manager the saved outfit is restored.
  if (GameManager* gm = GameManager::instance.get(); gm && gm->isShop) {
    // What follows restores a look; the change handlers must not treat it as a purchase.
    gm->isChanging = true;
    // The flag has to be up before any toggle moves; num and num2 are left as they were.
    SwitchOnOnly(ChildToggles(transform()), 0, "AutoToggle " + gameObject().name);
    return;
  }
  const OutfitKeys k = KeysOf(clothing);
  num = Prefs::GetInt(k.option, 0);
  SwitchOnOnly(ChildToggles(transform()), num, "AutoToggle " + gameObject().name);
  // Categories without colours end here, with num2 untouched.
  if (k.colour.empty()) return;
  num2 = Prefs::GetInt(k.colour, 0);
  if (GameObject* colours = colorObject.get())
    SwitchOnOnly(ChildToggles(colours->transform()), num2, "AutoToggle " + gameObject().name + " colours");
}

}  // namespace game

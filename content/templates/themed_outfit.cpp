// The themed outfit of the themed levels: its props beside the model (shown as the level spawns)
// and the pieces she puts on with the garment when the intro ends. Every level carries them,
// hidden; only a themed catalogue entry switches them on.

#include "content/art/character_parts.h"
#include "content/art/theme_props.h"
#include "content/templates/templates.h"
#include "content/templates/tool_steps.h"
#include "game/character/change_outfit.h"
#include "game/flow/level_manager.h"

namespace content {

using namespace engine;

void AddThemedOutfit(GameObject& root, Transform& model, game::LevelManager& runtime, game::ChangeOutfit& outfit) {
  // The rail stands on the far side from the order card, its arm and the costume on it toward
  // her; the wand leans on its pole.
  GameObject& rail = Model("ThemeRail", root.transform(), ThemeRailMesh());
  rail.transform().localPosition = {-0.8f, 0.0f, 0.35f};
  GameObject& wand = Model("ThemeWand", root.transform(), ThemeWandMesh());
  wand.transform().localPosition = {-0.86f, 0.0f, 0.28f};
  wand.transform().SetLocalEulerAngles({0, 0, -8});
  for (GameObject* g : {&rail, &wand}) {
    g->SetActive(false);
    runtime.hangerSailor.emplace_back(*g);
  }

  // Worn from the end of the intro on, over whatever the styling step gives her.
  for (auto [name, mesh] : {std::pair{"ThemeTiara", ThemeTiaraMesh()}, std::pair{"ThemeChoker", ThemeChokerMesh()}}) {
    GameObject& piece = Model(name, model, mesh);
    piece.SetActive(false);
    runtime.clothesSailor.emplace_back(piece);
    outfit.sailorMoonAccessories.emplace_back(piece);
  }
}

}  // namespace content

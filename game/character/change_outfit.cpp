/*
 * Both public operations collect the player's direct children afresh, switch them by tag in
 * ShowTagged, then set the themed extras to match.
 */
#include "game/character/change_outfit.h"

namespace game {

using namespace engine;

void ChangeOutfit::CollectChildren() {
  childs.clear();
  // With no player the list stays empty and ShowTagged changes nothing.
  if (!player) return;
  Transform& t = player->transform();
  for (int i = 0; i < t.childCount(); ++i) childs.emplace_back(t.GetChild(i).gameObject());
}

void ChangeOutfit::ShowTagged(bool showDefault) {
  for (auto& c : childs) {
    GameObject* g = c.get();
    if (!g) continue;
    // Children with neither tag keep their state.
    if (g->CompareTag("DefaultCloth")) g->SetActive(showDefault);
    if (g->CompareTag("ActualCloth")) g->SetActive(!showDefault);
  }
}

void ChangeOutfit::initialClothes() {
  CollectChildren();
  ShowTagged(true);
  if (isSailorMoon)
    for (auto& a : sailorMoonAccessories)
      if (a) a->SetActive(false);
}

void ChangeOutfit::changeClothes() {
  CollectChildren();
  ShowTagged(false);
  if (isSailorMoon)
    for (auto& a : sailorMoonAccessories)
      if (a) a->SetActive(true);
  // Only hidden here; initialClothes does not bring it back.
  if (hanger) hanger->SetActive(false);
}

}  // namespace game

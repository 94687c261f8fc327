/*
 * Tries fabrics and colours on the character's top and bottom together and puts their own look
 * back. Garment slot 1 is handled as the top and slot 0 as the bottom. Awake records the materials
 * they wear, which the two ways back rely on, so it has to run before anything is tried on. The
 * changes go through the shared CustomizeStep, which is pointed at the top first and then the
 * bottom, so it is left on the bottom when both exist.
 */
#include "game/styling/bottom_and_top.h"

#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/storage/prefs.h"
#include "game/character/character_clothe.h"
#include "game/flow/saved_keys.h"
#include "game/styling/customize_step.h"

namespace game {

using namespace engine;

namespace {
// Passes null through, so it can wrap Garment directly.
SkinnedMeshRenderer* RendererOf(GameObject* g) { return g ? g->GetComponent<SkinnedMeshRenderer>() : nullptr; }
}  // namespace

// Null when the saved character or the slot has no entry. Only the upper bound of slot is tested,
// so it must not be negative.
GameObject* BottomAndTop::Garment(int slot) const {
  CharacterClothe* c = characterClothe.get();
  if (!c || clotheNumber < 0 || clotheNumber >= int(c->clotheLists.size())) return nullptr;
  const auto& clothes = c->clotheLists[size_t(clotheNumber)].clothes;
  return slot < int(clothes.size()) ? clothes[size_t(slot)].get() : nullptr;
}

void BottomAndTop::Awake() {
  clotheNumber = Prefs::GetInt(keys::Icon, 0);
  if (auto* top = RendererOf(Garment(1))) {
    TopMaterial = top->sharedMaterials();
    if (!TopMaterial.empty() && TopMaterial[0]) {
      TopTexture = TopMaterial[0]->mainTexture();
      topTempMaterial = {TopMaterial[0], TopMaterial[0]};
    }
  }
  if (auto* bottom = RendererOf(Garment(0))) {
    BottomMaterial = bottom->sharedMaterials();
    if (!BottomMaterial.empty() && BottomMaterial[0]) {
      BottomTexture = BottomMaterial[0]->mainTexture();
      bottomTempMaterial = {BottomMaterial[0], BottomMaterial[0]};
    }
  }
}

void BottomAndTop::ChangeTexture(int index) {
  CustomizeStep* step = customizeStep.get();
  if (!step) return;
  // Index 0 means no fabric: the recorded materials go back on and the step is left without a
  // target.
  if (index == 0) {
    step->targetModel = nullptr;
    step->currentState = 0;
    if (auto* top = RendererOf(Garment(1))) top->SetSharedMaterials(TopMaterial);
    if (auto* bottom = RendererOf(Garment(0))) bottom->SetSharedMaterials(BottomMaterial);
    return;
  }
  const ClotheColorList* colours =
      clotheNumber >= 0 && clotheNumber < int(clotheColorList.size()) ? &clotheColorList[size_t(clotheNumber)] : nullptr;
  // A missing colour list or entry falls back to colour 0.
  auto colourOf = [colours](int slot) {
    return colours && slot < int(colours->clothesColor.size()) ? colours->clothesColor[size_t(slot)] : 0;
  };
  // Garment slots and colour entries run in opposite order: the top is garment 1 with colour entry
  // 0, the bottom is garment 0 with colour entry 1.
  for (auto [slot, state, colour] : {std::tuple{1, CustomizeStates::topState, 0},
                                     std::tuple{0, CustomizeStates::bottomState, 1}}) {
    GameObject* g = Garment(slot);
    if (!g) continue;
    // ChangeMaterial is given only the fabric index, so the garment, state and colour are set on
    // the step first, anew for each garment.
    step->targetModel = &g->transform();
    step->currentState = int(state);
    step->currentColorIndex = colourOf(colour);
    step->ChangeMaterial(index);
  }
}

void BottomAndTop::ChangeColor(int index) {
  num = index;
  CustomizeStep* step = customizeStep.get();
  // The index picks from the step's colorTextures; one outside the list leaves both garments
  // unchanged.
  if (!step || index < 0 || index >= int(step->colorTextures.size())) return;
  for (auto [slot, state] : {std::pair{1, CustomizeStates::topState}, std::pair{0, CustomizeStates::bottomState}}) {
    GameObject* g = Garment(slot);
    auto* r = RendererOf(g);
    if (!r) continue;
    step->targetModel = &g->transform();
    step->currentState = int(state);
    step->currentMaterial = r->material();
    // The tint returns to white along with the new texture, so an earlier tint does not carry
    // over.
    step->currentMaterial->SetColor(Color::white());
    step->currentMaterial->SetMainTexture(step->colorTextures[size_t(index)]);
  }
}

void BottomAndTop::GoBackDefault() {
  if (CustomizeStep* step = customizeStep.get()) {
    step->targetModel = nullptr;
    step->currentState = 0;
  }
  // A fabric tried on replaced the garments' materials: their own go back on first.
  if (auto* top = RendererOf(Garment(1)); top && !TopMaterial.empty()) top->SetSharedMaterials(TopMaterial);
  // An empty list means Awake found no materials for this garment, so it keeps what it wears.
  if (auto* bottom = RendererOf(Garment(0)); bottom && !BottomMaterial.empty()) bottom->SetSharedMaterials(BottomMaterial);
  // The default texture and colour are written after the materials are back. In the opposite order
  // they would go onto the tried-on material, which is then replaced.
  if (auto* top = RendererOf(Garment(1))) {
    top->material()->SetMainTexture(defaultTopTexture);
    top->material()->SetColor(defaultTopColor);
  }
  if (auto* bottom = RendererOf(Garment(0))) {
    bottom->material()->SetMainTexture(defaultBottomTexture);
    bottom->material()->SetColor(defaultBottomColor);
  }
}

}  // namespace game

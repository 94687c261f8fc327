/*
 * Runs a step in which one garment's material and colour are changed and its model is turned.
 * Choosing a tab sets the target model, copies its material into materialList and hides the tab
 * bar. Changes go to currentMaterial first, and ApplyToModel then puts a copy of it on the
 * renderer. The three material flags, set by AssignState, decide which texture list a colour index
 * refers to.
 */
#include "game/styling/single_garment_customize.h"

#include <algorithm>

#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/event_handlers.h"
#include "game/economy/unlockable_items.h"
#include "game/flow/steps_manager.h"

namespace game {

using namespace engine;

void SingleGarmentCustomize::OnStepStart() {
  Step::OnStepStart();
  StartCoroutine(StartState());
  // Kept so that ResetRotationOfModel can undo the player's turning when the step ends.
  if (Transform* model = charModel.get()) oriRotation = model->localRotation;
  if (Transform* bar = customizeTopBarUI.get()) bar->gameObject().SetActive(true);
}

Routine SingleGarmentCustomize::StartState() {
  if (Transform* bar = customizeTopBarUI.get())
    for (int i = bar->childCount() - 1; i >= 0; --i)
      if (!bar->GetChild(i).gameObject().activeSelf()) Destroy(bar->GetChild(i).gameObject());
  // Gives the removals above the rest of the frame before OnStateChange walks the bar's children.
  co_await WaitForEndOfFrame{};
  currentState = 0;
  OnStateChange();
}

void SingleGarmentCustomize::ChangeState(CustomStateTag& tag) {
  currentState = tag.thisState;
  if (Transform* target = tag.modelTarget.get()) {
    // Must be set first, as AddDefaultMaterial reads the renderer from targetModel. A tab without
    // a target keeps the previous model.
    targetModel = target;
    AddDefaultMaterial();
  }
  OnStateChange();
  SelectionStateChange(false);
}

void SingleGarmentCustomize::OnStateChange() {
  Transform* bar = customizeTopBarUI.get();
  if (!bar) return;
  for (int i = 0; i < bar->childCount(); ++i)
    if (auto* tag = bar->GetChild(i).GetComponent<CustomStateTag>()) tag->SetState(tag->thisState == currentState);
}

void SingleGarmentCustomize::SelectionStateChange(bool active) {
  if (Transform* bar = customizeTopBarUI.get()) bar->gameObject().SetActive(active);
  if (Transform* next = nextStepButton.get()) next->gameObject().SetActive(active);
  // Only showing the bar goes back to state 0; hiding it keeps the state ChangeState has just set.
  if (active) {
    currentState = 0;
    OnStateChange();
  }
}

void SingleGarmentCustomize::AddDefaultMaterial() {
  Transform* target = targetModel.get();
  auto* renderer = target ? target->GetComponent<SkinnedMeshRenderer>() : nullptr;
  std::shared_ptr<Material> worn = renderer ? renderer->sharedMaterial() : nullptr;
  // Compares pointers, not contents, so an equal-looking copy still counts as a new material.
  if (!worn || std::find(materialList.begin(), materialList.end(), worn) != materialList.end()) return;
  // The step edits its own copy; the garment's material is shared with the catalogue.
  auto own = Material::Instantiate(*worn);
  // AssignState recognises materials by exact name, so the copy has to carry it.
  own->name = worn->name;
  // Slot 0 holds the garment's own material and is replaced, so the list does not grow with each
  // garment.
  if (materialList.empty()) materialList.push_back(own);
  else materialList[0] = own;
  currentMaterial = own;
  currentColor = own->GetTexture("_BaseMap");
  auto it = std::find(colorTextures.begin(), colorTextures.end(), currentColor);
  // -1 means the texture is not among the plain colours; it fails the range check in
  // ChangeColorTexture, which then leaves the texture alone.
  currentColorIndex = it == colorTextures.end() ? -1 : int(it - colorTextures.begin());
  AssignState();
}

void SingleGarmentCustomize::AssignState() {
  const std::string name = currentMaterial ? currentMaterial->name : "";
  glitterState = name == "Glitter";
  dantelleState = name == "Dantelle";
  organzaState = name == "Organza";
  normalState = !glitterState && !dantelleState && !organzaState;
}

void SingleGarmentCustomize::ChangeColorTexture(int index) {
  UnlockableItems* registry = UnlockableItems::instance.get();
  // top_ chooses whose locks are asked. A locked colour only brings up the prompt and changes
  // neither the material nor the stored index.
  if (registry && (top_ ? registry->ColorCheckStateLockedTop(index) : registry->ColorCheckStateLockedBottom(index))) {
    if (top_) registry->PromptUnlockTop(index, true, false);
    else registry->PromptUnlockBottom(index, true, false);
    return;
  }
  const auto& list = glitterState    ? glitterColorTextures
                     : dantelleState ? dantelleColorTextures
                     : organzaState  ? organzaColorTextures
                                     : colorTextures;
  // Stored even when the present list is too short. Index 7 does nothing with 5 organza textures,
  // but takes effect after a change to a material with 10.
  currentColorIndex = index;
  if (currentMaterial && index >= 0 && index < int(list.size()) && list[size_t(index)]) {
    currentMaterial->SetTexture("_BaseMap", list[size_t(index)]);
    const Color tint = currentMaterial->GetColor("_BaseColor");
    // White lets the texture show in its own colours. Alpha is kept, so 0.4 stays 0.4, but 0
    // becomes 1 so the garment does not vanish.
    currentMaterial->SetColor("_BaseColor", Color(1, 1, 1, tint.a > 0.0f ? tint.a : 1.0f));
    currentColor = list[size_t(index)];
  }
  ApplyToModel();
}

void SingleGarmentCustomize::ChangeMaterial(int index) {
  UnlockableItems* registry = UnlockableItems::instance.get();
  if (registry &&
      (top_ ? registry->TextureCheckStateLockedTop(index) : registry->TextureCheckStateLockedBottom(index))) {
    // The last argument is true here and false in ChangeColorTexture, which is all that sets the
    // two requests apart.
    if (top_) registry->PromptUnlockTop(index, true, true);
    else registry->PromptUnlockBottom(index, true, true);
    return;
  }
  if (index < 0 || index >= int(materialList.size()) || !materialList[size_t(index)]) return;
  currentMaterial = materialList[size_t(index)];
  // Has to come before ChangeColorTexture, which picks its list by these flags.
  AssignState();
  ChangeColorTexture(currentColorIndex);
  // Still needed after the call above, which returns before applying anything when the colour is
  // locked.
  ApplyToModel();
}

void SingleGarmentCustomize::ApplyToModel() {
  Transform* target = targetModel.get();
  auto* renderer = target ? target->GetComponent<SkinnedMeshRenderer>() : nullptr;
  // The renderer gets a copy, so later edits to currentMaterial stay invisible until this runs
  // again.
  if (renderer && currentMaterial) renderer->SetSharedMaterial(Material::Instantiate(*currentMaterial));
}

void SingleGarmentCustomize::Rotate(const PointerEventData& drag) {
  // Only the direction of the drag counts, as the speed comes from rotateSpeed. A delta of zero
  // clears both flags.
  rotateRight = drag.delta.x > 0.0f;
  rotateLeft = drag.delta.x < 0.0f;
}

void SingleGarmentCustomize::RotateModel(float degreesPerSecond) {
  // Meant to be called once per frame: 90 degrees per second over 0.02 s turns the model by 1.8
  // degrees.
  if (Transform* model = charModel.get()) model->Rotate(Vec3(0, 1, 0), Time::deltaTime * degreesPerSecond);
}

void SingleGarmentCustomize::Update() {
  Transform* model = charModel.get();
  if (!model) return;
  // Unlike the full styling step, the flags turn the model whether or not the pointer is held.
  if (rotateRight) model->Rotate(Vec3(0, 1, 0), -rotateSpeed * Time::deltaTime);
  if (rotateLeft) model->Rotate(Vec3(0, 1, 0), rotateSpeed * Time::deltaTime);
}

void SingleGarmentCustomize::ResetRotationOfModel() {
  if (Transform* model = charModel.get()) model->localRotation = oriRotation;
}

void SingleGarmentCustomize::OnStepEnd() {
  Step::OnStepEnd();
  // Comes before the reset, since a flag still set would let Update turn the model away from the
  // restored rotation.
  StopRotation();
  ResetRotationOfModel();
}

void SingleGarmentCustomize::NextStepButton() {
  if (StepsManager* steps = StepsManager::instance.get()) steps->NextStep();
}

}  // namespace game

/*
 * Holds one level's runtime: it publishes itself as the current instance, turns the level's flags
 * into skipped steps and hidden buttons, and starts play. The flags, handsOnKinds and the hands-on
 * registrations must be in place before delaySkip, which reads them once. Skipping is one-way
 * here, since nothing sets skipStep back to false.
 */
#include "game/flow/level_manager.h"

#include <algorithm>

#include "game/character/change_outfit.h"
#include "game/character/character_builder.h"
#include "game/character/player_character.h"
#include "game/flow/game_manager.h"
#include "game/flow/step.h"
#include "game/flow/steps_manager.h"

namespace game {

using namespace engine;

void LevelManager::Awake() {
  instance = this;
  if (auto* gm = GameManager::instance.get()) {
    if (!globalSliderParent) globalSliderParent = gm->globalSlider;
    if (!handModel) handModel = gm->handModel;
  }
}

void LevelManager::Skip(int index, Ref<GameObject>* button) {
  // An index outside custom or an empty entry is ignored, yet the button below is still hidden.
  if (index >= 0 && index < int(custom.size()))
    if (Step* s = custom[size_t(index)].get()) s->skipStep = true;
  if (button)
    if (GameObject* b = button->get()) b->SetActive(false);
}

void LevelManager::delaySkip() {
  if (!top) Skip(0, &topBar);
  if (!bottom) Skip(1, &bottomBar);
  if (!dress) Skip(2, &DressBar);
  if (!waist) Skip(3, &WaistBar);
  if (!hip) Skip(4, &HipBar);
  if (!shoe) Skip(5, nullptr);
  if (!hair) Skip(6, nullptr);
  if (!acce) Skip(7, nullptr);
  // A lock overrides the flags: with waist true but unlockBelts false, step 3 is still skipped.
  if (!unlockBelts) {
    Skip(3, &WaistBar);
    Skip(4, &HipBar);
  }
  if (!unlockHair) Skip(6, &HairBar);
  if (!unlockAccessories) Skip(7, &AcceBar);
  if (isSailorMoon)
    if (auto* outfit = changeOutfit.get()) outfit->isSailorMoon = true;
  SkipUnlistedHandsOn();
}

void LevelManager::RegisterHandsOn(std::string kind, Step& step) {
  handsOn.push_back({std::move(kind), Ref<Step>(&step)});
}

std::string LevelManager::HandsOnKindOf(const Step* step) const {
  // Without the null test, a null argument would match an entry whose step is gone.
  for (const HandsOnStep& h : handsOn)
    if (step && h.step.get() == step) return h.kind;
  return {};
}

void LevelManager::SkipUnlistedHandsOn() {
  // An empty handsOnKinds skips every registered step that still exists.
  for (HandsOnStep& h : handsOn)
    if (Step* s = h.step.get())
      if (std::find(handsOnKinds.begin(), handsOnKinds.end(), h.kind) == handsOnKinds.end())
        s->skipStep = true;
}

void LevelManager::StartLevel() {
  if (auto* builder = characterBuildingScript.get()) {
    // The character is built first, because the outfit is then saved from this builder.
    builder->BuildCharacter();
    PlayerCharacter::SaveWornOutfit(*builder);
  }
  if (auto* steps = stepManagerScript.get()) steps->StartLevel();
  if (!showHandModel)
    if (GameObject* hand = handModel.get()) hand->SetActive(false);
}

void LevelManager::Restart() {
  if (auto* gm = GameManager::instance.get()) gm->RestartLevel();
}

}  // namespace game

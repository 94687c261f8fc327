#include "game/styling/select_clothe_decoration.h"

#include "engine/core/log.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/steps_manager.h"

namespace game {

using namespace engine;

void SelectClotheDecoration::OnStepStart() {
  Step::OnStepStart();
  confirmed_ = false;
  HideAll();
}

void SelectClotheDecoration::HideAll() {
  for (const auto& d : decorations)
    if (GameObject* g = d.get()) g->SetActive(false);
}

void SelectClotheDecoration::SelectDecoration(int index) {
  HideAll();
  if (index < 0 || index >= int(decorations.size())) {
    Log("SelectDecoration: no decoration " + std::to_string(index));
    return;
  }
  if (GameObject* g = decorations[size_t(index)].get()) g->SetActive(true);
  currentIndex = index;
}

void SelectClotheDecoration::Confirm() {
  // A second press in the same frame (or a late one while the next step starts) must not count
  // the choice twice or skip a step.
  if (confirmed_) return;
  confirmed_ = true;
  if (currentIndex != correctIndex) {
    if (GameManager* gm = GameManager::instance.get()) {
      ++gm->numOfWrongAdjustments;
      gm->TriggerFeedback(false);
    }
  } else {
    PlayJournal::Verdict("green");  // a right choice shows nothing, but the run report counts it
  }
  if (StepsManager* steps = StepsManager::instance.get()) steps->NextStep();
}

}  // namespace game

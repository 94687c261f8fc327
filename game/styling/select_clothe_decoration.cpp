#include "game/styling/select_clothe_decoration.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/steps_manager.h"
#include "game/styling/drag_to_snap.h"

namespace game {

using namespace engine;

namespace {

DragToSnap* CarrierOf(const std::vector<Ref<GameObject>>& decorations, int index) {
  if (index < 0 || index >= int(decorations.size())) return nullptr;
  GameObject* piece = decorations[size_t(index)].get();
  return piece ? piece->GetComponent<DragToSnap>() : nullptr;
}

}  // namespace

void SelectClotheDecoration::OnStepStart() {
  Step::OnStepStart();
  confirmed_ = false;
  chosen_ = false;
  HideAll();
  ShowGuidance();
}

void SelectClotheDecoration::HideAll() {
  for (const auto& d : decorations)
    if (GameObject* g = d.get()) g->SetActive(false);
}

void SelectClotheDecoration::SelectDecoration(int index) {
  HideAll();
  if (index < 0 || index >= int(decorations.size())) {
    Log("SelectDecoration: no decoration " + std::to_string(index));
    chosen_ = false;  // nothing shows, so there is nothing to confirm
    ShowGuidance();
    return;
  }
  if (GameObject* g = decorations[size_t(index)].get()) g->SetActive(true);
  currentIndex = index;
  chosen_ = true;
  ShowGuidance();
}

void SelectClotheDecoration::Update() { ShowGuidance(); }

void SelectClotheDecoration::ShowGuidance() {
  if (GameObject* button = confirmButton.get()) button->SetActive(chosen_);
  Text* line = hint.get();
  if (!line) return;
  const DragToSnap* carrier = chosen_ ? CarrierOf(decorations, currentIndex) : nullptr;
  line->text = !chosen_ ? hintChoose : carrier && !carrier->snapped() ? hintCarry : hintSewn;
}

void SelectClotheDecoration::Confirm() {
  // A second press in the same frame (or a late one while the next step starts) must not count
  // the choice twice or skip a step.
  if (confirmed_) return;
  confirmed_ = true;
  // The garment leaves the step wearing its choice, carried on by hand or not.
  if (DragToSnap* carrier = chosen_ ? CarrierOf(decorations, currentIndex) : nullptr) carrier->SewOn();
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

/*
 * Passes the turn from part to part: CheckIfDone scans the children from the first, hands the step
 * to the first unfinished part and returns, and that part calls CheckIfDone again when it
 * finishes, until none is left.
 */
#include "game/tailoring/clothes_color_changer.h"

#include "engine/core/log.h"
#include "game/flow/play_journal.h"
#include "game/flow/steps_manager.h"
#include "game/tailoring/color_changer.h"

namespace game {

using namespace engine;

void ClothesColorChanger::OnStepStart() {
  Step::OnStepStart();
  CheckIfDone();
}

void ClothesColorChanger::CheckIfDone() {
  if (Transform* parent = colorChangerParent.get())
    for (int i = 0; i < parent->childCount(); ++i)
      if (auto* part = parent->GetChild(i).gameObject().GetComponent<ColorChanger>(); part && !part->IsDone()) {
        part->SetupClotheChanger(*this);
        return;
      }
  Done();
}

void ClothesColorChanger::Done() {
  Log("Color Done!");
  if (StepsManager* steps = StepsManager::instance.get()) steps->NextStep();
}

}  // namespace game

/*
 * Verdict calls store a flag besides showing the icon, and Start reapplies both flags, so it hides
 * only icons whose verdict has not come.
 */
#include "game/flow/step_ui_components.h"

#include "game/services/utils.h"

namespace game {

void StepUIComponents::Start() {
  Utils::SetVisible(tickIcon, completed_);
  Utils::SetVisible(crossIcon, failed_);
}

void StepUIComponents::StepComplete() {
  completed_ = true;
  Utils::SetVisible(tickIcon, true);
}

void StepUIComponents::StepFail() {
  failed_ = true;
  Utils::SetVisible(crossIcon, true);
}

void StepUIComponents::TurnOffConnector() { Utils::SetVisible(connector, false); }

}  // namespace game

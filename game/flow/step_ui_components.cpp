#include "game/flow/step_ui_components.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool show) {
  if (engine::GameObject* g = object.get()) g->SetActive(show);
}
}  // namespace

void StepUIComponents::Start() {
  Show(tickIcon, completed_);
  Show(crossIcon, failed_);
}

void StepUIComponents::StepComplete() {
  completed_ = true;
  Show(tickIcon, true);
}

void StepUIComponents::StepFail() {
  failed_ = true;
  Show(crossIcon, true);
}

void StepUIComponents::TurnOffConnector() { Show(connector, false); }

}  // namespace game

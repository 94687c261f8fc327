#include "game/flow/step.h"

#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "game/flow/steps_manager.h"

namespace game {

void Step::OnStepStart() { engine::Log(gameObject().name + " Step start"); }

void Step::OnStepEnd() { engine::Log(gameObject().name + " Step end"); }

void Step::UpdateProgress(float progress) {
  std::ostringstream line;
  line << "Update Progress - " << progress;
  engine::Log(line.str());
  if (auto* slider = progressSlider.get()) slider->value = progress;
  if (progress >= 1.0f)
    if (auto* steps = StepsManager::instance.get()) steps->NextStep();
}

}  // namespace game

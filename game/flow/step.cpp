#include "game/flow/step.h"

#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "game/flow/steps_manager.h"

namespace game {

namespace {
void Run(const std::vector<std::function<void()>>& calls) {
  // By index and on a copy: a call may add further calls (they run from the next time), which
  // can move the list while the call runs.
  for (size_t i = 0, n = calls.size(); i < n; ++i)
    if (std::function<void()> call = calls[i]) call();
}
}  // namespace

void Step::OnStepStart() {
  engine::Log(gameObject().name + " Step start");
  Run(onStepStarted);
}

void Step::OnStepEnd() {
  engine::Log(gameObject().name + " Step end");
  Run(onStepEnded);
}

void Step::UpdateProgress(float progress) {
  std::ostringstream line;
  line << "Update Progress - " << progress;
  engine::Log(line.str());
  if (auto* slider = progressSlider.get()) slider->value = progress;
  if (progress >= 1.0f)
    if (auto* steps = StepsManager::instance.get()) steps->NextStep();
}

}  // namespace game

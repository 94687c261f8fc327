#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Slider;
}

namespace game {

// The base of every step of a level (and of the thrift shop). The sequencer activates one step at
// a time; a step ends only by asking the sequencer for the next one.
class Step : public engine::Component {
 public:
  engine::Ref<engine::Slider> progressSlider;
  bool skipStep = false;
  float delayBeforeEndingStep = 0.0f;
  // Authored calls made by the base OnStepStart and OnStepEnd, after their log line (the level
  // shows and hides its step tracker from here).
  std::vector<std::function<void()>> onStepStarted, onStepEnded;

  float Delay() const { return delayBeforeEndingStep; }

  // Called once when the step becomes active: its objects, UI and camera are live and
  // progressSlider is set. Overrides call this first.
  virtual void OnStepStart();
  // Called once when the sequencer leaves the step, before the next step's objects show.
  virtual void OnStepEnd();
  // Never called by the sequencer; kept for steps that end in two phases.
  virtual void OnStepEnd2() {}

  // Moves the progress bar; at 1 or more the sequencer advances.
  void UpdateProgress(float progress);
};

}  // namespace game

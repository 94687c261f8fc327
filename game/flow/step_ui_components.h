#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class UIImage;
}

namespace game {

// The parts of one entry of the step tracker.
class StepUIComponents : public engine::Component {
 public:
  // The line to the previous entry; the first entry of a row has none.
  engine::Ref<engine::GameObject> connector;
  engine::Ref<engine::UIImage> background;
  engine::Ref<engine::UIImage> stepIcon;
  // Greys the entry out until its step is reached.
  engine::Ref<engine::GameObject> maskCover;
  engine::Ref<engine::GameObject> tickIcon;
  engine::Ref<engine::GameObject> crossIcon;

  void StepComplete();
  void StepFail();
  void TurnOffConnector();
  bool failed() const { return failed_; }

 protected:
  void Start() override;

 private:
  // A verdict given before the first frame survives Start's reset.
  bool completed_ = false;
  bool failed_ = false;
};

}  // namespace game

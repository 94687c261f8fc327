#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "game/flow/step.h"

namespace game {

class CuttingManager;
class LineCutHint;
class LineFollower;

// The line-tracing step: its line cuts (under one CuttingManager) are traced one after another;
// the group's event ends the step.
class LineCutStep : public Step {
 public:
  engine::Ref<CuttingManager> cuttingManager;
  std::vector<engine::Ref<LineFollower>> lines;  // in play order; the last is the group's final
  engine::Ref<LineCutHint> hint;                  // optional: told of each line as it starts

  void OnStepStart() override;
  // The line being traced, or null between lines and at the end.
  LineFollower* CurrentLine() const;

 protected:
  void Awake() override;

 private:
  void Begin(LineFollower& line);

  int current_ = -1;
  bool finished_ = false;
};

}  // namespace game

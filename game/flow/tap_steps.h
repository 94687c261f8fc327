#pragma once

#include "game/flow/step.h"

namespace game {

// Simple authored steps that keep a day playable end to end while the real mini-games and the
// recap are still being built. Each waits for a tap outside the UI (after a short guard so the
// tap that opened it doesn't count) and then does what its name says.
class TapStep : public Step {
 public:
  float tapGuardSeconds = 0.3f;
  bool tapped() const { return tapped_; }

  void OnStepStart() override;

 protected:
  void Update() override;
  virtual void OnTap() = 0;

 private:
  bool active_ = false;
  bool tapped_ = false;
  bool pressed_ = false;
  float sinceStart_ = 0.0f;
};

// Advances to the next step.
class TapToAdvanceStep : public TapStep {
 protected:
  void OnTap() override;
};

// The level's last step: records the day and loads the next one.
class TapToFinishDayStep : public TapStep {
 protected:
  void OnTap() override;
};

}  // namespace game

#pragma once

#include <vector>

#include "engine/ui/ui_behaviour.h"
#include "engine/core/ref.h"

namespace engine {

class Toggle;

// At most one of its toggles is on. Without allowSwitchOff one is always on once the group has
// started (the first, when none was), and clicking the one that is on keeps it on.
class ToggleGroup : public UIBehaviour {
 public:
  bool allowSwitchOff = false;

  // Switches every toggle off, even without allowSwitchOff.
  void SetAllTogglesOff(bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  // Switches the others off (called by a toggle that came on).
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
  // One on unless switching off is allowed; never more than one.
  void EnsureValidState();

  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

 protected:
  void Start() override { EnsureValidState(); }
  void OnEnable() override { EnsureValidState(); }

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine

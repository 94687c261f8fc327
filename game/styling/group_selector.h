#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "game/styling/int_event.h"

namespace engine {
class Sprite;
}

namespace game {

// Turns the toggles below it into a numbered choice: switching toggle i on reports i through
// onIndexChange (and can scroll the bar below it to the choice); Confirm reports the choice.
class GroupSelector : public engine::Component {
 public:
  std::int32_t unlockType = 0;
  engine::Ref<engine::Transform> parent;
  std::vector<std::shared_ptr<engine::Sprite>> backgrounds;
  bool animateClick = false;
  engine::Event<> onConfirmation;
  IntEvent onIndexChange;
  bool isMoldStep = false;
  std::int32_t num = 0;
  std::int32_t level = 0;

  // A toggle changed; only switching on counts. `selector` is the toggle's transform.
  void OnClick(engine::Transform& selector, bool isOn);
  void Confirm() { onConfirmation.Invoke(); }
  const std::vector<std::shared_ptr<engine::Sprite>>& GetBackgrounds() const { return backgrounds; }
  // The background after the current level, or null at the last one.
  std::shared_ptr<engine::Sprite> GetNextIcon() const;
  void UnlockLevel() { ++level; }
  // Nothing to unlock here: colour options are never locked for the worn-item states this
  // would ask about.
  void UnlockItem() {}

 protected:
  void Start() override;

 private:
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Text;
}

namespace game {

// A balance text that shows the saved balance whenever it is enabled and whenever the balance
// changes.
class BalanceUpdater : public engine::Component {
 public:
  engine::Ref<engine::Text> balanceText;

  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override { Refresh(); }

 private:
  engine::Subscription granted_;
};

}  // namespace game

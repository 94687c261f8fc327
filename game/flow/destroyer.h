#pragma once

#include "engine/core/component.h"

namespace game {

// The end of the street: whatever walks into its trigger volume is removed.
class DESTROYER : public engine::Component {
 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

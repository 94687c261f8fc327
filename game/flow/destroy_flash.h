#pragma once

#include "engine/core/component.h"

namespace game {

// A screen flash that is gone a quarter second after it appears.
class DestroyFlash : public engine::Component {
 public:
  static constexpr float kLifetime = 0.25f;

 protected:
  void Start() override;
};

}  // namespace game

#pragma once

#include "engine/core/component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// A one-shot burst: plays its particle system when made and removes its object once it stopped.
class HeartExplosion : public engine::Component {
 protected:
  void Start() override;
  void Update() override;
};

// Marks the recap's screen; it has no behaviour of its own.
class RecapManager : public engine::Component {};

}  // namespace game

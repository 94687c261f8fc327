#pragma once

#include "engine/haptics/haptics.h"

namespace engine {

class Engine;

// The engine's haptics, created on first use with a per-frame update for held vibrations.
Haptics& HapticsService(Engine& engine);

}  // namespace engine

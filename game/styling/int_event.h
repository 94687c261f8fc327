#pragma once

#include <cstdint>

#include "engine/core/event.h"

namespace game {

// An authored event with one number, such as the index of a choice.
using IntEvent = engine::Event<std::int32_t>;

}  // namespace game

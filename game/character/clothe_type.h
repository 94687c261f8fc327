#pragma once

namespace game {

// The outfit categories, in the order of the eight styling sub-steps.
enum class ClotheType { top, bottom, dress, waist, hip, shoe, hair, acce };

}  // namespace game

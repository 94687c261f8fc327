#pragma once

#include "engine/core/component.h"

namespace game {

// Components with no behaviour of their own: scenes attach them so other code and tools can
// find the objects by type.
class CheckingExplosion : public engine::Component {};
class ClampPosition : public engine::Component {};
class Debugging : public engine::Component {};
// On the object that carries the level catalogue.
class MainConfig : public engine::Component {};
// On the shared gauge of the cutting and resizing steps.
class GlobalSlider : public engine::Component {};

}  // namespace game

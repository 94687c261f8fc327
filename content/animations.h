#pragma once

#include <memory>

#include "engine/anim/animator_controller.h"

namespace content {

// The full-screen fader: starts opaque; "fadeOut" clears it, "fadeIn" covers the screen again.
// Drives the alpha of the UIImage on the animated object.
std::shared_ptr<const engine::AnimatorController> FaderController();
// The day transition: covers the screen when shown; "out" wipes it away.
std::shared_ptr<const engine::AnimatorController> TransitionController();
// The model's body: idles, "start" makes a small happy hop; "shopIdle" and "goBackShopIdle"
// return her to the idle.
std::shared_ptr<const engine::AnimatorController> CharacterController();

}  // namespace content

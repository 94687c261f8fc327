#pragma once

#include <memory>

#include "engine/anim/animator_controller.h"

namespace content {

// The full-screen fader: starts opaque; "fadeOut" clears it, "fadeIn" covers the screen again,
// each over kFaderFadeSeconds. Drives the alpha of the CanvasGroup on the animated object (so
// what is drawn on the cover fades with it), or of its UIImage when it has no group.
inline constexpr float kFaderFadeSeconds = 0.4f;
std::shared_ptr<const engine::AnimatorController> FaderController();
// The day transition: covers the screen when shown; "out" wipes it away.
std::shared_ptr<const engine::AnimatorController> TransitionController();
// The model's body: idles, "start" makes a small happy hop; "shopIdle" and "goBackShopIdle"
// return her to the idle.
std::shared_ptr<const engine::AnimatorController> CharacterController();

}  // namespace content

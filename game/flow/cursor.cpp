/*
 * Runs the hint's life: Awake prepares the gesture and starts Appear, which waits, fades in and
 * lets Update count holding time until it starts the fade out. Fades go through StartFade, so one
 * replaces another.
 */
#include "game/flow/cursor.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/ui/canvas_group.h"

namespace game {

using namespace engine;

// The texts are used as animator trigger names, so they must match the animator exactly.
const char* CursorStateName(CursorState state) {
  switch (state) {
    case CursorState::Hold: return "Hold";
    case CursorState::Swipe: return "Swipe";
    case CursorState::SwipeOne: return "SwipeOne";
    case CursorState::Infinity: return "Infinity";
    case CursorState::Slide: return "Slide";
    case CursorState::SlideHold: return "SlideHold";
  }
  return "Hold";
}

void Cursor::Awake() {
  _finished = true;
  // The gesture is chosen now, but the animator stays off until the delay has passed.
  if (Animator* a = GetComponent<Animator>()) {
    a->SetEnabled(false);
    a->SetTrigger(CursorStateName(_state));
  }
  StartCoroutine(Appear());
}

Routine Cursor::Appear() {
  // Counted frame by frame so the delay pauses with the game.
  float waited = 0.0f;
  while (waited < _awakeDelay) {
    co_await NextFrame{};
    waited += Time::deltaTime;
  }
  if (Animator* a = GetComponent<Animator>()) a->SetEnabled(true);
  StartFade(1.0f, true);
  _finished = false;
}

void Cursor::Update() {
  if (_finished) return;
  if (!Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0)) return;
  // Holds add up: with 2 seconds, presses of 1.2 and 0.9 end the hint during the second.
  _duration -= Time::deltaTime;
  if (_duration < 0.0f) {
    StartFade(0.0f, false);
    // Keeps later frames from starting the fade out again while it runs.
    _finished = true;
  }
}

void Cursor::SetVisible(bool isVisible, bool isEnabled) { StartFade(isVisible ? 1.0f : 0.0f, isEnabled); }

void Cursor::StartFade(float target, bool isEnabled) {
  // Two fades at once would pull the alpha both ways; the newest one wins.
  if (fade_) StopCoroutine(fade_);
  fade_ = StartCoroutine(Fade(target, isEnabled));
}

Routine Cursor::Fade(float target, bool isEnabled) {
  float t = 0.0f;
  while (t < _fadeDuration) {
    t += Time::deltaTime;
    // Each frame closes a growing share of the remaining gap. With 0.3 seconds and frames of 0.1,
    // alpha goes from 0 to about 0.33, 0.78 and 1.
    if (CanvasGroup* g = _canvasGroup.get())
      g->alpha = g->alpha + (target - g->alpha) * Mathf::Clamp01(t / _fadeDuration);
    co_await NextFrame{};
  }
  // Sets the target exactly, also when a duration of 0 skips the loop.
  if (CanvasGroup* g = _canvasGroup.get()) g->alpha = target;
  SetEnabled(isEnabled);
  fade_ = {};
}

}  // namespace game

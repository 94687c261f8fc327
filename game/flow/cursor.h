#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// The gesture the hint animates; the animator has a trigger of the same name. SlideHold: press,
// slide down, and stay down.
enum class CursorState { Hold, Swipe, SwipeOne, Infinity, Slide, SlideHold };

const char* CursorStateName(CursorState state);

// The animated tap hint: fades in after a delay, plays its gesture and fades out once the
// player has held the pointer down for long enough in total.
class Cursor : public engine::Component {
 public:
  CursorState _state = CursorState::Hold;
  // Seconds of pointer holding (summed over presses) after which the hint goes.
  float _duration = 2.0f;
  float _awakeDelay = 0.0f;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  float _fadeDuration = 0.3f;

  // True while the hint is not counting holds: before it has appeared and after it has gone.
  bool _finished = true;

  // Animation event: fades to visible or invisible; at the end the component is enabled
  // exactly when `isEnabled`.
  void SetVisible(bool isVisible, bool isEnabled);

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Routine Appear();
  engine::Routine Fade(float target, bool isEnabled);
  void StartFade(float target, bool isEnabled);

  engine::Coroutine fade_;
};

}  // namespace game

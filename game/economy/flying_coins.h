#pragma once

#include "engine/anim/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// Whatever counts the coins that arrive (the recap).
class CoinReceiver {
 public:
  virtual ~CoinReceiver() = default;
  virtual void AddCoin() = 0;
};

// One coin flying to the balance icon: it eases toward its target every frame and, within 53
// world units of it, arrives (the receiver counts it, a light haptic and the coin sound) and
// goes away.
class FlyingCoins : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> target;
  float tweenSpeed = 10.0f;
  CoinReceiver* outroScript = nullptr;  // set with the target; must outlive the flight

  static constexpr float kArriveDistance = 53.0f;

  void SetTarget(engine::RectTransform& newTarget, CoinReceiver* recap);

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::RectTransform> self_;
};

// A text that counts up to a random number in [value_x, value_y] along a curve over `duration`
// seconds, then shows value_y.
class NumberAnimator : public engine::Component {
 public:
  float value_x = 0.0f, value_y = 100.0f;
  engine::Ref<engine::Text> text;
  engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float duration = 1.0f;

  // Rounds half to even and writes a plain decimal integer.
  static std::string Format(float value);

 protected:
  void Awake() override;

 private:
  engine::Routine Count();
};

}  // namespace game

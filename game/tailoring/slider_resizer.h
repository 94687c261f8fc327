#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace engine {
class Slider;
class Sprite;
}  // namespace engine

namespace game {

class ClotheResizer;

// The drag gauge of an adjustment: a press anywhere off the buttons takes hold of it and the
// finger's motion moves its value. Drawn on a screen canvas, its marker follows the finger along
// the way the gauge is drawn; otherwise the adjustment's input flags pick the axis, at
// screenDragMultiplier per pixel. The judged value snaps to the target inside a window around it,
// and every release is reported to the adjustment it was set up for.
class SliderResizer : public engine::Component {
 public:
  float snapThreshold = 0.075f;
  float screenDragMultiplier = 0.005f;  // gauge units per pixel, for a gauge not drawn on screen
  // The adjustment the gauges report to; a gauge keeps the first one that sets it up.
  static inline engine::Ref<ClotheResizer> clotheResizerScript;
  float startValue = 0.0f;
  float targetValue = 0.0f;
  engine::Ref<engine::GameObject> targetArea;
  engine::Ref<engine::GameObject> handle;
  engine::Ref<engine::Slider> sliderComponent;
  std::shared_ptr<engine::Sprite> originalSprite, targetSprite;
  float minValue = 0.0f, maxValue = 0.0f;
  bool setup = false;
  float pseudoSliderValue = 0.0f;
  engine::Vec3 startMousePos{0.0f};
  bool ReachTarget = false;

  // Once per gauge: binds the adjustment, places the target zone and starts at `start`.
  void SetupSliderResizer(float start, float target, ClotheResizer& adjustment);
  // |judged value - target|.
  float CheckSliderValues() const;
  float GetSliderValue() const { return pseudoSliderValue; }
  void SliderIconStates(bool inside);
  void OnValueChange();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Drag(engine::Slider& slider, const ClotheResizer& r, engine::Vec3 from, engine::Vec3 to) const;

  engine::Subscription valueChanged_;
  bool dragging_ = false;  // a press off the buttons holds the gauge until the finger lifts
};

}  // namespace game

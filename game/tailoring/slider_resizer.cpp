#include "game/tailoring/slider_resizer.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "game/services/haptic_manager.h"
#include "game/tailoring/clothe_resizer.h"

namespace game {

using namespace engine;

void SliderResizer::Awake() {
  if (!sliderComponent) sliderComponent = GetComponentInChildren<Slider>(true);
  if (Slider* s = sliderComponent.get())
    valueChanged_ = s->onValueChanged.Subscribe([this](float) { OnValueChange(); });
}

// Later calls are ignored, so neither the window nor the start value can be changed once set.
void SliderResizer::SetupSliderResizer(float start, float target, ClotheResizer& adjustment) {
  if (setup) return;
  setup = true;
  clotheResizerScript = &adjustment;
  Slider* slider = sliderComponent.get();
  targetValue = target;
  if (slider) slider->value = target;
  // With a target of 0.6 and a threshold of 0.075 the window runs from 0.525 to 0.675.
  minValue = targetValue - snapThreshold;
  maxValue = targetValue + snapThreshold;
  if (GameObject* zone = targetArea.get())
    if (auto* zoneRect = dynamic_cast<RectTransform*>(&zone->transform())) {
      const auto* own = dynamic_cast<RectTransform*>(&transform());
      const float width = own ? own->rect().width : 0.0f;
      // The zone sits at the lower end of the window: for a gauge 400 wide and a minimum of 0.525,
      // x is 210.
      zoneRect->anchoredPosition = Vec2(width * minValue, 0.0f);
    }
  startValue = start;
  if (slider) slider->value = start;
}

// Measures the judged value, not the slider's own, so anywhere inside the window the result is
// exactly 0.
float SliderResizer::CheckSliderValues() const { return std::fabs(pseudoSliderValue - targetValue); }

namespace {
// Channels above 1 show as full intensity; clamp them here so a tint never washes a sprite out.
Color Saturated(float r, float g, float b, float a) {
  // Only the upper end is limited: 255 becomes 1, and 0 stays 0.
  return Color(std::min(r, 1.0f), std::min(g, 1.0f), std::min(b, 1.0f), std::min(a, 1.0f));
}
}  // namespace

void SliderResizer::SliderIconStates(bool inside) {
  UIImage* handleImage = handle ? handle->GetComponent<UIImage>() : nullptr;
  UIImage* zoneImage = targetArea ? targetArea->GetComponent<UIImage>() : nullptr;
  if (inside) {
    // The handle disappears into the lit zone.
    if (handleImage) handleImage->color = Saturated(0.0f, 255.0f, 0.0f, 0.0f);
    if (zoneImage) {
      zoneImage->sprite = targetSprite;
      zoneImage->color = Saturated(0.0f, 255.0f, 0.0f, 255.0f);
    }
    // Inside the window the judged value becomes the target itself, while the slider stays where
    // the finger left it.
    pseudoSliderValue = targetValue;
    // ReachTarget holds until the value leaves the window, so the haptic fires once per entry and
    // not every frame.
    if (!ReachTarget) {
      if (auto* h = HapticManager::instance.get()) h->LightHaptic();
      ReachTarget = true;
    }
    return;
  }
  if (handleImage) handleImage->color = Saturated(255.0f, 255.0f, 255.0f, 255.0f);
  if (zoneImage) {
    zoneImage->color = Saturated(255.0f, 255.0f, 255.0f, 255.0f);
    zoneImage->sprite = originalSprite;
  }
  ReachTarget = false;
  if (Slider* s = sliderComponent.get()) pseudoSliderValue = s->value;
}

void SliderResizer::OnValueChange() {
  if (ClotheResizer* r = clotheResizerScript.get()) r->sliderChanged = true;
}

void SliderResizer::Update() {
  Slider* slider = sliderComponent.get();
  if (setup && slider) SliderIconStates(minValue <= slider->value && slider->value <= maxValue);
  ClotheResizer* r = clotheResizerScript.get();
  // A free-hand adjustment judges its own release; its gauge only shows the value.
  if (!r || !slider || r->info.freeHandControl) return;
  const Vec3 pointer = Input::mousePosition();
  if (tailoring::PointerPressed()) {
    // A press on a button belongs to the button; anywhere else, the marker included, takes hold
    // of the gauge until the finger lifts, wherever the drag then passes.
    dragging_ = !tailoring::PointerOverUI();
    startMousePos = pointer;
  } else if (dragging_ && Input::GetMouseButton(0)) {
    Drag(*slider, *r, startMousePos, pointer);
    startMousePos = pointer;
  }
  if (tailoring::PointerReleased()) {
    dragging_ = false;
    r->SliderInteraction();
  }
}

void SliderResizer::Drag(Slider& slider, const ClotheResizer& r, Vec3 from, Vec3 to) const {
  // What the player sees decides: a drawn gauge follows the finger along its track.
  if (tailoring::FollowFinger(slider, from, to)) return;
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float m = screenDragMultiplier;
  float v = slider.value;
  if (r.verticalInput) {
    if (dy != 0.0f) v += r.flipVertical ? -dy * m : dy * m;
  } else if (r.horizontalInput) {
    if (dx != 0.0f) v += r.flipHorizontal ? -dx * m : dx * m;
  } else if (r.diagonalTopRightInput) {
    const float c = dy * m * 0.5f + dx * m * 0.5f;
    if (dx != 0.0f || dy != 0.0f) v += r.flipDiagonalTopRight ? -c : c;
  } else if (r.diagonalTopLeftInput) {
    const float c = dy * m * 0.5f - dx * m * 0.5f;
    if (dx != 0.0f || dy != 0.0f) v += r.flipDiagonalTopLeft ? -c : c;
  }
  slider.value = v;  // the slider keeps it within 0..1
}

}  // namespace game

/*
 * Turns gauge progress into garment blend-shape weights, and pointer motion into gauge movement.
 * ChooseGauge comes first: the binding it returns names the slider that the movement helpers
 * change and whose value colours the handles. FreeHandMove scales raw pointer motion along chosen
 * axes, while FollowFinger projects it onto the gauge as drawn on screen. Neither touches the
 * garment, so the new value has to be passed to DriveResizers afterwards. The helpers keep nothing
 * between calls; the caller supplies the previous pointer position.
 */
#include "game/tailoring/clothe_resizer_info.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/services/haptic_manager.h"

namespace game {

using namespace engine;

float Resizers::WeightAt(float v) const {
  const float span = endAtSliderValue - startAtSliderValue;
  // Authored data keeps the two apart; a zero span acts as a step at the start value.
  const float t = span == 0.0f ? (v >= startAtSliderValue ? 1.0f : 0.0f)
                               : Mathf::Clamp01((v - startAtSliderValue) / span);
  // With start 0.2 and end 0.6, progress 0.3 gives t = 0.25: weight 25 in the positive direction
  // at scale 1, 75 in the negative. Negative runs from 100 down to 0 and ignores scale.
  return direction == BlendShapeDirection::positive ? 100.0f * t * scale : 100.0f - 100.0f * t;
}

void BlendshapeDefaults::Setup() const {
  if (SkinnedMeshRenderer* r = renderer.get()) r->SetBlendShapeWeight(index, value);
}

namespace tailoring {

namespace {
// Passes null through, so lookups can be chained and a missing level simply yields null.
Transform* ChildAt(Transform* t, int i) {
  return t && i < t->childCount() ? &t->GetChild(i) : nullptr;
}
}  // namespace

// The slider may come back empty on either path, so test it before use.
GaugeBinding ChooseGauge(const ClotheResizerInfo& info, bool findHandles) {
  GaugeBinding g;
  if (GameObject* own = info.sliderParent.get()) {
    g.slider = own->GetComponentInChildren<Slider>(true);
    g.sliderAnim = own->GetComponent<Animator>();
    g.sliderParent = own;
    if (findHandles) {
      // Child 0, its child 0, then child 4: the handle row, holding the two handle images.
      Transform* row = ChildAt(ChildAt(ChildAt(&own->transform(), 0), 0), 4);
      if (Transform* h1 = ChildAt(row, 0)) g.sliderHandle1 = h1->GetComponent<UIImage>();
      if (Transform* h2 = ChildAt(row, 1)) g.sliderHandle2 = h2->GetComponent<UIImage>();
    }
    // Leaving here keeps the shared gauge and its picture untouched.
    return g;
  }
  LevelManager* lm = LevelManager::instance.get();
  if (GameObject* shared = lm ? lm->globalSliderParent.get() : nullptr) {
    g.slider = shared->GetComponentInChildren<Slider>(true);
    g.sliderAnim = shared->GetComponent<Animator>();
    g.sliderParent = shared;
  }
  if (auto* gm = GameManager::instance.get()) gm->SetGlobalSliderSprite(int(info.sliderSprite));
  // Set even when no shared gauge was found; the handle images stay empty on this path.
  g.isUsingGlobalSlider = true;
  return g;
}

// Entries apply in list order, so when two share a mesh and index the later one wins.
void DriveResizers(const std::vector<Resizers>& resizers, float v) {
  for (const Resizers& r : resizers)
    if (SkinnedMeshRenderer* mesh = r.clotheMesh.get())
      mesh->SetBlendShapeWeight(r.meshBlendShapeIndex, r.WeightAt(v));
}

bool PointerOverUI() {
  if (Input::touchCount() > 0 && EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId))
    return true;
  // Also reached when a touch is down but misses the UI, so either query can answer true.
  return EventSystem::IsPointerOverGameObject();
}

bool PointerPressed() {
  return Input::GetMouseButtonDown(0) ||
         (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
}

bool PointerReleased() {
  return Input::GetMouseButtonUp(0) ||
         (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended);
}

void ChangeHandleSprite(const GaugeBinding& gauge, const ClotheResizerInfo& info,
                        const std::shared_ptr<Sprite>& normal, const std::shared_ptr<Sprite>& green,
                        bool logHaptic) {
  UIImage* h1 = gauge.sliderHandle1.get();
  UIImage* h2 = gauge.sliderHandle2.get();
  Slider* slider = gauge.slider.get();
  if (!h1 || !h2 || !slider) return;
  const float v = slider->value;
  // The tolerance is fixed, whatever the zone's width: the default zone 0.8 to 0.9 has centre
  // 0.85, so handles are green from about 0.78 to 0.92.
  if (std::fabs(v - info.GreenCenter()) <= 0.07f) {
    // Must run before the sprites are assigned: the old picture is the only record of the previous
    // state, and it limits the haptic to the moment of turning green.
    if (h1->sprite == normal || h2->sprite == normal)
      if (auto* haptics = HapticManager::instance.get()) {
        haptics->LightHaptic();
        if (logHaptic) Log("Haptic1");
      }
    h1->sprite = green;
    h2->sprite = green;
  } else {
    h1->sprite = normal;
    h2->sprite = normal;
  }
}

void FreeHandMove(Slider& slider, const ClotheResizerInfo& info, Vec3 last, Vec3 now) {
  // Uses the fixed step, not the frame time, so travel depends on distance moved and not on frame
  // rate. With a 0.02 step and sensitivity 1, 100 pixels move the slider by 0.3.
  const float k = Time::fixedDeltaTime * 0.15f * info.sliderSensitivity;
  if (info.controlX != ControlDirectionsX::none) {
    const float s = info.controlX == ControlDirectionsX::right ? 1.0f : -1.0f;
    slider.value = Mathf::Clamp01(slider.value + s * (now.x - last.x) * k);
  }
  // Adds to any horizontal change, so a diagonal drag can count on both axes.
  if (info.controlY != ControlDirectionsY::none) {
    const float s = info.controlY == ControlDirectionsY::up ? 1.0f : -1.0f;
    slider.value = Mathf::Clamp01(slider.value + s * (now.y - last.y) * k);
  }
}

float GaugeTrack::length() const { return glm::length(high - low); }

std::optional<GaugeTrack> DrawnTrack(const Slider& slider) {
  if (!slider.gameObject().activeInHierarchy()) return std::nullopt;
  const Canvas* canvas = slider.GetComponentInParent<Canvas>();
  // Only in this mode are the world corners screen pixels, comparable with pointer positions.
  if (!canvas || canvas->renderMode != RenderMode::ScreenSpaceOverlay) return std::nullopt;
  // The marker's anchors run across its parent (the slider itself without a marker).
  const RectTransform* area = dynamic_cast<const RectTransform*>(&slider.transform());
  if (const RectTransform* handle = slider.handleRect.get())
    if (auto* parent = dynamic_cast<const RectTransform*>(handle->parent())) area = parent;
  if (!area) return std::nullopt;
  // Corners: bottom-left, top-left, top-right, bottom-right, in screen pixels.
  const auto c = area->GetWorldCorners();
  auto mid = [](const Vec3& a, const Vec3& b) { return Vec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f); };
  const bool across = slider.direction == Slider::Direction::LeftToRight ||
                      slider.direction == Slider::Direction::RightToLeft;
  // Joins the midpoints of the two end edges, so a rotated gauge yields an equally slanted track.
  GaugeTrack track = across ? GaugeTrack{mid(c[0], c[1]), mid(c[3], c[2])} : GaugeTrack{mid(c[0], c[3]), mid(c[1], c[2])};
  if (slider.direction == Slider::Direction::RightToLeft || slider.direction == Slider::Direction::TopToBottom)
    std::swap(track.low, track.high);
  // Also protects FollowFinger, which divides by this length.
  if (track.length() < 1.0f) return std::nullopt;
  return track;
}

bool FollowFinger(Slider& slider, Vec3 from, Vec3 to) {
  const std::optional<GaugeTrack> track = DrawnTrack(slider);
  if (!track) return false;
  const float length = track->length();
  // Keeps only the motion along the track: on a 200-pixel track pointing right, a move of (30, 40)
  // counts as 30 pixels, or 0.15 of the range.
  const float pixels = glm::dot(Vec2(to - from), (track->high - track->low) / length);
  // Motion straight across a slanted gauge leaves rounding dust, not a move.
  if (std::fabs(pixels) > 0.01f) slider.SetNormalizedValue(slider.normalizedValue() + pixels / length);
  // True means the gauge is drawn, even if the motion was too small to change it.
  return true;
}

}  // namespace tailoring
}  // namespace game

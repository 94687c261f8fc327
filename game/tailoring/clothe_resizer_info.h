#pragma once

// The settings record of a cut or a resize adjustment, its blend-shape drivers and presets, and
// the gauge helpers the cutting and the resizing steps share.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
class SkinnedMeshRenderer;
class Slider;
class Sprite;
class UIImage;
class VirtualCamera;
}  // namespace engine

namespace game {

enum class BlendShapeDirection : std::int32_t { positive, negative };
enum class CorrectTargetType : std::int32_t { Star };
enum class ControlDirectionsX : std::int32_t { none, left, right };
enum class ControlDirectionsY : std::int32_t { none, up, down };
enum class AutomaticSliderDirection : std::int32_t { leftToRight, rightToLeft };
enum class SliderSprite : std::int32_t { XS, S, M, L, XL };
enum class CharacterAnimation : std::int32_t { forward, left, right, down };

// One blend shape that follows a progress value between two points of it.
struct Resizers {
  engine::Ref<engine::SkinnedMeshRenderer> clotheMesh;
  std::int32_t meshBlendShapeIndex = 0;
  BlendShapeDirection direction = BlendShapeDirection::positive;
  float startAtSliderValue = 0.0f;
  float endAtSliderValue = 1.0f;
  float scale = 1.0f;  // positive direction only

  // The weight at progress v: 0 before the start, full after the end.
  float WeightAt(float v) const;
};

// A preset weight applied when a step starts.
struct BlendshapeDefaults {
  engine::Ref<engine::SkinnedMeshRenderer> renderer;
  std::int32_t index = 0;
  float value = 0.0f;
  void Setup() const;
};

struct ClotheResizerInfo {
  engine::Ref<engine::GameObject> sliderParent;  // own gauge; none: the level's shared gauge
  engine::Ref<engine::Transform> emojiParent;
  engine::Ref<engine::GameObject> pin;  // hidden while pending, shown when done
  CharacterAnimation characterAnimation = CharacterAnimation::forward;
  engine::Ref<engine::Transform> handFrom, handTo;
  engine::Ref<engine::Transform> handGuide;  // what the tutorial hand follows; none: no hand
  CorrectTargetType correctTargetType = CorrectTargetType::Star;
  bool freeHandControl = false;
  float sliderSensitivity = 1.0f;
  ControlDirectionsX controlX = ControlDirectionsX::none;
  ControlDirectionsY controlY = ControlDirectionsY::up;
  float sliderSpeed = 1.0f;
  AutomaticSliderDirection sliderDirection = AutomaticSliderDirection::rightToLeft;
  SliderSprite sliderSprite = SliderSprite::XS;
  std::vector<Resizers> resizers;
  engine::Ref<engine::VirtualCamera> resizerCam;
  engine::Vec2 greenValueMinMax{0.8f, 0.9f};

  float GreenCenter() const { return (greenValueMinMax.x + greenValueMinMax.y) * 0.5f; }
};

// The gauge a cut or an adjustment uses, as the set-up found it.
struct GaugeBinding {
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Animator> sliderAnim;
  engine::Ref<engine::GameObject> sliderParent;
  engine::Ref<engine::UIImage> sliderHandle1, sliderHandle2;
  bool isUsingGlobalSlider = false;
};

namespace tailoring {

// The cut's own gauge when it has one (with its two handle images when `findHandles`), else the
// level's shared gauge, whose picture is set from `info.sliderSprite`. Hidden objects count.
GaugeBinding ChooseGauge(const ClotheResizerInfo& info, bool findHandles);
// Sets every driver's weight from progress v.
void DriveResizers(const std::vector<Resizers>& resizers, float v);
// The pointer is over a UI element: the first touch when one is down, else the mouse.
bool PointerOverUI();
bool PointerPressed();
bool PointerReleased();
// Handle pictures: green on both handles near the zone's centre (a light haptic when one of them
// turns green), normal otherwise.
void ChangeHandleSprite(const GaugeBinding& gauge, const ClotheResizerInfo& info,
                        const std::shared_ptr<engine::Sprite>& normal,
                        const std::shared_ptr<engine::Sprite>& green, bool logHaptic);
// Free-hand control for one frame while the finger is down: pointer motion since `last` moves the
// slider along the chosen axes.
void FreeHandMove(engine::Slider& slider, const ClotheResizerInfo& info, engine::Vec3 last,
                  engine::Vec3 now);

// Where a shown gauge's marker sits on screen at the low and at the high end of its range.
struct GaugeTrack {
  engine::Vec2 low{0.0f}, high{0.0f};
  float length() const;
};
// The track of a gauge drawn on a screen canvas, along the way its marker travels; nothing when
// the gauge is hidden or not drawn on one.
std::optional<GaugeTrack> DrawnTrack(const engine::Slider& slider);
// Moves a drawn gauge by the finger's motion along its track, so the marker keeps pace with the
// finger whichever way the gauge is drawn; false, leaving the value alone, when it is not drawn.
bool FollowFinger(engine::Slider& slider, engine::Vec3 from, engine::Vec3 to);

}  // namespace tailoring
}  // namespace game

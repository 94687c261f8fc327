#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

// Sets its canvas's scale factor from the screen size. The default suits a portrait phone game
// authored at 1080x1920: scale with the screen, matching the width. Phones are 9:16 or taller, so
// matching the width keeps every row of the 1080-unit-wide layout on screen and gives the extra
// height to the anchors; matching height (or a 0.5 blend) would make the canvas narrower than
// 1080 units on tall phones and cut rows off at the sides.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend of the width and height ratios (in log space) by matchWidthOrHeight
    Expand,              // the whole reference area stays visible (smaller ratio)
    Shrink,              // the reference area fills the screen (larger ratio)
  };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0.0f;
  // ConstantPixelSize: canvas units per screen pixel are fixed at this.
  float scaleFactor = 1.0f;
  // Sprites with this many pixels per unit show one sprite pixel per canvas unit.
  float referencePixelsPerUnit = 100.0f;
  // On a screen wider than the reference shape (a landscape desktop window), scale as Expand
  // does, so the whole reference area stays on screen and no control falls off the top or
  // bottom. Screens of the reference shape or narrower keep the match mode.
  bool expandOnWiderScreens = false;

  // Screen pixels per canvas unit for a screen of that size.
  float ComputeScaleFactor(Vec2 screenSize) const;
};

}  // namespace engine

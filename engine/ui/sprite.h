#pragma once

#include <memory>
#include <string>

#include "engine/math/math.h"

namespace engine {

class Texture;

// A rectangle of a texture to draw in the UI. `border` (left, bottom, right, top, in texture
// pixels) marks the edges that keep their size when the sprite is drawn sliced (nine pieces).
// At pixelsPerUnit 100 one sprite pixel is one canvas unit.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;  // null draws white
  Rect rect;                         // pixels in the texture, origin bottom-left
  Vec2 pivot{0.5f, 0.5f};
  Vec4 border{0.0f};
  float pixelsPerUnit = 100.0f;

  // A sprite of `rect` in `texture`; the rect is clipped to the texture (the whole texture when
  // the rect is empty).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                        Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                        Vec4 border = Vec4(0.0f));

  // The rect in texture coordinates (0..1); the unit square without a texture.
  Rect uvRect() const;
  // The rect less the border, in texture coordinates.
  Rect innerUvRect() const;
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace engine

#pragma once

#include <memory>

#include "engine/ui/sprite.h"

namespace engine {

// Sprites drawn at run time, so the UI looks finished without any image files. White shapes with
// smooth edges, to be tinted by the image colour; each is made once per set of arguments.
class Sprites {
 public:
  // A plain white square.
  static std::shared_ptr<Sprite> White();
  // A filled rounded rectangle, sliced so the corners keep `radius` canvas units at any size.
  static std::shared_ptr<Sprite> RoundedRect(int radius);
  // The outline of one, `thickness` units wide.
  static std::shared_ptr<Sprite> RoundedOutline(int radius, int thickness);
  static std::shared_ptr<Sprite> Circle(int diameter = 128);
  static std::shared_ptr<Sprite> Ring(int diameter = 128, int thickness = 12);
  // Opaque at the bottom fading to clear at the top (shadows, scrims).
  static std::shared_ptr<Sprite> SoftGradient(int height = 64);
  // A round glow: opaque centre fading to clear at the edge.
  static std::shared_ptr<Sprite> SoftCircle(int diameter = 128);
  static std::shared_ptr<Sprite> CheckMark(int size = 64);
  // Two crossed strokes, the "wrong" counterpart of the check mark.
  static std::shared_ptr<Sprite> Cross(int size = 64);
};

}  // namespace engine

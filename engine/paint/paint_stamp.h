#pragma once

#include <memory>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

// How a stamp changes the texels it covers.
enum class PaintBlend {
  Paint,  // the brush colour over what is there, by the brush alpha
  Wipe,   // takes paint away (towards transparent), by the brush alpha
};

// One application of a brush, in world space. Which texels it reaches is decided by the surface
// position of each texel (world distance), never by distance in uv, so a stamp on a uv seam
// paints both sides.
struct PaintStamp {
  enum class Shape {
    Sphere,  // every surface point within `radius` of `center`
    Box,     // a decal: points inside the box around `center` with the axes below
  };
  Shape shape = Shape::Sphere;
  Vec3 center{0.0f};
  float radius = 0.1f;

  // Box: unit axes (right, up, and forward = the projection direction) and half sizes.
  Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  Vec2 halfSize{0.1f};
  float halfDepth = 0.1f;
  // Box: the picture projected across it (RGBA; its alpha shapes the stamp). Null: solid.
  std::shared_ptr<Texture2D> decal;
  // Box: leave out surface that faces away from the projection (by the mesh normals).
  bool frontOnly = true;

  Color color = Color::white();
  float opacity = 1.0f;  // 0..1
  // 0..1: the inner part of the radius at full strength; the rest fades out smoothly.
  float hardness = 1.0f;
  PaintBlend blend = PaintBlend::Paint;

  // A pattern tiled over the mesh's uvs (it stays put on the fabric while the brush reveals
  // it): the colour is multiplied by it.
  std::shared_ptr<Texture2D> tileTexture;
  Vec2 tileScale{1.0f};
  Vec2 tileOffset{0.0f};

  // A pattern projected flat through the object along `blendAxis` (its own space), `blendSize`
  // units per repeat: it runs across uv seams without a break. Multiplies the colour.
  std::shared_ptr<Texture2D> blendTexture;
  float blendSize = 0.1f;
  Vec3 blendAxis{0, 0, 1};
};

}  // namespace engine

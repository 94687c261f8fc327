#pragma once

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace engine {

class PaintSurface;

// What a layer paints over when the garment shader composites it.
enum class PaintLayerKind {
  Albedo,  // colour over the base texture, by the layer's alpha
  Normal,  // a tangent-space normal over "_BumpMap", by the layer's alpha (smoothing creases)
};

// One paintable texture of a PaintSurface: straight-alpha RGBA in the mesh's uv space, drawn
// over the base material while enabled. Its pixels exist only once something is painted (or it
// is filled), so a garment that is never painted costs no texture memory. Brushes write into it
// through the surface; each frame only the changed rectangle goes to the GPU, and the texture
// has no mip chain, so a stamp never makes the renderer rebuild one.
class PaintLayer {
 public:
  PaintLayer(PaintSurface& surface, int index, PaintLayerKind kind, int width, int height);

  int index() const { return index_; }
  PaintLayerKind kind() const { return kind_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The surface that owns the layer; null once it is destroyed.
  PaintSurface* surface() const { return surface_.get(); }

  // Disabled layers keep their paint but are not drawn.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);

  // Removes all paint (the layer shows nothing, and its pixels are released).
  void Clear();
  // Fills the whole layer with one colour (alpha included).
  void Fill(const Color& color);
  // The layer as an RGBA image (row 0 at the bottom); transparent when nothing was painted.
  Image ReadBack() const;
  // The colour of one texel (transparent outside or when never painted).
  Color GetPixel(int x, int y) const;
  // Whether any paint is there to draw (pixels exist).
  bool hasPaint() const { return texture_ != nullptr; }

  // The GPU texture; null while the layer has no paint. For the renderer and tests.
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // The pixels for a brush to write into, created (transparent) on first use. Brushes report
  // what they changed with MarkChanged.
  Image& PixelsForPainting();
  void MarkChanged(const PixelRect& rect);

 private:
  Ref<PaintSurface> surface_;
  int index_ = 0;
  PaintLayerKind kind_ = PaintLayerKind::Albedo;
  int width_ = 0, height_ = 0;
  bool enabled_ = false;
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine

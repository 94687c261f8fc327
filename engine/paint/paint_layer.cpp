#include "engine/paint/paint_layer.h"

#include <algorithm>

#include "engine/paint/paint_surface.h"

namespace engine {

PaintLayer::PaintLayer(PaintSurface& surface, int index, PaintLayerKind kind, int width, int height)
    : surface_(surface),
      index_(index),
      kind_(kind),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)) {}

// Each change of what shows goes to the material at once, so it holds for this frame's draw.
void PaintLayer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (PaintSurface* s = surface()) s->SyncMaterial();
}

void PaintLayer::Clear() {
  if (!texture_) return;
  texture_.reset();
  if (PaintSurface* s = surface()) s->SyncMaterial();
}

void PaintLayer::Fill(const Color& color) {
  PixelsForPainting();
  texture_->Fill(color);
  if (PaintSurface* s = surface()) s->SyncMaterial();
}

Image PaintLayer::ReadBack() const {
  if (!texture_) return Image(width_, height_, 4);
  return texture_->image();
}

Color PaintLayer::GetPixel(int x, int y) const {
  return texture_ ? texture_->GetPixel(x, y) : Color::clear();
}

Image& PaintLayer::PixelsForPainting() {
  if (!texture_) {
    texture_ = std::make_shared<Texture2D>(width_, height_, 4);
    // No mip chain: a stamp then only re-sends its rectangle, never rebuilds the levels.
    texture_->SetFilterMode(FilterMode::Bilinear);
    texture_->SetWrapMode(TextureWrapMode::Clamp);
    // Painted frame after frame: never let an upload wait for the frame being drawn.
    texture_->SetStreaming(true);
    texture_->name = "PaintLayer" + std::to_string(index_);
  }
  return texture_->mutableImage();
}

void PaintLayer::MarkChanged(const PixelRect& rect) {
  if (texture_) texture_->MarkChanged(rect);
}

}  // namespace engine

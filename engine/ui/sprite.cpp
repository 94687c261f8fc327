/*
 * Builds sprites whose rect lies inside their texture, and converts that pixel rect, with or
 * without its border, to texture coordinates for drawing.
 */
#include "engine/ui/sprite.h"

#include <algorithm>

#include "engine/render/texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit, Vec4 border) {
  auto s = std::make_shared<Sprite>();
  if (texture) {
    const float w = float(texture->width());
    const float h = float(texture->height());
    if (rect.width <= 0.0f || rect.height <= 0.0f) rect = {0.0f, 0.0f, w, h};
    const float x0 = std::clamp(rect.x, 0.0f, w);
    const float y0 = std::clamp(rect.y, 0.0f, h);
    // The far edges are clamped from the near ones up, so the size can't go negative. A rect at x
    // -10 and 50 wide becomes 0..40 on a 64-pixel texture.
    const float x1 = std::clamp(rect.xMax(), x0, w);
    const float y1 = std::clamp(rect.yMax(), y0, h);
    rect = {x0, y0, x1 - x0, y1 - y0};
    s->name = texture->name;
  } else if (rect.width <= 0.0f || rect.height <= 0.0f) {
    rect = {0.0f, 0.0f, 1.0f, 1.0f};
  }
  // Moved only after the size and name have been read from it.
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  s->border = glm::max(border, Vec4(0.0f));
  return s;
}

Rect Sprite::uvRect() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
  const float w = float(texture->width());
  const float h = float(texture->height());
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

Rect Sprite::innerUvRect() const {
  const Rect uv = uvRect();
  // An empty rect has no scale from pixels to coordinates.
  if (rect.width <= 0.0f || rect.height <= 0.0f) return uv;
  const float sx = uv.width / rect.width;
  const float sy = uv.height / rect.height;
  // A 16-pixel border on a full 64-pixel texture starts the inner rect at 0.25 with width 0.5.
  // Borders that overlap give width 0, not a negative one.
  return {uv.x + border.x * sx, uv.y + border.y * sy,
          std::max(0.0f, uv.width - (border.x + border.z) * sx),
          std::max(0.0f, uv.height - (border.y + border.w) * sy)};
}

}  // namespace engine

/*
 * Turns an image's settings into triangles: a plain quad, a grid of nine or a partial fill.
 * OnPopulateMesh picks the shape from `type` and hands over to PopulateSliced or PopulateFilled;
 * simple and filled images first go through DrawingRect, which narrows the rect to keep the
 * aspect. StateChanged compares the inputs of that work with those seen last, so a new field that
 * affects the mesh must join State too. Native and preferred sizes share one conversion from
 * sprite pixels to canvas units.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Maps p linearly from rect to uv, so a point halfway across gets the middle of the uv range. A
// side of zero length gives the low uv edge instead of dividing by zero.
Vec2 UvAt(const Rect& rect, const Rect& uv, Vec2 p) {
  const float tx = rect.width != 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
  const float ty = rect.height != 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
  return {uv.x + uv.width * tx, uv.y + uv.height * ty};
}

}  // namespace

bool UIImage::StateChanged() {
  const Sprite* s = sprite.get();
  RectTransform* rt = rectTransform();
  // NaN is unequal even to itself, so a raw NaN fillAmount would make equal states look different;
  // clamping also makes 1.5 and 2 count as the same full image. The texture is tracked beside the
  // sprite to catch a swap inside the same sprite.
  return Track(last_, State{s, s ? s->texture.get() : nullptr, s ? s->rect : Rect{},
                            s ? s->border : Vec4(0.0f), type, fillMethod, fillOrigin,
                            std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f),
                            fillClockwise, fillCenter,
                            preserveAspect, pixelsPerUnitMultiplier, color,
                            rt ? rt->pivot : Vec2(0.5f)});
}

void UIImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  const Canvas* c = canvas();
  const float units = (c ? c->referencePixelsPerUnit : 100.0f) / sprite->pixelsPerUnit;
  // The anchors must meet before sizeDelta can mean a size. A sprite 200 pixels wide at 50 pixels
  // per unit, under a reference of 100, becomes 400 units wide.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = Vec2(sprite->rect.width, sprite->rect.height) * units;
}

float UIImage::preferredSize(int axis) {
  if (!sprite) return 0.0f;
  const Canvas* c = canvas();
  const float units = (c ? c->referencePixelsPerUnit : 100.0f) / sprite->pixelsPerUnit;
  return (axis == 0 ? sprite->rect.width : sprite->rect.height) * units;
}

Rect UIImage::DrawingRect(const Rect& r) const {
  // Heights of zero or less leave the rect as it is, since both aspects divide by a height.
  if (!preserveAspect || !sprite || sprite->rect.height <= 0.0f || r.height <= 0.0f) return r;
  const float spriteAspect = sprite->rect.width / sprite->rect.height;
  const float rectAspect = r.width / r.height;
  RectTransform* rt = rectTransform();
  const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
  Rect out = r;
  // A square sprite in a 300x100 rect compares 3 > 1, so the width drops to 100 and a pivot of 0.5
  // moves x by half the spare 200.
  if (rectAspect > spriteAspect) {
    out.width = r.height * spriteAspect;
    out.x += (r.width - out.width) * pivot.x;
  } else {
    out.height = r.width / spriteAspect;
    out.y += (r.height - out.height) * pivot.y;
  }
  return out;
}

void UIImage::OnPopulateMesh(UIMesh& mesh, const Rect& rect, const MeshContext& context) {
  mesh.SetTexture(sprite ? sprite->texture.get() : nullptr);
  const Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
  switch (type) {
    case Type::Sliced:
      if (sprite && sprite->hasBorder()) {
        PopulateSliced(mesh, rect, context);
        return;
      }
      mesh.AddQuad(rect, uv, color);
      return;
    case Type::Filled:
      PopulateFilled(mesh, DrawingRect(rect));
      return;
    case Type::Simple:
      mesh.AddQuad(DrawingRect(rect), uv, color);
      return;
  }
}

void UIImage::PopulateSliced(UIMesh& mesh, const Rect& r, const MeshContext& context) const {
  const float units = context.referencePixelsPerUnit /
                      (sprite->pixelsPerUnit * std::max(pixelsPerUnitMultiplier, 1e-4f));
  Vec4 b = sprite->border * units;  // left, bottom, right, top
  // Borders wider than the rect shrink together so the pieces never overlap.
  if (b.x + b.z > r.width && b.x + b.z > 0.0f) {
    const float k = r.width / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > r.height && b.y + b.w > 0.0f) {
    const float k = r.height / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  const Rect outer = sprite->uvRect();
  const Rect inner = sprite->innerUvRect();
  const float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
  const float us[4] = {outer.xMin(), inner.xMin(), inner.xMax(), outer.xMax()};
  const float vs[4] = {outer.yMin(), inner.yMin(), inner.yMax(), outer.yMax()};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      // Skips pieces with no area, such as the middle column once the borders have shrunk to meet.
      if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) continue;
      mesh.AddQuad({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]},
                   {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}, color);
    }
}

void UIImage::PopulateFilled(UIMesh& mesh, const Rect& r) const {
  const float amount = std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  const Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
  // The full case ends here, so the radial code below handles less than one whole turn.
  if (amount >= 1.0f) {
    mesh.AddQuad(r, uv, color);
    return;
  }
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    Rect part = r;
    Rect partUv = uv;
    float& pos = axis == 0 ? part.x : part.y;
    float& len = axis == 0 ? part.width : part.height;
    float& uPos = axis == 0 ? partUv.x : partUv.y;
    float& uLen = axis == 0 ? partUv.width : partUv.height;
    // The start moves before len is scaled: a width of 200 at 0.25 moves by 150 and keeps 50.
    if (fillOrigin == 1) {
      pos += len * (1.0f - amount);
      uPos += uLen * (1.0f - amount);
    }
    len *= amount;
    uLen *= amount;
    mesh.AddQuad(part, partUv, color);
    return;
  }

  // Radial: a fan from the centre over the part of the outline the sweep covers. Angles are
  // taken in the rect's normalised square, so a round sprite in a stretched rect still fills
  // evenly: fillAmount 1/3 always shows a third of the turn.
  const Vec2 c = r.center();
  const Vec2 half(r.width * 0.5f, r.height * 0.5f);
  if (half.x <= 0.0f || half.y <= 0.0f) return;
  static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)] * Mathf::Deg2Rad;
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float sweep = amount * 2.0f * Mathf::PI;
  // Dividing by the larger component puts the point on the unit square: 45 degrees gives (1, 1), a
  // corner.
  auto edgePoint = [&](float a) {
    const Vec2 d(std::cos(a), std::sin(a));
    const float t = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
    return c + d * t * half;
  };
  std::vector<float> steps{0.0f};
  // The corners of the square, as offsets along the sweep from its start.
  for (float a : {0.25f * Mathf::PI, 0.75f * Mathf::PI, 1.25f * Mathf::PI, 1.75f * Mathf::PI}) {
    float offset = (a - start) * dir;
    // Wraps the offset into one turn. Going clockwise from -90 degrees, the corner at 225 gives
    // -315, which becomes 45.
    offset = offset - std::floor(offset / (2.0f * Mathf::PI)) * 2.0f * Mathf::PI;
    // A corner inside the sweep needs its own vertex, or the edge would cut across it. The strict
    // tests leave out the two ends, which the list holds anyway.
    if (offset > 0.0f && offset < sweep) steps.push_back(offset);
  }
  steps.push_back(sweep);
  std::sort(steps.begin(), steps.end());
  const std::uint32_t centre = mesh.AddVertex(c, UvAt(r, uv, c), color);
  std::uint32_t prev = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Vec2 p = edgePoint(start + dir * steps[i]);
    const std::uint32_t v = mesh.AddVertex(p, UvAt(r, uv, p), color);
    if (i > 0) {
      // Swapping the last two indices keeps one winding for both directions, the same as
      // AddQuad's.
      if (fillClockwise)
        mesh.AddTriangle(centre, prev, v);
      else
        mesh.AddTriangle(centre, v, prev);
    }
    prev = v;
  }
}

}  // namespace engine

/*
 * Decides when a graphic's triangles are rebuilt and computes the fade multiplier applied over its
 * colour. UpdateMesh compares the rect, context and tracked fields with those of the last build
 * and calls OnPopulateMesh only on a difference. Fades are evaluated from the clock when tint() is
 * read, so they need no per-frame update and leave the mesh alone.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

Color Graphic::Fade::Value() const {
  if (duration <= 0.0f) return to;
  const double now = unscaled ? Time::unscaledTimeAsDouble : Time::timeAsDouble;
  return Color::Lerp(from, to, float((now - start) / duration));
}

Color Graphic::tint() const {
  const Color c = colorFade_.Value();
  const Color a = alphaFade_.Value();
  // The two fades multiply, so 0.5 in each gives alpha 0.25.
  return {c.r, c.g, c.b, c.a * a.a};
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale) {
  // Value() reads the old target, start and duration, so it must run before they are replaced; an
  // interrupted fade then continues from its current colour.
  colorFade_.from = colorFade_.Value();
  colorFade_.to = target;
  colorFade_.unscaled = ignoreTimeScale;
  colorFade_.start = ignoreTimeScale ? Time::unscaledTimeAsDouble : Time::timeAsDouble;
  colorFade_.duration = duration;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  alphaFade_.from = alphaFade_.Value();
  alphaFade_.to = Color(1, 1, 1, alpha);
  alphaFade_.unscaled = ignoreTimeScale;
  alphaFade_.start = ignoreTimeScale ? Time::unscaledTimeAsDouble : Time::timeAsDouble;
  alphaFade_.duration = duration;
}

bool Graphic::UpdateMesh(const MeshContext& context) {
  RectTransform* rt = rectTransform();
  return UpdateMesh(rt ? rt->rect() : Rect{}, context);
}

bool Graphic::UpdateMesh(const Rect& r, const MeshContext& context) {
  // StateChanged runs every time so its snapshot stays current.
  const bool changed = StateChanged();
  if (!changed && !dirty_ && r == builtRect_ && context == builtContext_) return false;
  mesh_.Clear();
  OnPopulateMesh(mesh_, r, context);
  builtRect_ = r;
  builtContext_ = context;
  dirty_ = false;
  ++meshVersion_;
  return true;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <tuple>

#include "engine/math/math.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Canvas;
class RectTransform;

// What a graphic's mesh may depend on besides its own fields and rect.
struct MeshContext {
  float scaleFactor = 1.0f;              // screen pixels per canvas unit
  float referencePixelsPerUnit = 100.0f;  // sprite pixels per canvas unit at pixelsPerUnit 100
  bool operator==(const MeshContext&) const = default;
};

// Base of everything a canvas draws. A graphic builds its triangles in its rect's space only when
// something it depends on changed (its fields, its rect size, the canvas scale); moving, tinting
// or fading it only rebuilds the canvas's batch. Graphics on an object below a canvas are drawn
// in hierarchy order (later siblings on top) and are what pointer raycasts hit.
class Graphic : public UIBehaviour {
 public:
  unsigned uiRoles() const override { return kGraphic; }

  Color color = Color::white();
  // Off: pointers pass through to whatever is below.
  bool raycastTarget = true;

  // The object's RectTransform, or null when it was made with a plain Transform.
  RectTransform* rectTransform() const;
  // The root canvas that draws this graphic, or null.
  Canvas* canvas() const;

  // Forces a rebuild at the next draw (for state the change check cannot see).
  void SetVerticesDirty() { dirty_ = true; }

  // Multiplies the colour towards `target` over `duration` seconds (unscaled time unless told),
  // without touching `color`; selectables tint with it.
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);
  // The current multiplier of those fades.
  Color tint() const;

  // Rebuilds the mesh for the rect (its rect() as laid out now) when needed; true when it did.
  bool UpdateMesh(const Rect& rect, const MeshContext& context);
  bool UpdateMesh(const MeshContext& context);
  const UIMesh& mesh() const { return mesh_; }
  // Bumps at every rebuild.
  std::uint64_t meshVersion() const { return meshVersion_; }
  // Text places glyphs on whole pixels; the canvas keeps them there.
  virtual bool snapToPixels() const { return false; }
  // Finer hit test inside the rect (rect space); the default accepts the whole rect.
  virtual bool IsRaycastLocationValid(Vec2 /*localPoint*/) const { return true; }

 protected:
  // Fills the mesh in the rect's space (pivot at the origin).
  virtual void OnPopulateMesh(UIMesh& mesh, const Rect& rect, const MeshContext& context) = 0;
  // True when a field the mesh depends on changed since the last call (see Track).
  virtual bool StateChanged() { return false; }
  // Compares a snapshot of fields with the last one and keeps the new one.
  template <class... T>
  static bool Track(std::tuple<T...>& last, std::tuple<T...> now) {
    if (last == now) return false;
    last = std::move(now);
    return true;
  }

 private:
  struct Fade {
    Color from = Color::white();
    Color to = Color::white();
    double start = 0.0;
    float duration = 0.0f;
    bool unscaled = true;
    Color Value() const;
  };

  UIMesh mesh_;
  Rect builtRect_;
  MeshContext builtContext_;
  std::uint64_t meshVersion_ = 0;
  bool dirty_ = true;
  Fade colorFade_;
  Fade alphaFade_;
};

}  // namespace engine

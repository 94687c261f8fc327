/*
 * Walks a canvas's object tree and turns it into a flat list of graphics with screen matrices,
 * rects, clips and group alpha. UpdateLayout fixes the scale and the canvas's own rect, handles
 * the canvas object itself, then lets VisitChildren recurse depth-first through the active
 * children. An object is sized and its children arranged before those children are visited, so
 * layout flows from parent to child. Group settings and the clip travel down in a Visit, while
 * items_ is refilled from empty on each pass.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Screen box around a rect seen through a matrix.
Rect ScreenBounds(const Mat4& m, const Rect& r) {
  // A rotated or mirrored matrix can make any corner the extreme one, so all four are tested.
  const Vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()},
                           {r.xMax(), r.yMin()}};
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec2& c : corners) {
    const Vec4 p = m * Vec4(c, 0.0f, 1.0f);
    lo = glm::min(lo, Vec2(p));
    hi = glm::max(hi, Vec2(p));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin());
  const float y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  // Rects that miss each other give zero size, not a negative one: x spans 0 to 10 and 20 to 30
  // give x0 = 20, x1 = 10, width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// What an object inherits from those above it: the combined group settings, and the clip in screen
// pixels, unset while no clipper has been met.
struct Canvas::Visit {
  CanvasGroup::Combined group;
  std::optional<Rect> clip;
};

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    for (auto* c : t->gameObject().GetComponents<Canvas>())
      if (c->enabled()) return false;
  return true;
}

Camera* Canvas::drawingCamera() const {
  if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
  Camera* cam = worldCamera.get();
  if (!cam || !cam->isActiveAndEnabled() || cam->targetTexture) return nullptr;
  return cam;
}

Rect Canvas::pixelRect() const {
  const float w = float(Screen::width);
  const float h = float(Screen::height);
  // Uses the camera even when drawingCamera rejects it, so a disabled camera still sets the area.
  // A viewport of x 0.5, width 0.5 on a 1080-pixel-wide screen gives x 540, width 540.
  if (renderMode == RenderMode::ScreenSpaceCamera)
    if (Camera* cam = worldCamera.get())
      return {cam->rect.x * w, cam->rect.y * h, cam->rect.width * w, cam->rect.height * h};
  return {0.0f, 0.0f, w, h};
}

void Canvas::OnEnable() {
  if (auto* e = Engine::Current()) {
    if (!e->GetService<UISystem>()) UISystem::Get();
    e->GetService<UISystem>()->Register(*this);
  }
}

void Canvas::OnDisable() {
  if (auto* e = Engine::Current())
    if (auto* ui = e->GetService<UISystem>()) ui->Unregister(*this);
}

void Canvas::ForceUpdateCanvases() {
  if (UISystem* ui = UISystem::Find()) ui->UpdateLayout();
}

void Canvas::UpdateLayout() {
  ++stats_.layoutPasses;
  // Emptied before the early return, so a canvas without a RectTransform keeps no leftover items.
  items_.clear();
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  if (!rt) {
    if (!warnedTransform_)
      Log("Canvas '" + name() + "' needs a RectTransform (GameObject::CreateWith<RectTransform>)");
    warnedTransform_ = true;
    return;
  }
  const Rect px = pixelRect();
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
    scaleFactor = scaler->ComputeScaleFactor({px.width, px.height});
    referencePixelsPerUnit = scaler->referencePixelsPerUnit;
  }
  // Keeps the division below finite when scaleFactor is zero.
  const float s = std::max(scaleFactor, 1e-4f);
  // The canvas covers its pixel rect: centre on the rect's centre, one unit = s pixels.
  rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.5f);
  rt->sizeDelta = Vec2(px.width, px.height) / s;
  if (Transform* parent = rt->parent()) {
    // Under another object (a level's step holder, say) the canvas still maps onto the screen:
    // its world pose is set so world space is screen pixels, as for a canvas at the root.
    rt->SetPosition(Vec3(px.center(), 0.0f));
    rt->SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    const Vec3 ps = parent->lossyScale();
    // Cancels the parent's world scale: under a parent scaled by 2, s = 1 gives a local scale of
    // 0.5. A near-zero scale has no usable inverse and counts as 1.
    auto inv = [](float v) { return std::fabs(v) > 1e-6f ? 1.0f / v : 1.0f; };
    rt->localScale = Vec3(s * inv(ps.x), s * inv(ps.y), inv(ps.z));
    rt->SyncLocalPosition(rt->parentRect());
  } else {
    rt->localRotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    rt->localScale = Vec3(s, s, 1.0f);
    rt->localPosition = Vec3(px.center(), 0.0f);
    rt->SyncLocalPosition(Rect{});
  }
  const Rect rootRect = rt->RectIn(rt->parentRect());
  // Built from the pixel rect instead of the transform, so it maps straight to pixels: with s = 2
  // on a 1080-wide screen, canvas x = 100 lands at 540 + 200 = 740.
  Mat4 m = glm::translate(Mat4(1.0f), Vec3(px.center(), 0.0f));
  m = glm::scale(m, Vec3(s, s, 1.0f));

  Visit state;
  // The canvas object itself may carry graphics and groups like any other.
  ForEachUIBehaviour(gameObject(), [&](UIBehaviour& ub) {
    if (ub.enabled() && (ub.uiRoles() & UIBehaviour::kCanvasGroup))
      state.group = static_cast<CanvasGroup&>(ub).Apply(state.group);
  });
  // A second walk, so that the groups' alpha is complete whatever the order of the components.
  ForEachUIBehaviour(gameObject(), [&](UIBehaviour& ub) {
    if (!ub.enabled()) return;
    if (ub.uiRoles() & UIBehaviour::kLayoutGroup) static_cast<LayoutGroup&>(ub).ArrangeChildren(*rt, rootRect);
    if (ub.uiRoles() & UIBehaviour::kGraphic) {
      Item item;
      item.raw = static_cast<Graphic*>(&ub);
      item.graphic = item.raw;
      item.matrix = m;
      item.rect = rootRect;
      item.alpha = state.group.alpha;
      item.blocksRaycasts = state.group.blocksRaycasts;
      items_.push_back(std::move(item));
    }
  });
  VisitChildren(*rt, m, rootRect, state);
}

void Canvas::VisitChildren(Transform& parent, const Mat4& parentMatrix, const Rect& parentRect,
                           Visit& above) {
  const int n = parent.childCount();
  for (int i = 0; i < n; ++i) {
    Transform& t = parent.GetChild(i);
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) continue;

    // One pass over the components sorts out what the object does in the UI.
    UIBehaviour* fitters[4];
    UIBehaviour* groups[4];
    UIBehaviour* graphics[8];
    int nFit = 0, nGroup = 0, nGraphic = 0;
    const Clipper* clipper = nullptr;
    // A copy, so one child's group or clip does not leak into its siblings.
    Visit state = above;
    ForEachUIBehaviour(go, [&](UIBehaviour& ub) {
      if (!ub.enabled()) return;
      const unsigned roles = ub.uiRoles();
      // The arrays are fixed in size: a fifth fitter or layout group, or a ninth graphic, on one
      // object is ignored.
      if ((roles & UIBehaviour::kSelfLayout) && nFit < 4) fitters[nFit++] = &ub;
      if ((roles & UIBehaviour::kLayoutGroup) && nGroup < 4) groups[nGroup++] = &ub;
      if ((roles & UIBehaviour::kGraphic) && nGraphic < 8) graphics[nGraphic++] = &ub;
      if (roles & UIBehaviour::kCanvasGroup) state.group = static_cast<CanvasGroup&>(ub).Apply(state.group);
      if ((roles & UIBehaviour::kClipper) && !clipper) clipper = static_cast<Clipper*>(&ub);
    });

    auto* rt = dynamic_cast<RectTransform*>(&t);
    Rect rect;
    if (rt) {
      // Children's sizes first (a fitter wrapping a group needs them), then our size, then the
      // children's final places inside it.
      for (int k = 0; k < nFit; ++k) static_cast<ContentSizeFitter*>(fitters[k])->Fit(*rt, parentRect);
      rt->SyncLocalPosition(parentRect);
      rect = rt->RectIn(parentRect);
      if (nGroup > 0) {
        for (int k = 0; k < nGroup; ++k) static_cast<LayoutGroup*>(groups[k])->ArrangeChildren(*rt, rect);
        // Arranging may have resized the children that the fitters measure, so fit again, then
        // arrange once more inside the new rect.
        if (nFit > 0) {
          for (int k = 0; k < nFit; ++k) static_cast<ContentSizeFitter*>(fitters[k])->Fit(*rt, parentRect);
          rt->SyncLocalPosition(parentRect);
          rect = rt->RectIn(parentRect);
          for (int k = 0; k < nGroup; ++k) static_cast<LayoutGroup*>(groups[k])->ArrangeChildren(*rt, rect);
        }
      }
    }
    const Mat4 m = parentMatrix * t.localMatrix();

    for (int k = 0; k < nGraphic; ++k) {
      Item item;
      item.raw = static_cast<Graphic*>(graphics[k]);
      item.graphic = item.raw;
      item.matrix = m;
      item.rect = rect;
      // The clip from above only: the object's own clipper is added after this loop, so it affects
      // descendants and not its own graphics.
      item.clip = state.clip;
      item.alpha = state.group.alpha;
      item.blocksRaycasts = state.group.blocksRaycasts;
      item.visible = !(clipper && clipper->hidesOwnGraphic());
      items_.push_back(std::move(item));
    }
    if (clipper) {
      // The clip is an upright screen box, so a rotated clipper clips to its bounds; nested
      // clippers can only narrow it.
      const Rect box = ScreenBounds(m, clipper->ClipRect(rect));
      state.clip = state.clip ? Intersect(*state.clip, box) : box;
    }
    if (t.childCount() > 0) VisitChildren(t, m, rect, state);
  }
}

}  // namespace engine

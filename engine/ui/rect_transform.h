#pragma once

#include <array>

#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace engine {

// A transform with a rectangle, placed relative to its parent's rectangle by anchors. UI objects
// are made with GameObject::CreateWith<RectTransform>(name, parent).
//
// The anchors are fractions of the parent's rect; the pivot is the fraction of this rect that sits
// at anchoredPosition (measured from the anchor point the pivot interpolates between the anchors).
// localPosition is kept in step with these fields: the canvas writes it every frame, and a value
// written straight to localPosition (or through SetPosition) is taken back into anchoredPosition.
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  // Size beyond what the anchors span: the full size when both anchors coincide.
  Vec2 sizeDelta{100.0f, 100.0f};

  // This rect in its own space (the pivot is the origin); depends on the parent's rect only.
  Rect rect() const;
  // The same, given the parent's rect (saves walking up when the caller has it).
  Rect RectIn(const Rect& parentRect) const;
  // The rect's corners in world space (screen pixels on a screen-space canvas): bottom-left,
  // top-left, top-right, bottom-right. Rotation and scale are applied.
  std::array<Vec3, 4> GetWorldCorners() const;
  std::array<Vec3, 4> GetLocalCorners() const;

  // Edges relative to the anchor corners (lower-left and upper-right).
  Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
  void SetOffsetMin(Vec2 value);
  void SetOffsetMax(Vec2 value);

  // Makes the rect `size` long along the axis without moving the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, `inset` away from it, `size` long along that edge's axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Convenience: anchors at all four corners of the parent with zero offsets.
  void StretchToParent();

  // True when the screen point lies inside the rect (after rotation and scale).
  bool ContainsScreenPoint(Vec2 screenPoint) const;
  // The screen point in this rect's space (pivot at the origin); false when the plane is edge-on.
  bool ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const;

  // The parent's rect, or an empty rect at the origin when the parent is not a RectTransform.
  Rect parentRect() const;
  // Where the pivot sits in the parent's space for the current anchors, before anchoredPosition.
  Vec2 anchorReference(const Rect& parent) const;
  // Brings localPosition in step with the anchor fields, given the parent's rect.
  void SyncLocalPosition(const Rect& parent);
  // Syncs this transform and every RectTransform above it (for queries made between frames).
  void SyncChain() const;

  std::unique_ptr<Component> Clone() const override;

 private:
  Vec2 lastWritten_{0.0f, 0.0f};
  bool synced_ = false;
};

}  // namespace engine

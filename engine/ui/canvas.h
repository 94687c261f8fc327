#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;
class Transform;

enum class RenderMode {
  ScreenSpaceOverlay,  // over everything, covering the screen
  ScreenSpaceCamera,   // covering its camera's viewport, planeDistance in front of it
};

// The root of a UI tree. A canvas sizes its own RectTransform to the screen (in canvas units:
// pixels / scaleFactor, which a CanvasScaler on the same object sets), lays its tree out and keeps
// its vertex lists, rebuilding them only when something changed. Canvases draw in increasing
// sortingOrder, camera canvases before overlay ones; within a canvas, in hierarchy order.
// A screen-space canvas positions itself, so world space below it is screen pixels even when it
// sits under a moved or scaled object. A canvas below another canvas is drawn as part of that one.
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  // Camera mode: the camera whose viewport the canvas covers (none: the whole screen) and the
  // distance it is meant to sit in front of it. While that camera draws to the screen, the
  // canvas is drawn as part of it, under what the camera sees, so its 3D shows over the UI;
  // with no such camera the canvas is drawn over the 3D scene like an overlay one.
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;
  // Screen pixels per canvas unit; a CanvasScaler writes it at every update.
  float scaleFactor = 1.0f;
  float referencePixelsPerUnit = 100.0f;

  // True when no enabled canvas is above this one.
  bool isRootCanvas() const;
  // The screen camera the canvas is drawn through now, or null (drawn with the overlay).
  Camera* drawingCamera() const;
  // The screen area the canvas covers, in pixels.
  Rect pixelRect() const;

  // One drawn (or hit-testable) graphic, in draw order.
  struct Item {
    Ref<Graphic> graphic;
    Graphic* raw = nullptr;  // same as graphic; valid during the pass that built the list
    Mat4 matrix{1.0f};       // rect space to screen pixels
    Rect rect;               // the graphic's rect in its own space
    std::optional<Rect> clip;
    float alpha = 1.0f;  // canvas groups above, multiplied
    bool blocksRaycasts = true;
    bool visible = true;  // a Mask hiding its own graphic is still hit
  };
  const std::vector<Item>& items() const { return items_; }
  // The triangles in screen pixels, as of the last UpdateBatch.
  const UIBatch& batch() const { return batch_; }

  // Scaler, layout groups and fitters, rect positions and the item list (hit tests need this).
  void UpdateLayout();
  // Graphic meshes that changed and, when anything changed, the batch. After UpdateLayout.
  void UpdateBatch();
  // Brings every canvas of the current engine up to date now (layout and positions), so rects
  // read right after changing anchors or layout groups are current.
  static void ForceUpdateCanvases();

  // Counters that show the dirty flags at work.
  struct Stats {
    std::uint64_t layoutPasses = 0;
    std::uint64_t meshRebuilds = 0;
    std::uint64_t batchRebuilds = 0;
  };
  const Stats& stats() const { return stats_; }
  // Order of registration; breaks ties between equal sorting orders.
  std::uint64_t creationOrder() const { return creationOrder_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  struct Visit;
  void VisitChildren(Transform& parent, const Mat4& matrix, const Rect& rect, Visit& state);
  void RebuildBatch();

  struct BatchKey {
    std::uint64_t graphic = 0;
    std::uint64_t meshVersion = 0;
    Mat4 matrix{1.0f};
    std::optional<Rect> clip;
    Color multiply;
    bool visible = true;
    bool operator==(const BatchKey&) const = default;
  };

  std::vector<Item> items_;
  std::vector<BatchKey> keys_;
  UIBatch batch_;
  Stats stats_;
  std::uint64_t creationOrder_ = 0;
  bool warnedTransform_ = false;
};

}  // namespace engine

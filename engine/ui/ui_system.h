#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Batch2D;
class Camera;
class Canvas;
class InputField;
class RenderSystem;

// The UI of one engine: its canvases, the pointer event state and the hooks into the frame.
// Created on first use (a canvas being enabled, or a query) as the engine's service:
//   PreUpdate  - canvases are laid out, then pointer events are dispatched (after Start, so a
//                screen opened in Start already takes this frame's press; before Update, so game
//                code sees the result and can ask whether the pointer was over the UI);
//   Render     - through the renderer's overlay pass (over the 3D scene) when there is a
//                renderer; otherwise the vertex lists are still brought up to date after Render.
class UISystem {
 public:
  explicit UISystem(Engine& engine);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // The current engine's UI, created on demand; Find() never creates.
  static UISystem& Get();
  static UISystem* Find();

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);
  // Root canvases in draw order (the first is drawn first, so it is at the bottom).
  std::vector<Canvas*> CanvasesInDrawOrder() const;

  void UpdateLayout();
  void UpdateBatches();
  // Records every canvas into the batch (what the overlay pass does), except those drawn
  // through a camera.
  void Draw(Batch2D& batch);
  // Records the canvases drawn through `camera` (what its camera pass does).
  void DrawThroughCamera(const Camera& camera, Batch2D& batch);

  // Graphics under a screen point that take raycasts, topmost first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  RaycastResult Raycast(Vec2 screenPoint) const;

  // Pointer state; see EventSystem for the public face.
  bool IsPointerOverGameObject(int pointerId);
  bool IsPrimaryPointerOverGameObject();
  const PointerEventData* pointer(int pointerId) const;
  GameObject* selected() const { return selected_.get(); }
  void SetSelected(GameObject* object);
  void ProcessEvents();
  int dragThreshold() const;

  // The input field taking typed text, if any (the platform starts text input while there is).
  InputField* focusedField() const;
  void SetFocusedField(InputField* field);

  // Order of the UI among the renderer's overlay passes.
  static constexpr int kOverlayOrder = 0;

 private:
  struct PointerSlot {
    PointerEventData data;
    int frame = -1;     // frame it was last processed in
    bool down = false;  // between its press and its release
  };
  void HookRenderer();
  void ProcessPointer(PointerSlot& slot, Vec2 position, bool pressed, bool released, bool hover);
  void ProcessPress(PointerEventData& e);
  void ProcessDrag(PointerEventData& e);
  // A cancelled release ends the press and the drag without a click or a drop.
  void ProcessRelease(PointerEventData& e, bool cancelled = false);
  // Ends a press whose release never came (input cleared, a finger that vanished).
  void CancelPress(PointerSlot& slot);
  void UpdateHover(PointerEventData& e, GameObject* target);

  Engine& engine_;
  std::vector<Ref<Canvas>> canvases_;
  std::uint64_t nextCanvasOrder_ = 1;
  Subscription preUpdate_;
  Subscription postRender_;
  Subscription overlayPass_;
  Subscription cameraPass_;
  int cameraPreparedFrame_ = -1;
  RenderSystem* hookedRenderer_ = nullptr;
  int drawnFrame_ = -1;
  std::map<int, PointerSlot> pointers_;
  bool touchActive_ = false;
  Vec2 lastMouse_{-1.0f};
  Ref<GameObject> selected_;
  Ref<Component> focusedField_;  // an InputField
};

}  // namespace engine

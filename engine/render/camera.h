#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// A view into the scene from its object's pose (looking along the transform's forward, +Z).
// Screen coordinates are pixels of the camera's target (the render texture, else the screen),
// origin bottom-left, y up; viewport coordinates are 0..1 over the camera's rect. The z of a
// screen or viewport point is the distance in front of the camera along its forward.
class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // Vertical field of view in degrees (perspective).
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  // Half the vertical view height in world units (orthographic).
  float orthographicSize = 5.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // Draw into this texture instead of the screen (null: the screen).
  std::shared_ptr<RenderTexture> targetTexture;
  // Cameras draw in increasing depth; later ones draw over earlier ones.
  float depth = 0.0f;
  // Layers drawn: bit (1 << gameObject.layer).
  int cullingMask = ~0;
  // The part of the target drawn into, in viewport units.
  Rect rect{0, 0, 1, 1};
  // Screen cameras with this set draw after the overlay (UI) passes, so 3D effects show over
  // the UI (clear with Depth or Nothing to keep the UI visible).
  bool renderOverOverlay = false;

  // The camera tagged "MainCamera" that is enabled and active; failing that, the first such
  // screen camera of lowest depth; null when there is none.
  static Camera* main();
  // Every enabled, active camera, sorted by depth (stable in order of creation).
  static std::vector<Camera*> allCameras();

  // Size of the target in pixels (the whole target, not the rect).
  int targetWidth() const;
  int targetHeight() const;
  // Size of the rect in pixels.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Left-handed matrices: view looks along +Z; clip z in -1..1.
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // A ray from the near plane through a screen pixel (z ignored); its direction is unit.
  Ray ScreenPointToRay(const Vec3& screenPoint) const;
  Ray ViewportPointToRay(const Vec3& viewportPoint) const;
  // Screen pixel of a world point; z = distance in front of the camera (negative: behind).
  Vec3 WorldToScreenPoint(const Vec3& worldPoint) const;
  Vec3 WorldToViewportPoint(const Vec3& worldPoint) const;
  // The world point at that screen/viewport position, z units in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewportPoint) const;
  Vec3 ScreenToViewportPoint(const Vec3& screenPoint) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewportPoint) const;

  // Draws this camera now into its target through the current engine's renderer (for
  // snapshots into a render texture); nothing without a renderer.
  void Render();

  std::unique_ptr<Component> Clone() const override;

 private:
  std::uint64_t order_;
};

}  // namespace engine

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/render/batch2d.h"
#include "engine/render/image.h"
#include "engine/render/render_item.h"

namespace engine {

class Camera;
class GlDevice;
class RenderTexture;

// Draws the scene every frame. Installed as the engine's RenderSystem service and hooked into
// FrameStage::Render:
//   1. every enabled, active camera that draws to the screen, in increasing depth (cameras with
//      a targetTexture draw into it, before the screen cameras);
//      each camera: clear, its camera passes (the UI of the canvases that render through it),
//      opaque items front to back, then transparent ones back to front - so what the camera
//      sees shows over those canvases;
//   2. the overlay passes (2D, pixel coordinates) in increasing order, over the whole screen;
//   3. screen cameras marked renderOverOverlay.
// Without a GPU device (no GL context) nothing is drawn, but overlay passes still record into a
// batch so UI code runs the same; read-backs give blank images.
class RenderSystem {
 public:
  // `device` may be null (no GPU). Should the device go first (its window closed), the system
  // carries on as if there were no GPU.
  explicit RenderSystem(GlDevice* device);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Creates a render system for `engine`, registers it as its service and hooks it into the
  // Render stage for as long as the returned object lives (the engine's service keeps it).
  static std::shared_ptr<RenderSystem> Install(Engine& engine, GlDevice* device);
  // The current engine's render system, or null.
  static RenderSystem* Current();

  GlDevice* device() const { return deviceAlive_.expired() ? nullptr : device_; }
  bool hasGpu() const { return device() != nullptr; }

  // The 2D entry point for the UI (and anything drawn over the 3D scene). `draw` is called
  // every frame with a batch sized to the screen in pixels (origin bottom-left, y up); passes
  // run in increasing `order`, equal orders in the order added. Dropping the subscription
  // removes the pass.
  [[nodiscard]] Subscription AddOverlayPass(int order, std::function<void(Batch2D&)> draw);
  // 2D drawn into a screen camera's frame after it clears and before its scene items: `draw`
  // is called for every screen camera drawn, with a batch sized to the screen in pixels; what
  // it records lies under that camera's 3D. Dropping the subscription removes the pass.
  [[nodiscard]] Subscription AddCameraPass(std::function<void(const Camera&, Batch2D&)> draw);

  // Draws one frame now (the Render hook calls this).
  void RenderFrame();
  // Draws one camera into its target now (Camera::Render).
  void RenderCamera(Camera& camera);
  // Draws a batch into a render texture (or the screen when null) now, over what is there.
  void DrawBatch(const Batch2D& batch, RenderTexture* target = nullptr);

  // Reads a render texture back (RGB, row 0 at the bottom). Without a GPU: blank (see
  // RenderTexture::ReadPixels).
  Image ReadPixels(const RenderTexture& texture);
  // Reads the screen as drawn so far this frame (RGB, row 0 at the bottom); nullopt without GPU.
  std::optional<Image> ReadScreen();

  // Items collected for `camera` as the pass would draw them, in draw order (works without a
  // GPU; tests and tools inspect it).
  std::vector<DrawItem> CollectVisible(const Camera& camera);
  // The share of the camera's view height an object with these world bounds covers (its
  // bounding sphere); picks each mesh's level of detail.
  static float ScreenHeightOf(const Camera& camera, const Bounds& worldBounds);

  // Drops the GL copies of 2D textures not drawn since the previous call (or since the device
  // began); they upload again when next drawn. Run as every scene load starts, so textures
  // that outlive scenes (content caches) hold GPU memory only while the scene before showed
  // them. Returns how many went (0 without a GPU).
  int ReleaseIdleTextures();
  // The same for meshes: the content caches keep every garment, prop and character part built
  // so far, and each one's vertex and index buffers stayed with the driver once drawn.
  int ReleaseIdleMeshes();

  struct Stats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int overlayCommands = 0;
  };
  // Counters of the last RenderFrame.
  const Stats& lastFrameStats() const { return stats_; }

 private:
  struct Pass {
    int order;
    std::uint64_t id;
    std::function<void(Batch2D&)> draw;
  };
  struct CameraPass {
    std::uint64_t id;
    std::function<void(const Camera&, Batch2D&)> draw;
  };
  void DrawCamera(Camera& camera);
  void RunOverlayPasses();
  void RunCameraPasses(const Camera& camera);

  GlDevice* device_;
  std::weak_ptr<const void> deviceAlive_;
  std::shared_ptr<std::vector<Pass>> passes_;
  std::shared_ptr<std::vector<CameraPass>> cameraPasses_;
  std::uint64_t nextPassId_ = 1;
  Subscription hook_;
  Subscription sceneUnloading_;
  Batch2D batch_;
  Batch2D cameraBatch_;
  Stats stats_;
  bool warnedNoGpu_ = false;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/image.h"

struct SDL_Window;

namespace engine {

class Engine;
class GlDevice;
class RenderSystem;
class SdlEventTranslator;

struct PlatformConfig {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::string title = "hemloft";
  // No visible window: SDL's offscreen driver (EGL + Mesa) still gives a real GL context, so a
  // headless run renders real frames.
  bool headless = false;
  bool vsync = true;
};

// The SDL2 shell: a resizable, high-DPI aware window with an OpenGL 3.3 core context, the event
// pump that feeds the engine's input, and the GPU device the renderer draws with.
// Positions reach the engine in drawable pixels, origin bottom-left, y up; Screen::width/height
// always hold the drawable size.
class Application {
 public:
  explicit Application(PlatformConfig config = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Opens the window and the GL context. False when there is no window at all (logged); with a
  // window but no usable GL, true with hasGpu() false (logged) — the caller then runs without
  // rendering.
  bool Init();
  bool hasWindow() const { return window_ != nullptr; }
  bool hasGpu() const { return device_ != nullptr; }
  const PlatformConfig& config() const { return config_; }
  GlDevice* device() const { return device_.get(); }

  // Creates the render system on this window's device (none without a GPU) and installs it in
  // `engine` (service + Render hook).
  std::shared_ptr<RenderSystem> InstallRenderer(Engine& engine);

  // Moves SDL's pending events into engine.input(); returns false once quit was asked for.
  bool PumpEvents(Engine& engine);
  // Shows the frame drawn since the last swap.
  void SwapBuffers();
  // One frame: pump, engine.Frame(dt), swap. False once quit was asked for.
  bool RunFrame(Engine& engine, float dt);
  // Frames with the measured frame time until quit (or until keepRunning says no).
  void Run(Engine& engine, const std::function<bool()>& keepRunning = {});
  bool quitRequested() const { return quit_; }

  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }
  int windowWidth() const { return windowW_; }
  int windowHeight() const { return windowH_; }

  // The back buffer as drawn so far (RGB, row 0 at the bottom); nullopt without a GPU. Read it
  // before SwapBuffers (e.g. from a PostRender hook) for a screenshot.
  std::optional<Image> ReadBackBuffer() const;

  // Opens an http(s) URL in the system browser through SDL (no shell is involved). Other
  // schemes, control characters and spaces are refused with a log line; false then.
  static bool OpenURL(std::string_view url);
  // The check OpenURL applies.
  static bool IsOpenableURL(std::string_view url);

 private:
  void UpdateSizes();

  PlatformConfig config_;
  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;
  std::unique_ptr<GlDevice> device_;
  std::unique_ptr<SdlEventTranslator> translator_;
  bool sdlStarted_ = false;
  bool quit_ = false;
  int drawableW_ = 0, drawableH_ = 0, windowW_ = 0, windowH_ = 0;
  std::uint64_t lastTicks_ = 0;
};

}  // namespace engine

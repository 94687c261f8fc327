#include "engine/platform/application.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/sdl_event_translator.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/render_system.h"

namespace engine {

Application::Application(PlatformConfig config)
    : config_(std::move(config)), translator_(std::make_unique<SdlEventTranslator>()) {}

Application::~Application() {
  // The device frees GL objects, so it goes while its context is still current.
  if (glContext_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
  device_.reset();
  if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
  if (window_) SDL_DestroyWindow(window_);
  // SDL video itself stays up (see StartVideo).
}

namespace {
// SDL video (and the GL driver) start once and stay up for the life of the process: restarting
// them for every window is slow (Mesa's llvmpipe re-initialises LLVM), and unloading the driver
// orphans its start-up memory. The first Application decides the video driver.
bool StartVideo(bool headless) {
  static const bool started = [headless] {
    // Headless runs use the offscreen driver (EGL + Mesa) unless the environment chose one.
    if (headless && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Mesa's software rasteriser starts a worker per core by default, and the game's own thread
    // then competes with them: it gets preempted mid-frame, which shows as frames of twice the
    // usual time. With four cores or more, one is left to the game. Other drivers ignore this,
    // and a value from the environment wins.
    if (const unsigned cores = std::thread::hardware_concurrency(); cores >= 4 && !std::getenv("LP_NUM_THREADS"))
      setenv("LP_NUM_THREADS", std::to_string(cores - 1).c_str(), 0);
    // Touches must not come back as mouse clicks, nor clicks as touches; the translator also
    // drops any synthesized copy that still arrives.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log(std::string("Platform: no video (") + SDL_GetError() + "); running without a window");
      return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0)
      Log(std::string("Platform: no OpenGL library (") + SDL_GetError() + ")");
    return true;
  }();
  return started;
}
}  // namespace

bool Application::Init() {
  if (window_) return true;
  if (!StartVideo(config_.headless)) return false;
  sdlStarted_ = true;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= config_.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (config_.fullscreen && !config_.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int w = std::max(config_.width, 1), h = std::max(config_.height, 1);
  window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    Log(std::string("Platform: no GL window (") + SDL_GetError() + "); trying without GL");
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               flags & ~Uint32(SDL_WINDOW_OPENGL));
    if (!window_) {
      Log(std::string("Platform: no window at all (") + SDL_GetError() + "); running without rendering");
      return false;
    }
  } else {
    SDL_GLContext ctx = SDL_GL_CreateContext(window_);
    if (!ctx) {
      Log(std::string("Platform: no OpenGL 3.3 core context (") + SDL_GetError() +
          "); running without rendering");
    } else {
      glContext_ = ctx;
      SDL_GL_MakeCurrent(window_, ctx);
      SDL_GL_SetSwapInterval(config_.vsync && !config_.headless ? 1 : 0);
      device_ = GlDevice::Create();
      if (!device_)
        Log("Platform: the GL context can't draw our shaders; running without rendering");
      else
        Log("Platform: rendering with " + device_->rendererName() + " (" +
            SDL_GetCurrentVideoDriver() + ")");
    }
  }
  SDL_StartTextInput();
  UpdateSizes();
  lastTicks_ = SDL_GetPerformanceCounter();
  return true;
}

void Application::UpdateSizes() {
  if (!window_) return;
  SDL_GetWindowSize(window_, &windowW_, &windowH_);
  if (glContext_)
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
  else
    SDL_GetWindowSizeInPixels(window_, &drawableW_, &drawableH_);
  if (drawableW_ <= 0 || drawableH_ <= 0) {
    drawableW_ = windowW_;
    drawableH_ = windowH_;
  }
  Screen::width = drawableW_;
  Screen::height = drawableH_;
  float ddpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
    Screen::dpi = ddpi * float(drawableW_) / float(std::max(windowW_, 1));
  translator_->SetSizes(windowW_, windowH_, drawableW_, drawableH_);
}

std::shared_ptr<RenderSystem> Application::InstallRenderer(Engine& engine) {
  return RenderSystem::Install(engine, device_.get());
}

bool Application::PumpEvents(Engine& engine) {
  if (!sdlStarted_) return !quit_;
  std::vector<InputEvent> events;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
    translator_->Translate(e, events);
  }
  for (const InputEvent& ev : events) {
    if (ev.type == InputEvent::Type::Quit) quit_ = true;
    engine.input().Queue(ev);
  }
  return !quit_;
}

void Application::SwapBuffers() {
  if (window_ && glContext_) SDL_GL_SwapWindow(window_);
  // The offscreen surface never presents, so nothing else makes the driver retire a frame's
  // work and the buffers it orphaned (memory grew by the frame): wait for it to be drawn, as a
  // presenting swap on the software rasteriser does. Letting it draw while the next frame is
  // built was faster, but the rasteriser then holds two frames of binned geometry, and more
  // when a frame is split, which came and went with what was on screen (10 to 30 MiB).
  if (config_.headless && device_) device_->Finish();
}

bool Application::RunFrame(Engine& engine, float dt) {
  const bool running = PumpEvents(engine);
  engine.Frame(dt);
  SwapBuffers();
  return running && !engine.input().quitRequested();
}

void Application::Run(Engine& engine, const std::function<bool()>& keepRunning) {
  lastTicks_ = SDL_GetPerformanceCounter();
  const double freq = double(SDL_GetPerformanceFrequency());
  for (;;) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const float dt = float(double(now - lastTicks_) / freq);
    lastTicks_ = now;
    if (!RunFrame(engine, dt)) break;
    if (keepRunning && !keepRunning()) break;
  }
}

std::optional<Image> Application::ReadBackBuffer() const {
  if (!device_) return std::nullopt;
  device_->BindScreen(drawableW_, drawableH_);
  return device_->ReadPixels(0, 0, drawableW_, drawableH_);
}

bool Application::IsOpenableURL(std::string_view url) {
  auto startsWith = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  std::string_view rest;
  if (startsWith("https://"))
    rest = url.substr(8);
  else if (startsWith("http://"))
    rest = url.substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/') return false;  // needs a host
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
  return url.size() <= 2048;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableURL(url)) {
    Log("OpenURL refused (only plain http/https addresses open): " + std::string(url.substr(0, 200)));
    return false;
  }
  const std::string u(url);
  if (SDL_OpenURL(u.c_str()) != 0) {
    Log("OpenURL failed for " + u + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine

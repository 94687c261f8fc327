#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/platform/application.h"

namespace bench {

// A 1080x1920 offscreen window with a GL context, without vsync; null (and the benchmark marked
// skipped) when no GL context can be had.
inline std::unique_ptr<engine::Application> OpenOffscreenWindow(benchmark::State& state) {
  engine::PlatformConfig config;
  config.headless = true;
  config.width = 1080;
  config.height = 1920;
  config.vsync = false;
  auto app = std::make_unique<engine::Application>(config);
  if (!app->Init() || !app->hasGpu()) {
    state.SkipWithError("no GL context (needs SDL's offscreen driver with Mesa)");
    return nullptr;
  }
  return app;
}

}  // namespace bench

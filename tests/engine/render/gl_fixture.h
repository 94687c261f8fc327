#pragma once

// A headless window with a real GL context (SDL's offscreen driver + Mesa) shared by the tests
// of a suite, and a fresh engine with a render system for every test.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/headless_runner.h"
#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "engine/render/render_system.h"

namespace engine::test {

class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (app_) return;
    PlatformConfig config;
    config.headless = true;
    config.width = 540;
    config.height = 960;
    config.vsync = false;
    app_ = new Application(config);
    app_->Init();
  }
  static void TearDownTestSuite() {
    delete app_;
    app_ = nullptr;
  }

  void SetUp() override {
    if (!app_->hasGpu())
      GTEST_SKIP() << "No OpenGL 3.3 context here (SDL offscreen/EGL with Mesa is needed); "
                      "GL tests skipped";
    Screen::width = app_->drawableWidth();
    Screen::height = app_->drawableHeight();
    runner_ = std::make_unique<HeadlessRunner>();
    renderSystem_ = app_->InstallRenderer(runner_->engine());
  }
  void TearDown() override {
    renderSystem_.reset();
    runner_.reset();
  }

  HeadlessRunner& runner() { return *runner_; }
  RenderSystem& renderSystem() { return *renderSystem_; }
  // Draws one frame and reads the screen back.
  Image RenderScreen() {
    runner_->Step();
    auto img = renderSystem_->ReadScreen();
    EXPECT_TRUE(img.has_value());
    return img ? std::move(*img) : Image();
  }

  static inline Application* app_ = nullptr;
  std::unique_ptr<HeadlessRunner> runner_;
  std::shared_ptr<RenderSystem> renderSystem_;
};

}  // namespace engine::test

#pragma once

// Whole-scene tests drawn through the GL backend when the machine has one: a headless window
// shared by the suite, the renderer installed on every test's engine, and Shot() keeping the
// screen as a PNG in the folder named by the suite's environment variable. Without a GPU the
// tests still run, undrawn, and Shot() does nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "engine/render/render_system.h"
#include "engine/storage/png_codec.h"
#include "game/flow/game_manager.h"
#include "game/flow/steps_manager.h"
#include "tests/support/game_scene_fixture.h"

namespace hemloft::testing {

class RenderedGameSceneFixture : public GameSceneFixture {
 public:
  static void SetUpTestSuite() {
    if (app_) return;
    engine::PlatformConfig config;
    config.headless = true;
    config.width = 540;
    config.height = 960;
    config.vsync = false;
    app_ = new engine::Application(config);
    app_->Init();
  }
  static void TearDownTestSuite() {
    delete app_;
    app_ = nullptr;
  }

 protected:
  // shotsVariable: the environment variable naming the folder Shot() writes to (nullptr: none).
  explicit RenderedGameSceneFixture(const char* shotsVariable) : shotsVariable_(shotsVariable) {}

  void SetUp() override {
    GameSceneFixture::SetUp();
    if (app_->hasGpu()) {
      engine::Screen::width = app_->drawableWidth();
      engine::Screen::height = app_->drawableHeight();
      renderSystem = app_->InstallRenderer(runner.engine());
    }
  }
  void TearDown() override {
    renderSystem.reset();
    GameSceneFixture::TearDown();
  }

  // The game scene, loaded and settled for a couple of frames.
  void OpenGameScene() {
    runner.engine().LoadSceneNow(1);
    runner.Step(2);
  }
  // Draws a frame and keeps it as <folder>/<name> when the variable is set and there is a GPU.
  void Shot(const std::string& name) {
    const char* dir = shotsVariable_ ? std::getenv(shotsVariable_) : nullptr;
    if (!dir || !renderSystem) return;
    runner.Step();
    if (auto screen = renderSystem->ReadScreen()) {
      std::filesystem::create_directories(dir);
      engine::WritePngFile(std::filesystem::path(dir) / name, *screen, nullptr);
    }
  }

  game::GameManager& gm() { return *game::GameManager::instance; }
  game::Step* step() { return game::StepsManager::instance->GetCurrentStep(); }

  static inline engine::Application* app_ = nullptr;
  std::shared_ptr<engine::RenderSystem> renderSystem;

 private:
  const char* shotsVariable_;
};

}  // namespace hemloft::testing

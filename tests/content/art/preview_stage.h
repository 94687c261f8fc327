#pragma once

// A headless window with a real GL context for the art previews, and a small photo studio:
// a camera rendering into a texture at twice the asked size (averaged down, so edges are
// smooth), two lights and a backdrop colour. Tests skip when there is no GL here.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/headless_runner.h"
#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"

namespace content::test {

class PreviewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  engine::HeadlessRunner& runner() { return *runner_; }
  // Renders the scene as it stands from `eye` towards `target`.
  engine::Image Shoot(engine::Vec3 eye, engine::Vec3 target, float fovDegrees, int width,
                      int height);
  // Writes the image under HEMLOFT_TEST_TMP (and returns the path).
  std::string Save(const engine::Image& image, const std::string& fileName);

  static inline engine::Application* app_ = nullptr;
  std::unique_ptr<engine::HeadlessRunner> runner_;
  std::shared_ptr<engine::RenderSystem> renderSystem_;
};

// Images side by side (bottoms aligned), on the backdrop.
engine::Image SideBySide(const std::vector<engine::Image>& images);
// Pixels of the image that differ from the backdrop.
int CountNonBackdrop(const engine::Image& image, int x0, int y0, int x1, int y1);
engine::Color Backdrop();

}  // namespace content::test

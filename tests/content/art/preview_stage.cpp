/*
 * Renders small test scenes into images through a headless GL window, and joins, saves and
 * measures those images. One application serves a whole suite, while each test gets its own
 * runner, renderer and pair of lights. Shoot puts a temporary camera into the runner's scene,
 * steps one frame, reads the texture back and averages it down. The camera, SideBySide and
 * CountNonBackdrop share one backdrop colour, so pixels nothing was drawn on can be told from the
 * rest.
 */
#include "tests/content/art/preview_stage.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/storage/png_codec.h"

namespace content::test {

using namespace engine;

Color Backdrop() {
  return Color::FromBytes(236, 226, 214);
}

void PreviewTest::SetUpTestSuite() {
  if (app_) return;
  PlatformConfig config;
  config.headless = true;
  config.width = 256;
  config.height = 256;
  config.vsync = false;
  app_ = new Application(config);
  app_->Init();
}

void PreviewTest::TearDownTestSuite() {
  delete app_;
  // The null pointer lets the next suite's SetUpTestSuite build a new application, since it
  // returns early while one is set.
  app_ = nullptr;
}

void PreviewTest::SetUp() {
  // The skip returns before the runner and renderer exist; TearDown still runs then, and resetting
  // empty pointers does nothing.
  if (!app_->hasGpu()) GTEST_SKIP() << "No OpenGL 3.3 context here; art previews skipped";
  Screen::width = app_->drawableWidth();
  Screen::height = app_->drawableHeight();
  runner_ = std::make_unique<HeadlessRunner>();
  renderSystem_ = app_->InstallRenderer(runner_->engine());
  RenderSettings::ambientLight = Color(0.52f, 0.50f, 0.52f);

  auto& key = GameObject::Create("Key light");
  key.transform().SetEulerAngles({35, 25, 0});
  auto& k = key.AddComponent<Light>();
  k.color = Color(1.0f, 0.96f, 0.9f);
  k.intensity = 0.75f;
  auto& fill = GameObject::Create("Fill light");
  fill.transform().SetEulerAngles({10, -60, 0});
  auto& f = fill.AddComponent<Light>();
  f.color = Color(0.75f, 0.8f, 0.95f);
  f.intensity = 0.3f;
}

void PreviewTest::TearDown() {
  // The renderer is released before the runner whose engine it was installed into.
  renderSystem_.reset();
  runner_.reset();
  RenderSettings::Reset();
}

Image PreviewTest::Shoot(Vec3 eye, Vec3 target, float fovDegrees, int width, int height) {
  auto& go = GameObject::Create("Preview camera");
  // The eye and the target must differ, or normalising a zero vector gives no usable direction.
  go.transform().SetPositionAndRotation(eye, QuatLookRotation(glm::normalize(target - eye)));
  auto& cam = go.AddComponent<Camera>();
  cam.fieldOfView = fovDegrees;
  cam.nearClipPlane = 0.05f;
  cam.farClipPlane = 50.0f;
  cam.backgroundColor = Backdrop();
  cam.targetTexture = std::make_shared<RenderTexture>(width * 2, height * 2);
  runner_->Step();
  const Image big = cam.targetTexture->ReadPixels();
  // Removed at once, so that the next shot does not find a second camera in the scene.
  DestroyImmediate(go);
  Image out(width, height, 3);
  // A read-back of another size would make the loop below index wrong pixels, so the result keeps
  // the asked size but gets no rendered content.
  if (big.width != width * 2 || big.height != height * 2) return out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) sum += big.At(x * 2 + dx, y * 2 + dy)[c];
        // Adding 2 rounds to nearest: samples 10, 11, 11, 11 sum to 43 and give 11, where plain
        // division would give 10.
        out.At(x, y)[c] = std::uint8_t((sum + 2) / 4);
      }
  return out;
}

std::string PreviewTest::Save(const Image& image, const std::string& fileName) {
  const char* tmp = std::getenv("HEMLOFT_TEST_TMP");
  const std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  const auto path = dir / fileName;
  std::string error;
  EXPECT_TRUE(WritePngFile(path, image, &error)) << error;
  return path.string();
}

Image SideBySide(const std::vector<Image>& images) {
  int w = 0, h = 0;
  for (const Image& i : images) w += i.width, h = std::max(h, i.height);
  Image out(w, h, 3);
  const Color b = Backdrop();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = out.At(x, y);
      p[0] = std::uint8_t(b.r * 255.0f + 0.5f), p[1] = std::uint8_t(b.g * 255.0f + 0.5f),
      p[2] = std::uint8_t(b.b * 255.0f + 0.5f);
    }
  int x0 = 0;
  for (const Image& i : images) {
    for (int y = 0; y < i.height; ++y)
      for (int x = 0; x < i.width; ++x)
        for (int c = 0; c < 3; ++c) out.At(x0 + x, y)[c] = i.At(x, y)[c];
    // Each image starts where the last one ended: widths 100 and 60 put the second at column 100
    // of 160.
    x0 += i.width;
  }
  return out;
}

int CountNonBackdrop(const Image& image, int x0, int y0, int x1, int y1) {
  const Color b = Backdrop();
  auto ch = [](float v) { return int(v * 255.0f + 0.5f); };
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
      const std::uint8_t* p = image.At(x, y);
      // Sums the three channel differences: 4 in each makes 12 and still counts as backdrop, 13
      // does not.
      if (std::abs(p[0] - ch(b.r)) + std::abs(p[1] - ch(b.g)) + std::abs(p[2] - ch(b.b)) > 12) ++n;
    }
  return n;
}

}  // namespace content::test

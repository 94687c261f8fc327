// A canvas rendering through a camera, drawn through the real renderer: what that camera sees
// lies over the canvas's UI, while other cameras' scenes stay under it.

#include <gtest/gtest.h>

#include "engine/core/objects.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/render/gl_fixture.h"

namespace engine {
namespace {

constexpr int kEffectLayer = 8;

bool Near(const std::uint8_t* px, const Color& c, int tolerance = 3) {
  auto ch = [](float v) { return int(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return std::abs(px[0] - ch(c.r)) <= tolerance && std::abs(px[1] - ch(c.g)) <= tolerance &&
         std::abs(px[2] - ch(c.b)) <= tolerance;
}

GameObject& Quad(const char* name, Color color, Vec3 at, float size, int layer) {
  GameObject& g = GameObject::Create(name);
  g.layer = layer;
  g.transform().localPosition = at;
  g.AddComponent<MeshFilter>().sharedMesh = primitives::Quad(size, size);
  auto m = Material::Create(shaders::kUnlit, name);
  m->SetColor("_BaseColor", color);
  g.AddComponent<MeshRenderer>().SetSharedMaterial(m);
  return g;
}

// The main camera sees a blue quad filling the view; the effect camera rides on it and sees only
// a small green quad on the effect layer. A red panel covers the middle of the screen.
class CanvasCameraRender : public test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    GameObject& mainObject = GameObject::Create("Main Camera");
    mainObject.tag = "MainCamera";
    mainObject.transform().localPosition = {0, 0, -5};
    main_ = &mainObject.AddComponent<Camera>();
    main_->backgroundColor = Color::black();
    main_->cullingMask = ~(1 << kEffectLayer);
    GameObject& effectObject = GameObject::Create("CanvasCamera", &mainObject.transform());
    effect_ = &effectObject.AddComponent<Camera>();
    effect_->clearFlags = CameraClearFlags::Depth;
    effect_->cullingMask = 1 << kEffectLayer;
    effect_->depth = 1.0f;
    Quad("Backdrop", Color::blue(), {0, 0, 5}, 40.0f, 0);
    Quad("Effect", Color::green(), {0, 0, 0}, 0.6f, kEffectLayer);
    canvas_ = &ui::MakeCanvas("Panel", nullptr);
    RectTransform& panel = ui::MakeRect("Red", canvas_->transform(), {0.5f, 0.5f}, {0, 0}, {700, 700});
    ui::AddImage(panel, nullptr, Color::red());
    runner().Step(2);
  }
  const std::uint8_t* Middle(const Image& img) { return img.At(img.width / 2, img.height / 2); }
  const std::uint8_t* PanelEdge(const Image& img) { return img.At(img.width / 2 + img.width / 4, img.height / 2); }

  Camera* main_ = nullptr;
  Camera* effect_ = nullptr;
  Canvas* canvas_ = nullptr;
};

TEST_F(CanvasCameraRender, TheEffectCameraDrawsOverTheCanvasOnlyWhileTheCanvasRendersThroughIt) {
  // Overlay: the panel covers the effect.
  Image img = RenderScreen();
  EXPECT_TRUE(Near(Middle(img), Color::red()));
  EXPECT_TRUE(Near(img.At(4, 4), Color::blue())) << "the main camera's scene around the panel";

  // Through the effect camera: the effect shows over the panel, the rest of the panel stays.
  canvas_->renderMode = RenderMode::ScreenSpaceCamera;
  canvas_->worldCamera = effect_;
  img = RenderScreen();
  EXPECT_TRUE(Near(Middle(img), Color::green()));
  EXPECT_TRUE(Near(PanelEdge(img), Color::red()));
  EXPECT_TRUE(Near(img.At(4, 4), Color::blue()));

  // Through the main camera: the main scene's backdrop now lies over the panel.
  canvas_->worldCamera = main_;
  img = RenderScreen();
  EXPECT_TRUE(Near(PanelEdge(img), Color::blue()));

  // Its camera switched off, the canvas is drawn as an overlay again rather than vanishing.
  canvas_->worldCamera = effect_;
  effect_->SetEnabled(false);
  img = RenderScreen();
  EXPECT_TRUE(Near(Middle(img), Color::red()));

  // Back on the overlay.
  effect_->SetEnabled(true);
  canvas_->renderMode = RenderMode::ScreenSpaceOverlay;
  img = RenderScreen();
  EXPECT_TRUE(Near(Middle(img), Color::red()));
}

}  // namespace
}  // namespace engine

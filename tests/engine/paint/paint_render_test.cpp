// The garment shader composites the paint layers: real frames through the GL backend, checked
// at the painted spots.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/paint/decal_painter.h"
#include "engine/paint/sphere_painter.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "tests/engine/paint/paint_fixture.h"
#include "tests/engine/render/gl_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

// Strong horizontal ridges as a tangent-space normal map.
std::shared_ptr<Texture2D> Ridges() {
  // The ridges run along x and vary only along y, which is why Spread samples a vertical strip.
  auto t = std::make_shared<Texture2D>(32, 32, 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Four sine periods over 32 rows give one ridge every 8 texels.
      const float s = 0.9f * std::sin(float(y) / 32.0f * 2.0f * Mathf::PI * 4.0f);
      const Vec3 n = glm::normalize(Vec3(0.0f, s, 1.0f));
      // Maps each component from [-1, 1] to [0, 1]; the zero x component is stored as 0.5.
      t->SetPixel(x, y, Color(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1.0f));
    }
  // SetUp tiles the cloth 6 x 6, so coordinates run past 1 and the pattern has to wrap.
  t->SetWrapMode(TextureWrapMode::Repeat);
  return t;
}

// Builds a lit, ridged white sheet in front of a camera for tests that compare rendered pixels.
// The sheet is made here instead of by PaintFixture because the base class has to be GlTest.
class PaintRender : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one must stop by itself
    // before it builds the scene.
    if (IsSkipped()) return;
    RenderSettings::ambientLight = Color(0.35f, 0.35f, 0.35f);
    auto& camGo = GameObject::Create("Main Camera");
    camGo.transform().SetPosition({0, 0, -2.2f});
    camera = &camGo.AddComponent<Camera>();
    camera->fieldOfView = 40.0f;
    auto& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({20, 10, 0});
    sun.AddComponent<Light>().intensity = 0.8f;

    GameObject& go = GameObject::Create("Sheet");
    sheet = &go;
    auto& skin = go.AddComponent<SkinnedMeshRenderer>();
    skin.SetSharedMesh(TwoIslandSheet(16));
    auto cloth = Material::Create(shaders::kLit, "Cloth");
    cloth->SetColor("_BaseColor", Color::white());
    cloth->SetTexture("_BumpMap", Ridges());
    cloth->SetTextureScale("_BaseMap", {6, 6});
    cloth->SetCullMode(CullMode::Off);
    skin.SetSharedMaterial(cloth);
    // Kept so a test can check that painting adds no properties to the material asset.
    shared = cloth;
    surface = &go.AddComponent<PaintSurface>();
    surface->CreateGarmentLayers(kLayerSize);
    brush = &go.AddComponent<SpherePainter>();
    brush->radius = 0.12f;
  }

  // The average colour of a 5 x 5 block around a world point.
  static Vec3 At(const Image& img, const Camera& cam, const Vec3& world) {
    // The result stays in byte units, 0 to 255, and the thresholds in the tests are on that scale.
    const Vec3 s = cam.WorldToScreenPoint(world);
    Vec3 sum(0.0f);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const std::uint8_t* p = img.At(int(s.x) + dx, int(s.y) + dy);
        sum += Vec3(p[0], p[1], p[2]);
      }
    return sum / 25.0f;
  }
  // Brightness spread over a vertical strip around a world point (ridges make it large).
  static float Spread(const Image& img, const Camera& cam, const Vec3& world) {
    // Covers 51 pixels in one column and returns the brightest minus the darkest luma. Flat
    // shading gives a value near 0.
    const Vec3 s = cam.WorldToScreenPoint(world);
    float lo = 1e9f, hi = -1e9f;
    for (int dy = -25; dy <= 25; ++dy) {
      const std::uint8_t* p = img.At(int(s.x), int(s.y) + dy);
      const float l = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
    return hi - lo;
  }

  Camera* camera = nullptr;
  GameObject* sheet = nullptr;
  PaintSurface* surface = nullptr;
  SpherePainter* brush = nullptr;
  std::shared_ptr<Material> shared;
};

TEST_F(PaintRender, EnabledColourLayersShowInIndexOrderAndDisabledOnesDoNot) {
  const Vec3 spot(-0.25f, 0.1f, 0.0f), both(0.25f, 0.1f, 0.0f), plain(0.25f, -0.3f, 0.0f);
  // Taken before any paint, as the baseline for the unchanged checks.
  const Image reference = RenderScreen();
  // Painted but switched off: nothing shows, and the shared material is untouched.
  auto unchanged = [&](const Image& img, const Vec3& p) {
    // Allows a colour distance below 4 out of 255 per channel, so tiny rendering differences do
    // not count as paint.
    return glm::length(At(img, *camera, p) - At(reference, *camera, p)) < 4.0f;
  };
  // Red goes to both spots and blue to one of them, so one spot has a single painted layer and the
  // other has two to put in order.
  brush->SetTargetTexture(surface->sharedLayer(kColorLayer));
  brush->color = Color::FromBytes(220, 30, 40);
  brush->PaintAt(spot, {0, 0, 1});
  brush->PaintAt(both, {0, 0, 1});
  brush->SetTargetTexture(surface->sharedLayer(kPrintLayer));
  brush->color = Color::FromBytes(30, 60, 220);
  brush->PaintAt(both, {0, 0, 1});
  Image img = RenderScreen();
  EXPECT_TRUE(unchanged(img, spot));
  EXPECT_TRUE(unchanged(img, both));
  EXPECT_FALSE(shared->HasProperty("_PaintLayerModes"));

  surface->layer(kColorLayer)->SetEnabled(true);
  surface->layer(kPrintLayer)->SetEnabled(true);
  img = RenderScreen();
  const Vec3 red = At(img, *camera, spot), top = At(img, *camera, both);
  EXPECT_GT(red.x, red.z + 60.0f) << "sprayed red shows";
  EXPECT_GT(top.x, top.z + 60.0f) << "the colour layer (2) lies over the print layer (0)";
  EXPECT_TRUE(unchanged(img, plain));

  surface->layer(kColorLayer)->SetEnabled(false);
  img = RenderScreen();
  const Vec3 blue = At(img, *camera, both);
  EXPECT_GT(blue.z, blue.x + 60.0f) << "with the colour layer off the print shows";
  // This spot was painted on the colour layer only, so it must return to the baseline.
  EXPECT_TRUE(unchanged(img, spot));
}

TEST_F(PaintRender, SteamLayerPaintsASmoothNormalOverTheCreases) {
  auto& decal = sheet->AddComponent<DecalPainter>();
  // Decodes to (0, 0, 1), the undisturbed normal.
  decal.texture = Texture2D::Solid(4, 4, Color(0.5f, 0.5f, 1.0f, 1.0f));  // a flat normal
  // Centred on x = -0.25, the decal spans x from -0.45 to -0.05 and y from -0.3 to 0.3, which
  // leaves the right half creased for comparison.
  decal.size = {0.4f, 0.6f};
  decal.SetTargetTexture(surface->sharedLayer(kSteamLayer));
  surface->layer(kSteamLayer)->SetEnabled(true);
  const Vec3 smoothed(-0.25f, 0.0f, 0.0f), creased(0.25f, 0.0f, 0.0f);
  Image img = RenderScreen();
  const float before = Spread(img, *camera, smoothed);
  // Without visible ridges at the start, the drop measured below would prove nothing.
  ASSERT_GT(before, 20.0f) << "the ridges show before steaming";
  ASSERT_TRUE(decal.PaintAt(smoothed, {0, 0, 1}));
  img = RenderScreen();
  EXPECT_LT(Spread(img, *camera, smoothed), before * 0.25f);
  EXPECT_GT(Spread(img, *camera, creased), 20.0f);
}

TEST_F(PaintRender, StampOnTheMorphedSheetShowsWhereTheSheetNowIs) {
  auto* skin = sheet->GetComponent<SkinnedMeshRenderer>();
  skin->SetBlendShapeWeight(0, 100.0f);
  brush->SetTargetTexture(surface->sharedLayer(kColorLayer));
  brush->color = Color::FromBytes(20, 200, 40);
  surface->layer(kColorLayer)->SetEnabled(true);
  // World x is 0.1 + 0.3 = 0.4, where the cloth from rest x = 0.1 lies at full weight.
  const Vec3 spot(0.1f + kShift, 0.2f, 0.0f);
  ASSERT_TRUE(brush->PaintAt(spot, {0, 0, 1}));
  const Image img = RenderScreen();
  const Vec3 green = At(img, *camera, spot);
  EXPECT_GT(green.y, green.x + 60.0f);
  // World x = 0.1 is still on the moved sheet, which now spans -0.2 to 0.8, so this samples bare
  // cloth rather than background. Green here would mean the paint was drawn at the rest position.
  const Vec3 unshifted = At(img, *camera, spot - Vec3(kShift, 0, 0));
  EXPECT_LT(unshifted.y, unshifted.x + 20.0f);
}

}  // namespace

// A worn garment from the templates carries the tool layers, and the garment shader shows what
// the tools paint: a sprayed stroke (colour layer), a printed pattern patch (print layer) and a
// steamed patch where the creases are gone (steam layer). Saves garment_paint.png.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/art/fabrics.h"
#include "content/templates/templates.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/paint/decal_painter.h"
#include "engine/paint/mesh_deformer.h"
#include "engine/paint/paint_emitter.h"
#include "engine/paint/paint_surface.h"
#include "engine/paint/sphere_painter.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/content/art/preview_stage.h"
#include "tests/support/catalogue.h"

namespace content::test {
namespace {

using namespace engine;

// Diagonal creases as a tangent-space normal map (what the steamer is for).
std::shared_ptr<Texture2D> Creases() {
  auto t = std::make_shared<Texture2D>(64, 64, 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float s = 0.8f * std::sin(float(x + y) / 64.0f * 2.0f * Mathf::PI * 2.0f);
      const Vec3 n = glm::normalize(Vec3(s, s, 1.0f));
      t->SetPixel(x, y, Color(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1.0f));
    }
  t->SetWrapMode(TextureWrapMode::Repeat);
  return t;
}

// A flat normal with a soft round edge: the steamer's smooth patch.
std::shared_ptr<Texture2D> SmoothPatch() {
  auto t = std::make_shared<Texture2D>(32, 32, 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float d = glm::length(Vec2(x - 15.5f, y - 15.5f)) / 16.0f;
      t->SetPixel(x, y, Color(0.5f, 0.5f, 1.0f, Mathf::Clamp01((1.0f - d) * 3.0f)));
    }
  return t;
}

class GarmentPaint : public PreviewTest {};

TEST_F(GarmentPaint, WornGarmentsCarryTheToolLayersAndHangerOnesDoNot) {
  GameObject& model = GameObject::Create("Model");
  GameObject& worn = MakeGarment("Top_Tee", model.transform(), false);
  GameObject& hanging = MakeGarment("Top_Tee", model.transform(), true);
  auto* surface = worn.GetComponent<PaintSurface>();
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->layerCount(), 3);
  EXPECT_EQ(surface->layer(kSteamLayer)->kind(), PaintLayerKind::Normal);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(surface->layer(i)->width(), kGarmentPaintResolution);
    EXPECT_FALSE(surface->layer(i)->hasPaint()) << "no texture memory before the first stroke";
  }
  EXPECT_NE(worn.GetComponent<MeshCollider>(), nullptr);
  EXPECT_NE(worn.GetComponent<MeshDeformer>(), nullptr);
  EXPECT_EQ(hanging.GetComponent<PaintSurface>(), nullptr);
}

// The real level: every catalogue garment under the model is ready to paint, and nothing has
// texture memory yet.
TEST_F(GarmentPaint, EveryGarmentOfTheLevelTemplateCarriesTheLayers) {
  GameObject& level = Instantiate(LevelTemplate(hemloft::testing::Catalogue()));
  int garments = 0;
  for (PaintSurface* s : level.GetComponentsInChildren<PaintSurface>(true)) {
    ++garments;
    ASSERT_EQ(s->layerCount(), 3) << s->name();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(s->layer(i)->hasPaint()) << s->name();
  }
  EXPECT_GE(garments, 10);
}

TEST_F(GarmentPaint, SprayedStrokePrintedPatchAndSteamedPatchShowOnTheGarment) {
  GameObject& model = GameObject::Create("Model");
  GameObject& garment = MakeGarment("Top_Tee", model.transform(), false);
  auto* skin = garment.GetComponent<SkinnedMeshRenderer>();
  skin->SetSharedMaterial(FabricMaterial("Cotton_White"));
  skin->material()->SetTexture("_BumpMap", Creases());
  skin->material()->SetFloat("_BumpScale", 1.0f);
  auto* surface = garment.GetComponent<PaintSurface>();
  for (int i = 0; i < 3; ++i) surface->layer(i)->SetEnabled(true);

  const Bounds b = skin->bounds();
  const Vec3 c = b.center;
  const float front = b.min().z - 0.4f;
  const Vec3 eye(0.0f, c.y, b.min().z - 1.1f);
  const int w = 540, h = 600;
  // A camera only for projecting points into the picture Shoot makes.
  GameObject& probe = GameObject::Create("Probe");
  probe.transform().SetPositionAndRotation(eye, QuatLookRotation(glm::normalize(c - eye)));
  auto& cam = probe.AddComponent<Camera>();
  cam.fieldOfView = 40.0f;
  cam.targetTexture = std::make_shared<RenderTexture>(w, h);
  cam.SetEnabled(false);
  const Image before = Shoot(eye, c, 40.0f, w, h);

  // The spray gun: an emitter swept across the chest, one position a frame.
  GameObject& gun = GameObject::Create("Spray gun");
  auto& spray = gun.AddComponent<SpherePainter>();
  spray.radius = 0.035f;
  spray.hardness = 0.6f;
  spray.color = Color::FromBytes(236, 72, 140);
  spray.SetTargetTexture(surface->sharedLayer(kColorLayer));
  auto& emitter = gun.AddComponent<PaintEmitter>();
  emitter.brush = spray;
  emitter.length = 2.0f;
  const float strokeY = c.y + 0.12f;
  for (int i = 0; i <= 20; ++i) {
    const float t = float(i) / 20.0f;
    gun.transform().SetPosition(
        {c.x - 0.16f + 0.32f * t, strokeY + 0.05f * std::sin(t * 6.0f), front});
    runner().Step();
  }
  EXPECT_GT(emitter.stampCount(), 5);

  // The print roller: a floral patch, the pattern projected straight through the garment.
  auto& roller = GameObject::Create("Roller").AddComponent<SpherePainter>();
  roller.radius = 0.075f;
  roller.SetBlendTexture(PatternTextures()[1]);
  roller.blendMode.size = 0.09f;
  roller.SetTargetTexture(surface->sharedLayer(kPrintLayer));
  const Vec3 printAt(c.x - 0.09f, c.y - 0.1f, front);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{printAt, {0, 0, 1}}, hit, 2.0f));
  ASSERT_TRUE(roller.Paint(hit, {0, 0, 1}));
  const Vec3 printed = hit.point;

  // The steamer: a soft flat-normal patch, the creases gone beneath it.
  auto& steamer = GameObject::Create("Steamer").AddComponent<DecalPainter>();
  steamer.texture = SmoothPatch();
  steamer.size = {0.16f, 0.16f};
  steamer.depth = 0.1f;
  steamer.SetTargetTexture(surface->sharedLayer(kSteamLayer));
  ASSERT_TRUE(Physics::Raycast(Ray{{c.x + 0.1f, c.y - 0.1f, front}, {0, 0, 1}}, hit, 2.0f));
  ASSERT_TRUE(steamer.Paint(hit, {0, 0, 1}));
  const Vec3 steamed = hit.point;

  const Image after = Shoot(eye, c, 40.0f, w, h);
  Save(SideBySide({before, after}), "garment_paint.png");

  auto block = [&](const Image& img, const Vec3& world, auto&& fn) {
    const Vec3 s = cam.WorldToScreenPoint(world);
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) fn(img.At(int(s.x) + dx, int(s.y) + dy));
  };
  // The stroke is pink where it crosses the middle.
  RaycastHit mid;
  ASSERT_TRUE(
      Physics::Raycast(Ray{{c.x, strokeY + 0.05f * std::sin(3.0f), front}, {0, 0, 1}}, mid, 2.0f));
  Vec3 pink(0.0f);
  block(after, mid.point, [&](const std::uint8_t* p) { pink += Vec3(p[0], p[1], p[2]); });
  pink /= 169.0f;
  EXPECT_GT(pink.x, pink.y + 40.0f) << "sprayed pink";
  // The print differs from the plain fabric, the steamed patch is evener than the creases.
  int changed = 0;
  block(after, printed,
        [&](const std::uint8_t* p) { changed += p[2] + 30 < p[0] || p[0] + 30 < p[2] ? 1 : 0; });
  EXPECT_GT(changed, 20) << "the floral print shows";
  auto spread = [&](const Image& img, const Vec3& at) {
    float lo = 1e9f, hi = -1e9f;
    block(img, at, [&](const std::uint8_t* p) {
      const float l = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    });
    return hi - lo;
  };
  EXPECT_LT(spread(after, steamed), 0.6f * spread(before, steamed)) << "creases smoothed";
}

}  // namespace
}  // namespace content::test

// Stamps on the two-island sheet, checked texel by texel against where each texel lies on the
// surface (including after a morph), across the uv seam and at the sheet's edge.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/paint/decal_painter.h"
#include "engine/paint/sphere_painter.h"
#include "tests/engine/paint/paint_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

// Casts along +Z through (x, y) onto the sheet.
RaycastHit HitSheet(float x, float y) {
  RaycastHit hit;
  // EXPECT is used because a fatal ASSERT cannot appear in a function that returns a value. After
  // a miss the test goes on with a default hit.
  EXPECT_TRUE(Physics::Raycast(Ray{{x, y, -1.0f}, {0, 0, 1}}, hit, 5.0f))
      << "at " << x << ", " << y;
  return hit;
}

// True for the two gutter columns next to each island, where paint may spill past the island's
// edge. With 128 texels the islands end at 51.2 and begin at 76.8, so these are columns 51, 52, 75
// and 76.
bool InBorderGutter(int x) {
  const float u = (float(x) + 0.5f) / float(kLayerSize);
  const float band = 2.0f / float(kLayerSize);
  return (u > 0.4f && u < 0.4f + band) || (u < 0.6f && u > 0.6f - band);
}

// One stamp to check. shiftWeight is the weight of the "shift" blend shape, where 100 is the full
// move of kShift.
struct SphereCase {
  std::string name;
  Vec2 center;  // on the unmorphed sheet
  float radius;
  float shiftWeight;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from PaintFixture.
class SphereStamp : public PaintFixture, public ::testing::WithParamInterface<SphereCase> {};

TEST_P(SphereStamp, ColoursTheTexelsWithinItsRadiusAndNoOthers) {
  const SphereCase& c = GetParam();
  // Has to come before the raycast, so the ray meets the sheet in its morphed place.
  skin->SetBlendShapeWeight(0, c.shiftWeight);
  // A weight of 50 gives 0.3 * 50 / 100 = 0.15 along +X.
  const Vec3 shift(kShift * c.shiftWeight / 100.0f, 0, 0);
  auto& brush = sheet->AddComponent<SpherePainter>();
  brush.radius = c.radius;
  brush.color = Color::FromBytes(200, 30, 60);
  brush.SetTargetTexture(surface->sharedLayer(kColorLayer));

  const RaycastHit hit = HitSheet(c.center.x + shift.x, c.center.y);
  ASSERT_TRUE(brush.Paint(hit, {0, 0, 1}));
  const Vec3 center = Vec3(c.center, 0.0f) + shift;

  const PaintLayer& layer = *surface->layer(kColorLayer);
  int left = 0, right = 0;
  for (int y = 0; y < kLayerSize; ++y)
    for (int x = 0; x < kLayerSize; ++x) {
      const Color px = layer.GetPixel(x, y);
      const auto p = SheetPoint(x, y);
      if (!p) {
        // Columns beside an island may hold paint or not, so they go unchecked; the rest of the
        // gutter must stay empty.
        if (!InBorderGutter(x)) {
          ASSERT_EQ(px.a, 0.0f) << "gutter texel " << x << "," << y;
        }
        continue;
      }
      // Measured on the morphed surface, where the brush works, and not in uv space. That is what
      // lets one sphere colour both islands.
      const float d = glm::length(*p + shift - center);
      // Texels within 1e-3 of the radius are left undecided, since rounding could put them on
      // either side.
      if (d < c.radius - 1e-3f) {
        ASSERT_EQ(px.a, 1.0f) << "texel " << x << "," << y << " at " << d;
        EXPECT_NEAR(px.r, 200.0f / 255.0f, 1e-3f);
        ((*p).x < 0.0f ? left : right)++;
      } else if (d > c.radius + 1e-3f) {
        ASSERT_EQ(px.a, 0.0f) << "texel " << x << "," << y << " at " << d;
      }
    }
  // Uses unmorphed coordinates because the seam moves with the sheet. For example, centre x = 0.02
  // with radius 0.12 reaches both halves, so each must have received paint.
  const bool crossesSeam = std::fabs(c.center.x) < c.radius;
  if (crossesSeam) {
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
  }
  EXPECT_GT(left + right, 0);
}

// Each centre must lie on the sheet for the ray to hit. The last case reaches y = -0.57, past the
// edge at -0.5, while its centre at -0.47 is still inside.
INSTANTIATE_TEST_SUITE_P(
    Stamps, SphereStamp,
    ::testing::Values(SphereCase{"InsideOneIsland", {-0.25f, 0.1f}, 0.1f, 0.0f},
                      SphereCase{"AcrossTheUvSeam", {0.0f, 0.1f}, 0.12f, 0.0f},
                      SphereCase{"AcrossTheSeamOfTheMorphedSheet", {0.02f, -0.1f}, 0.12f, 100.0f},
                      SphereCase{"HalfMorphed", {0.2f, 0.2f}, 0.08f, 50.0f},
                      SphereCase{"OverTheSheetsEdge", {0.25f, -0.47f}, 0.1f, 0.0f}),
    [](const auto& info) { return info.param.name; });

TEST_F(PaintFixture, SoftBrushIsFullInsideItsHardnessAndFadesToNothingAtItsEdge) {
  auto& brush = sheet->AddComponent<SpherePainter>();
  brush.radius = 0.2f;
  // Half of the 0.2 radius is the solid core, so alpha is 1 up to 0.1 and then falls to 0 at 0.2.
  brush.hardness = 0.5f;
  brush.SetTargetTexture(surface->sharedLayer(kPrintLayer));
  ASSERT_TRUE(brush.Paint(HitSheet(-0.25f, 0.0f), {0, 0, 1}));
  const PaintLayer& layer = *surface->layer(kPrintLayer);
  // Starts above any possible alpha, so the first texel passes the comparison.
  float lastAlpha = 2.0f;
  // Along the row through the centre, outward from it.
  const int y = kLayerSize / 2;
  // Starts at column 25, whose centre is at x of about -0.251, and walks to the left edge at about
  // -0.495. That is 0.245 from the centre, so the walk passes through the core, the fade and the
  // empty part.
  for (int x = int(0.2f * kLayerSize); x >= 0; --x) {
    const auto p = SheetPoint(x, y);
    ASSERT_TRUE(p);
    const float d = glm::length(*p - Vec3(-0.25f, 0, 0));
    const float a = layer.GetPixel(x, y).a;
    if (d < 0.1f - 1e-3f) {
      EXPECT_EQ(a, 1.0f) << d;
    }
    if (d > 0.2f) {
      EXPECT_EQ(a, 0.0f) << d;
    }
    EXPECT_LE(a, lastAlpha + 1e-6f) << "alpha must not grow outward, at " << d;
    lastAlpha = a;
  }
}

TEST_F(PaintFixture, WipeTakesPaintAwayAndClearReleasesTheLayer) {
  auto& brush = sheet->AddComponent<SpherePainter>();
  brush.SetTargetTexture(surface->sharedLayer(kPrintLayer));
  brush.radius = 100.0f;  // the whole sheet
  ASSERT_TRUE(brush.Paint(HitSheet(0.25f, 0.0f), {0, 0, 1}));
  PaintLayer& layer = *surface->layer(kPrintLayer);
  EXPECT_EQ(layer.GetPixel(10, 10).a, 1.0f);
  EXPECT_EQ(layer.GetPixel(120, 120).a, 1.0f);

  // The wipe uses the same brush and layer but a small radius, so paint must vanish near the hit
  // and stay elsewhere.
  brush.blend = PaintBlend::Wipe;
  brush.radius = 0.1f;
  ASSERT_TRUE(brush.Paint(HitSheet(0.25f, 0.0f), {0, 0, 1}));
  // Sheet x = 0.25 is the middle of the right island: u = 0.8, and 0.8 * 128 = 102.4 gives column
  // 102.
  const int cx = int((0.6f + 0.4f * 0.5f) * kLayerSize), cy = kLayerSize / 2;
  EXPECT_EQ(layer.GetPixel(cx, cy).a, 0.0f);
  EXPECT_EQ(layer.GetPixel(10, 10).a, 1.0f);

  layer.Clear();
  EXPECT_FALSE(layer.hasPaint());
  // A cleared layer still reads back as a full-size image, with zero alpha.
  const Image img = layer.ReadBack();
  ASSERT_EQ(img.width, kLayerSize);
  // Picks the alpha byte of column 10 in row cy: four bytes per texel, alpha last.
  EXPECT_EQ(img.pixels[size_t((cy * kLayerSize + 10) * 4 + 3)], 0);
}

TEST_F(PaintFixture, LayersHaveNoPixelsUntilPaintedAndTheIndexFollowsTheMorphOnly) {
  for (int i = 0; i < surface->layerCount(); ++i) EXPECT_FALSE(surface->layer(i)->hasPaint());
  EXPECT_EQ(surface->layer(kSteamLayer)->kind(), PaintLayerKind::Normal);
  auto& brush = sheet->AddComponent<SpherePainter>();
  brush.SetTargetTexture(surface->sharedLayer(kColorLayer));
  brush.PaintAt({-0.2f, 0, 0}, {0, 0, 1});
  brush.PaintAt({0.2f, 0, 0}, {0, 0, 1});
  // The second stamp reuses the index the first one built. Changing the blend weight forces one
  // rebuild, which the two stamps after it share.
  EXPECT_EQ(surface->indexBuilds(), 1);
  EXPECT_FALSE(surface->layer(kPrintLayer)->hasPaint());
  skin->SetBlendShapeWeight(0, 30.0f);
  brush.PaintAt({0.2f, 0.2f, 0}, {0, 0, 1});
  brush.PaintAt({0.2f, -0.2f, 0}, {0, 0, 1});
  EXPECT_EQ(surface->indexBuilds(), 2);
}

TEST_F(PaintFixture, BadLayerRequestsAreRefusedOrClampedWithALogLine) {
  LogCapture log;
  EXPECT_EQ(surface->layer(7), nullptr);
  EXPECT_EQ(surface->layer(-1), nullptr);
  EXPECT_TRUE(log.Contains("no layer 7"));
  // Takes the fourth and last slot after the three garment layers. The width is cut to the maximum
  // and the negative height raised to 1, so an odd size still yields a usable layer.
  PaintLayer* huge = surface->AddLayer(PaintLayerKind::Albedo, 1 << 20, -5);
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(huge->width(), kMaxPaintLayerSize);
  EXPECT_EQ(huge->height(), 1);
  EXPECT_TRUE(log.Contains("out of range"));
  EXPECT_EQ(surface->AddLayer(PaintLayerKind::Albedo, 8, 8), nullptr);  // a fifth layer
  EXPECT_TRUE(log.Contains("at most 4 layers"));
}

TEST(PaintSurfaceTest, MeshWithoutUvsPaintsNothingAndSaysSo) {
  HeadlessRunner runner;
  GameObject& go = GameObject::Create("Bare");
  auto mesh = TwoIslandSheet();
  // Without uvs no point of the surface maps to a texel, so the stamp must report 0 and leave the
  // layer without pixels.
  mesh->SetUVs({});
  go.AddComponent<SkinnedMeshRenderer>().SetSharedMesh(mesh);
  auto& surface = go.AddComponent<PaintSurface>();
  surface.CreateGarmentLayers(16);
  LogCapture log;
  PaintStamp stamp;
  EXPECT_EQ(surface.Stamp(*surface.layer(0), stamp), 0);
  EXPECT_TRUE(log.Contains("the mesh has no uvs"));
  EXPECT_FALSE(surface.layer(0)->hasPaint());
}

TEST_F(PaintFixture, BrushWithoutTargetPaintsTheLayerOfTheSurfaceItHits) {
  auto& brush = sheet->AddComponent<SpherePainter>();
  brush.SetTargetTexture(surface->layer(kPrintLayer));
  // A layer passed by plain pointer reads back as the same layer that sharedLayer hands out.
  EXPECT_EQ(brush.targetTexture(), surface->sharedLayer(kPrintLayer));
  brush.SetTargetTexture(nullptr);
  // Used once the explicit target is gone: the hit supplies the surface and this index picks its
  // layer. PaintAt gets only a point and a direction, so it has no surface to ask.
  brush.layerIndex = kSteamLayer;
  EXPECT_FALSE(brush.PaintAt({0, 0, 0}, {0, 0, 1}));  // no target, no hit: nothing to paint
  EXPECT_TRUE(brush.Paint(HitSheet(-0.2f, 0.0f), {0, 0, 1}));
  EXPECT_TRUE(surface->layer(kSteamLayer)->hasPaint());
  EXPECT_FALSE(surface->layer(kColorLayer)->hasPaint());
  // Disabling the brush stops Paint even when the hit is valid.
  brush.SetEnabled(false);
  EXPECT_FALSE(brush.Paint(HitSheet(0.2f, 0.0f), {0, 0, 1}));
}

// A decal of two halves (red left, blue right) projected along +Z onto the sheet.
class DecalStamp : public PaintFixture {
 protected:
  // Puts the painter on its own object and aims it at the print layer. The size is the full
  // extent, so the picture covers 0.1 to each side in x and 0.05 in y.
  DecalPainter& MakeDecal() {
    auto tex = std::make_shared<Texture2D>(8, 8, 4);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, x < 4 ? Color::red() : Color::blue());
    GameObject& go = GameObject::Create("Decal");
    auto& decal = go.AddComponent<DecalPainter>();
    decal.texture = tex;
    decal.size = {0.2f, 0.1f};
    decal.depth = 0.05f;
    decal.SetTargetTexture(surface->sharedLayer(kPrintLayer));
    return decal;
  }
};

TEST_F(DecalStamp, ProjectsItsPictureOntoTheBoxItCoversAndNothingElse) {
  DecalPainter& decal = MakeDecal();
  const Vec3 c(-0.25f, 0.1f, 0.0f);
  ASSERT_TRUE(decal.PaintAt(c, {0, 0, 1}));
  const PaintLayer& layer = *surface->layer(kPrintLayer);
  int red = 0, blue = 0;
  for (int y = 0; y < kLayerSize; ++y)
    for (int x = 0; x < kLayerSize; ++x) {
      const auto p = SheetPoint(x, y);
      if (!p) continue;
      const Vec3 d = *p - c;
      const Color px = layer.GetPixel(x, y);
      // The inside and outside tests leave a 2e-3 band on either side of the border where rounding
      // may decide, and texels there are not checked.
      const bool inside = std::fabs(d.x) < 0.1f - 2e-3f && std::fabs(d.y) < 0.05f - 2e-3f;
      const bool outside = std::fabs(d.x) > 0.1f + 2e-3f || std::fabs(d.y) > 0.05f + 2e-3f;
      if (outside) {
        ASSERT_EQ(px.a, 0.0f) << x << "," << y;
      }
      // One picture texel is 0.2 / 8 = 0.025 wide, so filtering mixes red and blue within about
      // 0.0125 of the middle; skipping 0.02 clears that.
      if (!inside || std::fabs(d.x) < 0.02f) continue;  // the halves blend at the middle
      ASSERT_EQ(px.a, 1.0f) << x << "," << y;
      // Seen from the projector (+Z, up +Y) the picture's left is -X.
      if (d.x < 0.0f) {
        EXPECT_GT(px.r, 0.9f);
        ++red;
      } else {
        EXPECT_GT(px.b, 0.9f);
        ++blue;
      }
    }
  // Guards against a loop that passes because it never reached a texel of one half.
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, 0);
}

TEST_F(DecalStamp, LeavesSurfaceFacingAwayAlone) {
  DecalPainter& decal = MakeDecal();
  // The sheet faces -Z, so projecting along -Z meets its back. The same call succeeds once
  // frontOnly is off, which shows that facing was the reason for the refusal and not the position.
  EXPECT_FALSE(decal.PaintAt({-0.25f, 0.1f, 0.0f}, {0, 0, -1}));  // from behind the sheet
  decal.frontOnly = false;
  EXPECT_TRUE(decal.PaintAt({-0.25f, 0.1f, 0.0f}, {0, 0, -1}));
}

}  // namespace

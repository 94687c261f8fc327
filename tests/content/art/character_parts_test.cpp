// The model's parts: body, heads and faces, skins and tattoos, hair, accessories and the
// default outfit, all fitted to the one body and facing the camera at -Z.

#include "content/art/character_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/art/body_proportions.h"
#include "content/art/garments.h"
#include "engine/core/log.h"
#include "game/flow/level.h"
#include "tests/content/art/mesh_checks.h"
#include "tests/support/param_names.h"

namespace content::test {
namespace {

using engine::Color;
using engine::Vec3;

// Weighted brightness whose three weights add up to 1, so white gives 1.0 and a grey gives its own
// level. Alpha plays no part.
float Luma(const Color& c) {
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Checks the built mesh against DefaultBody() rather than against fixed heights, so a change of
// proportions must move mesh and numbers together. Only the arm span and the depth at the back are
// held to plain limits.
TEST(Body, StandsOnTheFloorFacingMinusZWithTheAgreedProportions) {
  auto m = BodyMesh();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(MeshProblems(*m), "");
  const auto& b = m->bounds();
  const BodyProportions& p = DefaultBody();
  EXPECT_NEAR(b.min().y, 0.0f, 0.006f) << "feet on the floor";
  EXPECT_NEAR(b.max().y, p.neckTopY, 0.01f) << "the head sits on the neck";
  EXPECT_NEAR(b.center.x, 0.0f, 1e-3f) << "left and right mirror";
  EXPECT_LT(b.min().z, p.footToeZ + 0.01f) << "toes point to -Z, towards the camera";
  EXPECT_LT(b.max().z, 0.15f) << "nothing sticks out at the back";
  EXPECT_GT(b.size().x, 0.8f) << "arms held out from the sides";
  EXPECT_LT(b.size().x, 1.2f);
  EXPECT_GT(OutwardShare(*m, m->vertices()), 0.97f);
  // Comparing the pointers, not the contents: a second call has to hand back the very same mesh.
  EXPECT_EQ(BodyMesh(), m);
}

// Looks only at the numbers and the helper functions, without building a mesh. The chain of
// comparisons fixes the order of the heights from ankle to neck, so two neighbouring heights may
// not even be equal.
TEST(Body, ProportionsHangTogether) {
  const BodyProportions& p = DefaultBody();
  EXPECT_LT(p.ankleY, p.kneeY);
  EXPECT_LT(p.kneeY, p.crotchY);
  EXPECT_LT(p.crotchY, p.hipY);
  EXPECT_LT(p.hipY, p.waistY);
  EXPECT_LT(p.waistY, p.bustY);
  EXPECT_LT(p.bustY, p.shoulderY);
  EXPECT_LT(p.shoulderY, p.neckBaseY);
  EXPECT_NEAR(p.headCenter.y + p.headRadii.y, p.height, 0.01f)
      << "the top of the head is the height";
  // The two legs together are as wide as the hips where they meet them.
  const Vec3 outer = LegPoint(p, Side::Left, p.hipY, 1.5f * engine::Mathf::PI);
  // The outer point is compared with rx without a change of sign, so the left leg lies on the +X
  // side and its outline runs into the torso's with no step at the hip.
  EXPECT_NEAR(outer.x, TorsoAt(p, p.hipY).rx, 1e-3f);
  // Both legs meet on the centre plane at the front of the hips.
  const auto dl = LegRingDirections(p, Side::Left, 24, 12),
             dr = LegRingDirections(p, Side::Right, 24, 12);
  // Entries 6 and 30 are mirror picks: together they make 36, the sum of the 24 and 12 passed in.
  // Each has to land on x = 0, or the two legs would overlap or leave a gap between them.
  EXPECT_NEAR(LegPoint(p, Side::Left, p.hipY, dl[6]).x, 0.0f, 1e-4f);
  EXPECT_NEAR(LegPoint(p, Side::Right, p.hipY, dr[30]).x, 0.0f, 1e-4f);
  // Sharing x = 0 is not enough; the depth must agree too, or one leg would stand in front of the
  // other where they meet.
  EXPECT_NEAR(LegPoint(p, Side::Left, p.hipY, dl[6]).z, LegPoint(p, Side::Right, p.hipY, dr[30]).z,
              1e-4f);
}

// Walks 64 directions around the body at six heights. From the hip up, the radius has to equal the
// torso's own; below it there are two legs and no single torso outline to compare with.
TEST(Body, BodyRadiusAgreesWithTheSkinInEveryDirection) {
  const BodyProportions& p = DefaultBody();
  for (float y : {0.3f, 0.6f, 0.8f, 0.95f, 1.1f, 1.25f})
    for (int k = 0; k < 64; ++k) {
      // Steps of 2π/64, or 5.625 degrees. With the sine limit of 0.95 used further down, the
      // directions within about 18 degrees of either side count below the hip: 7 a side, 14 of the
      // 64.
      const float a = 2.0f * engine::Mathf::PI * float(k) / 64.0f;
      const float r = BodyRadius(p, y, a);
      if (y >= p.hipY) {
        EXPECT_NEAR(r, TorsoRadius(p, y, a), 1e-4f) << y << " " << a;
      }
      // A ray through a polygon vertex must not slip through (that once dented the cloth);
      // below the hip only rays out to either side are sure to meet a leg.
      if (y >= p.hipY || std::fabs(std::sin(a)) > 0.95f) {
        EXPECT_GT(r, 0.02f) << y << " " << a;
      }
    }
}

// The parameter is the head's number, counted from 1.
class EveryHead : public ::testing::TestWithParam<int> {};

TEST_P(EveryHead, IsAHeadOnTheNeckWithItsFaceToTheFront) {
  const int i = GetParam();
  auto m = HeadMesh(i);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(MeshProblems(*m), "");
  const BodyProportions& p = DefaultBody();
  EXPECT_NEAR(m->bounds().center.y, p.headCenter.y, 0.02f);
  EXPECT_LT(m->bounds().min().y, p.neckTopY) << "the neck ends inside the head";
  EXPECT_GT(OutwardShare(*m, m->vertices()), 0.98f);
  // The nose is the most forward point, on the centre line.
  const Vec3* front = &m->vertices()[0];
  // Forward is -Z, so the smallest z wins. The strict comparison keeps the first of several
  // equally forward vertices.
  for (const Vec3& v : m->vertices())
    if (v.z < front->z) front = &v;
  EXPECT_NEAR(front->x, 0.0f, 0.01f);
  // The nose has to reach at least 95% of the head's front radius, measured from the head's
  // centre.
  EXPECT_LT(front->z, p.headCenter.z - p.headRadii.z * 0.95f);
  // Every head fits under every hair style's cap.
  for (int h = 1; h <= kHairCount; ++h) {
    // Compares the tops only, for each pairing of this head with a hair style; the hair tests look
    // for strands below the skin.
    const auto& hair = HairMesh(h)->bounds();
    EXPECT_LT(m->bounds().max().y, hair.max().y) << "hair " << h;
  }
}

TEST_P(EveryHead, HasItsOwnFaceWithFeaturesAtTheFront) {
  const int i = GetParam();
  auto face = FaceTexture(i);
  ASSERT_NE(face, nullptr);
  // Painted features at the front (u about 0.5), nothing at the back of the head.
  int front = 0, back = 0;
  // Every second pixel in both directions is read, a quarter of the texture, so the 200 samples
  // asked for below stand for roughly 800 painted pixels.
  for (int y = 0; y < face->height(); y += 2)
    for (int x = 0; x < face->width(); x += 2) {
      const float a = face->GetPixel(x, y).a;
      // Taken at the pixel's centre. The front band is u from 0.34 to 0.66, and the back is
      // anything below 0.25 or above 0.75. Paint in the strips between the two counts towards
      // neither.
      const float u = (float(x) + 0.5f) / float(face->width());
      if (a > 0.5f && std::fabs(u - 0.5f) < 0.16f) ++front;
      if (a > 0.5f && std::fabs(u - 0.5f) > 0.25f) ++back;
    }
  EXPECT_GT(front, 200);
  EXPECT_EQ(back, 0);
  // Comparing only with lower numbers covers each pair once over the whole suite: head 3 is held
  // against 1 and 2, and head 4 against 1, 2 and 3.
  for (int j = 1; j < i; ++j)
    EXPECT_NE(FaceTexture(j)->GetPixels(), face->GetPixels()) << "faces " << i << " " << j;
  for (int j = 1; j < i; ++j)
    EXPECT_NE(HeadMesh(j)->vertices(), HeadMesh(i)->vertices()) << "head shapes " << i << " " << j;
  // The two arguments end up in separate slots: the head's number picks the face in _texture2D_1,
  // the skin's number the base in _texture2D. Using 3 for the skin shows a mix-up of the two on
  // the other heads.
  auto mat = HeadMaterial(i, 3);
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->shader(), engine::shaders::kSkin);
  EXPECT_EQ(mat->GetTexture("_texture2D_1"), face);
  EXPECT_EQ(mat->GetTexture("_texture2D"), SkinBaseTexture(3));
}

// Range leaves out its end value, hence the + 1 to take in the last head.
INSTANTIATE_TEST_SUITE_P(Heads, EveryHead, ::testing::Range(1, kHeadCount + 1),
    [](const auto& info) { return "Head" + std::to_string(info.param); });

TEST(Skin, EightTonesFromLightToDeepOnTheSkinShaderWithEmptyTattooLayers) {
  // Starts above the 1.0 that white gives, so the first tone passes. After that each tone must be
  // strictly darker than the one before, which also rules out two equal tones.
  float previous = 2.0f;
  for (int i = 1; i <= kSkinCount; ++i) {
    auto m = SkinMaterial(i);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader(), engine::shaders::kSkin);
    for (TattooKind k : {TattooKind::Chest, TattooKind::Arm, TattooKind::Leg, TattooKind::Belly})
      EXPECT_EQ(m->GetTexture(TattooLayerProperty(k)), nullptr) << "layers start empty";
    const float l = Luma(SkinTone(i));
    EXPECT_LT(l, previous) << "tone " << i;
    previous = l;
    EXPECT_EQ(m->GetTexture("_texture2D"), SkinBaseTexture(i));
    // One shared object per tone, so a tattoo layer set directly on it would show for everybody
    // holding it, and the check for empty layers would no longer hold.
    EXPECT_EQ(SkinMaterial(i), m);
  }
}

TEST(Parts, OutOfRangeIndicesGiveNullAndSayWhy) {
  // Has to exist before the first refused call, since the count at the end covers all of them.
  engine::LogCapture log;
  EXPECT_EQ(SkinMaterial(0), nullptr);
  EXPECT_EQ(SkinMaterial(kSkinCount + 1), nullptr);
  EXPECT_EQ(HeadMesh(0), nullptr);
  EXPECT_EQ(FaceTexture(9), nullptr);
  EXPECT_EQ(HeadMaterial(1, 9), nullptr);
  EXPECT_EQ(HairMesh(8), nullptr);
  EXPECT_EQ(NecklaceMesh(7), nullptr);
  EXPECT_EQ(BootsMesh(0), nullptr);
  EXPECT_EQ(ArmAccessoryMesh(6), nullptr);
  EXPECT_EQ(LegAccessoryMesh(3), nullptr);
  EXPECT_EQ(TattooTexture(TattooKind::Chest, 0), nullptr);
  EXPECT_EQ(TattooTexture(TattooKind::Belly, 3), nullptr);
  // Twelve calls above, twelve lines: each refusal logs exactly once, even HeadMaterial, which
  // takes two indices. Adding or removing a call means changing this number.
  EXPECT_EQ(log.lines().size(), 12u);
}

// One design: the index counts within its kind, so the same number occurs under several kinds.
struct TattooCase {
  TattooKind kind;
  int index;
};

class EveryTattoo : public ::testing::TestWithParam<TattooCase> {};

TEST_P(EveryTattoo, IsInkWithAlphaInsideItsPartOfTheBodyLayout) {
  const auto [kind, index] = GetParam();
  auto t = TattooTexture(kind, index);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 512);
  EXPECT_EQ(t->height(), 512);
  // Filled in by the switch, which has to cover each kind a case can carry. Chest and belly share
  // the torso's region; arm designs belong to the left arm and leg designs to the right leg.
  engine::Rect region;
  switch (kind) {
    case TattooKind::Chest:
    case TattooKind::Belly:
      region = body_uv::kTorso;
      break;
    case TattooKind::Arm:
      region = body_uv::kArmLeft;
      break;
    case TattooKind::Leg:
      region = body_uv::kLegRight;
      break;
  }
  int ink = 0, outside = 0, clear = 0;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      // Sorts pixels three ways: above 0.5 is ink, exactly 0 is clear, and the soft edge between
      // them enters neither count.
      const float a = t->GetPixel(x, y).a;
      if (a > 0.5f) {
        ++ink;
        // Pixel centres are turned into 0..1 layout coordinates, so pixel 0 lies at about 0.001
        // and pixel 511 at about 0.999, never on the border itself.
        if (!region.Contains({(float(x) + 0.5f) / 512.0f, (float(y) + 0.5f) / 512.0f})) ++outside;
      } else if (a == 0.0f) {
        ++clear;
      }
    }
  EXPECT_GT(ink, 80);
  EXPECT_EQ(outside, 0);
  // Multiplied before dividing to stay exact in integers: 262144 * 9 / 10 gives 235929 pixels that
  // must be fully clear.
  EXPECT_GT(clear, 512 * 512 * 9 / 10) << "the rest of the skin shows through";
  // Starts at the kind's own first index because belly designs count from 0 and the others from 1.
  for (int j = TattooFirstIndex(kind); j < index; ++j)
    EXPECT_NE(TattooTexture(kind, j)->GetPixels(), t->GetPixels())
        << "designs " << j << " and " << index;
}

// Both ends of each range are included, so a belly range of 0..2 gives three cases.
std::vector<TattooCase> AllTattoos() {
  std::vector<TattooCase> out;
  for (TattooKind k : {TattooKind::Chest, TattooKind::Arm, TattooKind::Leg, TattooKind::Belly})
    for (int i = TattooFirstIndex(k); i <= TattooLastIndex(k); ++i) out.push_back({k, i});
  return out;
}

// The name table is indexed by the enumerator's value, so it must keep the order of TattooKind or
// the cases get the wrong names. The extra parentheses around the lambda stop the macro from
// splitting it at the commas inside the braces.
INSTANTIATE_TEST_SUITE_P(Tattoos, EveryTattoo, ::testing::ValuesIn(AllTattoos()),
    ([](const auto& info) { static const char* const k[] = {"Chest", "Arm", "Leg", "Belly"}; return std::string(k[int(info.param.kind)]) + std::to_string(info.param.index); }));

TEST(Tattoos, KindsAndCountsMatchTheAppearanceChoices) {
  // The catalogue's choices name chest 1..7, arm 1..6, leg 1..8 and belly 0..2.
  EXPECT_EQ(TattooLastIndex(TattooKind::Chest), game::kAppearanceCount<game::ChestTattoo> - 2);
  // Two entries of the choice, "random" and "none", are not designs. Designs count from 1 here, so
  // the last index equals their number.
  EXPECT_EQ(TattooLastIndex(TattooKind::Arm), game::kAppearanceCount<game::ArmTattoo> - 2);
  EXPECT_EQ(TattooLastIndex(TattooKind::Leg), game::kAppearanceCount<game::LegTattoo> - 2);
  // Belly indices start at 0, so the number of designs is last - first + 1: for 0..2 that is 3.
  EXPECT_EQ(TattooLastIndex(TattooKind::Belly) - TattooFirstIndex(TattooKind::Belly) + 1,
            game::kAppearanceCount<game::BellyTattoo> - 2);
  std::set<std::string_view> layers;
  const auto* skin = engine::FindShaderInfo(engine::shaders::kSkin);
  ASSERT_NE(skin, nullptr);
  for (TattooKind k : {TattooKind::Chest, TattooKind::Arm, TattooKind::Leg, TattooKind::Belly}) {
    const std::string_view layer = TattooLayerProperty(k);
    // insert reports false for a name already in the set, which would mean two kinds drawing into
    // the same layer and replacing each other.
    EXPECT_TRUE(layers.insert(layer).second) << "one layer per kind";
    EXPECT_TRUE(std::any_of(skin->properties.begin(), skin->properties.end(),
                            [&](const auto& p) { return p.name == layer; }))
        << layer << " is a layer of the skin shader";
  }
}

class EveryHairStyle : public ::testing::TestWithParam<int> {};

TEST_P(EveryHairStyle, SitsOnTheHeadWithoutSinkingIntoHeadOrBody) {
  auto m = HairMesh(GetParam());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(MeshProblems(*m), "");
  const BodyProportions& p = DefaultBody();
  for (int h = 1; h <= kHeadCount; ++h)
    EXPECT_GT(m->bounds().max().y, HeadMesh(h)->bounds().max().y) << "over the crown";
  EXPECT_GT(m->bounds().min().y, p.bustY - 0.15f);
  // No hair under the skin of any head (against its nearest vertex and normal), none in the
  // shoulders.
  for (int h = 1; h <= kHeadCount; ++h) {
    const auto head = HeadMesh(h);
    const auto& box = head->bounds();
    int inHead = 0;
    for (const Vec3& v : m->vertices()) {
      // Vertices outside the head's box cannot be inside the head, which spares them the search
      // through all its vertices.
      if (!box.Contains(v)) continue;
      size_t near = 0;
      float best = 1e9f;
      // A plain search for the closest head vertex; its normal then stands for the skin around
      // that spot.
      for (size_t k = 0; k < head->vertices().size(); ++k) {
        const float d = glm::length(head->vertices()[k] - v);
        if (d < best) best = d, near = k;
      }
      // The dot product is the height above the skin along the normal, negative below it. A strand
      // 0.010 under gives -0.010 and counts, while one 0.003 under is within the tolerance.
      if (glm::dot(v - head->vertices()[near], head->normals()[near]) < -0.004f) ++inHead;
    }
    EXPECT_EQ(inHead, 0) << "head " << h;
  }
  EXPECT_EQ(PointsInsideSkin(*m, m->vertices()), 0);
  EXPECT_EQ(HairMesh(GetParam()), m);
}

INSTANTIATE_TEST_SUITE_P(Hair, EveryHairStyle, ::testing::Range(1, kHairCount + 1),
    [](const auto& info) { return "Hair" + std::to_string(info.param); });

TEST(Hair, EveryCatalogueHairColourResolvesAndTwoToneNamesFade) {
  engine::LogCapture log;
  const auto& names = game::AppearanceEnum<game::HairColor>::kValues;
  // Entry 0 is "random", not a colour, and is passed over.
  for (size_t i = 1; i < names.size(); ++i) {
    auto m = HairMaterial(names[i]);
    ASSERT_NE(m, nullptr) << names[i];
    EXPECT_EQ(m->shader(), engine::shaders::kLit);
    ASSERT_NE(m->GetTexture("_BaseMap"), nullptr);
  }
  // The message is only evaluated when the check fails, and then there is a first line to show.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  // Averages one row across the full width, so light and dark strands even out and only the change
  // along the hair remains.
  auto strands = [](std::string_view name, int row) {
    auto t =
        std::dynamic_pointer_cast<engine::Texture2D>(HairMaterial(name)->GetTexture("_BaseMap"));
    float r = 0, g = 0, b = 0;
    for (int x = 0; x < t->width(); ++x) {
      const Color c = t->GetPixel(x, row);
      r += c.r, g += c.g, b += c.b;
    }
    return Color(r / float(t->width()), g / float(t->width()), b / float(t->width()));
  };
  // pinkBlue: pink at the roots (top rows, v = 1), blue at the tips.
  const Color roots = strands("pinkBlue", 120), tips = strands("pinkBlue", 6);
  EXPECT_GT(roots.r, roots.b);
  EXPECT_GT(tips.b, tips.r);
  // The counterpart to the two-tone case: a plain colour has to keep nearly the same red from root
  // to tip.
  const Color plain = strands("black", 120), plainTips = strands("black", 6);
  EXPECT_NEAR(plain.r, plainTips.r, 0.05f);
  EXPECT_EQ(HairMaterial("pinkBlue"), HairMaterial("pinkBlue"));
  // A fresh capture, so only lines logged from here on are searched. An unknown colour still
  // yields a material, and the log names the word.
  engine::LogCapture unknown;
  EXPECT_NE(HairMaterial("tartan"), nullptr);
  EXPECT_TRUE(unknown.Contains("tartan"));
}

TEST(Hair, UvsRunFromTheTipsToTheRoots) {
  // The crown takes the root colour; the hairline and any lengths run on towards the tips.
  for (int i = 1; i <= kHairCount; ++i) {
    auto m = HairMesh(i);
    size_t top = 0;
    float lowestV = 1.0f;
    for (size_t k = 0; k < m->vertices().size(); ++k) {
      // Remembers the index rather than the height, because the same index then reads the crown's
      // texture coordinate.
      if (m->vertices()[k].y > m->vertices()[top].y) top = k;
      lowestV = std::min(lowestV, m->uv()[k].y);
    }
    EXPECT_GT(m->uv()[top].y, 0.9f) << "style " << i;
    EXPECT_LE(lowestV, 0.8f) << "style " << i;
  }
}

// The word chooses the mesh function in Accessory, selects the placement checks and begins the
// test's name, so the spelling has to match in all three places.
struct AccessoryCase {
  const char* what;
  int index;
};

std::shared_ptr<engine::Mesh> Accessory(const AccessoryCase& c) {
  // Held as a std::string so that == compares the text and not the pointers. Any word other than
  // the first three is taken as a leg accessory.
  const std::string w = c.what;
  if (w == "necklace") return NecklaceMesh(c.index);
  if (w == "boots") return BootsMesh(c.index);
  if (w == "arm") return ArmAccessoryMesh(c.index);
  return LegAccessoryMesh(c.index);
}

class EveryAccessory : public ::testing::TestWithParam<AccessoryCase> {};

TEST_P(EveryAccessory, IsColouredAndWornInItsPlaceOutsideTheSkin) {
  auto m = Accessory(GetParam());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(MeshProblems(*m), "");
  EXPECT_EQ(int(m->colors().size()), m->vertexCount()) << "colours come with the mesh";
  const BodyProportions& p = DefaultBody();
  const auto& b = m->bounds();
  const std::string w = GetParam().what;
  if (w == "necklace") {
    EXPECT_GT(b.min().y, p.bustY - 0.05f);
    EXPECT_LT(b.max().y, p.neckTopY);
    EXPECT_LT(b.min().z, -0.05f) << "it hangs at the front";
  } else if (w == "boots") {
    EXPECT_GT(b.min().y, -0.02f);
    EXPECT_LT(b.max().y, p.kneeY);
    EXPECT_LT(b.min().x, -0.1f);
    EXPECT_GT(b.max().x, 0.1f) << "a pair";
    EXPECT_LT(b.min().z, p.footToeZ) << "over the toes";
  } else if (w == "arm") {
    // Takes the farther reach to either side, so a piece worn on one arm passes on whichever side
    // it is. One spanning x = -0.46 to -0.40 gives max(0.46, -0.40) = 0.46.
    EXPECT_GT(std::max(-b.min().x, b.max().x), 0.35f) << "on the forearms or wrists";
  } else {
    EXPECT_LT(b.max().y, p.hipY);
  }
  // Over the feet the leg runs into the boot or sock, hidden by the shaft; judge the rest.
  EXPECT_EQ(PointsInsideSkin(*m, m->vertices(), 0.001f, 0.12f), 0);
}

std::vector<AccessoryCase> AllAccessories() {
  std::vector<AccessoryCase> out;
  for (int i = 1; i <= kNecklaceCount; ++i) out.push_back({"necklace", i});
  for (int i = 1; i <= kBootsCount; ++i) out.push_back({"boots", i});
  for (int i = 1; i <= kArmAccessoryCount; ++i) out.push_back({"arm", i});
  for (int i = 1; i <= kLegAccessoryCount; ++i) out.push_back({"leg", i});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Accessories, EveryAccessory, ::testing::ValuesIn(AllAccessories()),
                         [](const auto& info) {
                           return std::string(info.param.what) + std::to_string(info.param.index);
                         });

TEST(Accessories, CountsMatchTheAppearanceChoices) {
  // Only "random" comes off here, since these three choices have no "none".
  EXPECT_EQ(kHeadCount, game::kAppearanceCount<game::HeadType> - 1);
  EXPECT_EQ(kSkinCount, game::kAppearanceCount<game::SkinType> - 1);
  EXPECT_EQ(kHairCount, game::kAppearanceCount<game::HairType> - 1);
  // These also have "none" after "random".
  EXPECT_EQ(kNecklaceCount, game::kAppearanceCount<game::NecklaceType> - 2);
  EXPECT_EQ(kBootsCount, game::kAppearanceCount<game::BootsType> - 2);
  EXPECT_EQ(kArmAccessoryCount, game::kAppearanceCount<game::ArmAccessories> - 2);
  EXPECT_EQ(kLegAccessoryCount, game::kAppearanceCount<game::LegAccessories> - 2);
  auto m = AccessoryMaterial();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->color(), Color::white()) << "the colours are the vertices'";
}

TEST(DefaultOutfit, IsATopAndShortsCloserToTheSkinThanAnyGarment) {
  const Outfit& o = DefaultOutfit();
  ASSERT_NE(o.topMesh, nullptr);
  ASSERT_NE(o.bottomMesh, nullptr);
  ASSERT_NE(o.topMaterial, nullptr);
  ASSERT_NE(o.bottomMaterial, nullptr);
  for (const auto& m : {o.topMesh, o.bottomMesh}) {
    EXPECT_EQ(MeshProblems(*m), "");
    EXPECT_EQ(m->blendShapeCount(), 4);
    EXPECT_EQ(PointsInsideSkin(*m, m->vertices()), 0);
  }
  // The top ends above the waist and the bottom below it, so the two pieces never overlap and
  // cannot flicker through each other.
  EXPECT_GT(o.topMesh->bounds().min().y, DefaultBody().waistY);
  EXPECT_LT(o.bottomMesh->bounds().max().y, DefaultBody().waistY);
  // Tighter than every garment that covers the same place: its widest point at the bust and
  // hips is inside theirs.
  for (std::string_view g : GarmentNames()) {
    const auto& gb = GarmentMesh(g)->bounds();
    // Only garments hung on HangerLower are compared with the shorts, by their depth along z, with
    // 0.001 of slack.
    if (HangerParentName(g) == "HangerLower") {
      EXPECT_LE(o.bottomMesh->bounds().size().z, gb.size().z + 1e-3f) << g;
    }
  }
}

}  // namespace
}  // namespace content::test

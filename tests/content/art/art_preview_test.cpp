// Renders the art through the real GL backend into preview pictures and checks them coarsely.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/art/character_parts.h"
#include "content/art/fabrics.h"
#include "content/art/garments.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/content/art/preview_stage.h"

namespace content::test {
namespace {

using namespace engine;

class ArtPreview : public PreviewTest {};

// Puts pictures above one another on one sheet as wide as the widest, with narrower ones padded on
// the right in the backdrop colour. Three channels are copied, so each picture needs at least that
// many.
Image Stack(const std::vector<Image>& rows) {
  int w = 0, h = 0;
  for (const Image& r : rows) w = std::max(w, r.width), h += r.height;
  Image sheet(w, h, 3);
  const Color b = Backdrop();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = sheet.At(x, y);
      p[0] = std::uint8_t(b.r * 255.0f + 0.5f), p[1] = std::uint8_t(b.g * 255.0f + 0.5f),
      p[2] = std::uint8_t(b.b * 255.0f + 0.5f);
    }
  // Filled from the highest y downwards: with two pictures 200 high, the first starts at y 200 and
  // the second at 0. The height is the sum of all rows, so y0 ends at exactly 0.
  int y0 = h;
  for (const Image& r : rows) {
    y0 -= r.height;
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x)
        for (int c = 0; c < 3; ++c) sheet.At(x, y0 + y)[c] = r.At(x, y)[c];
  }
  return sheet;
}

// Empties the stage between shots, as the next picture would otherwise still show the last figure.
// The two lights are spared by name, so renaming one elsewhere would leave later shots without it.
void ClearScene() {
  for (GameObject* go : GetRootObjects())
    if (go->name != "Key light" && go->name != "Fill light") DestroyImmediate(*go);
}

// Shows a mesh as an object of its own, named after the mesh, which therefore must not be null.
// The renderer is not handed back: code that needs blend shapes, a rotation or a parent builds its
// object by hand instead.
void Place(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, Vec3 at) {
  auto& go = GameObject::Create(mesh->name);
  go.transform().SetPosition(at);
  auto& r = go.AddComponent<SkinnedMeshRenderer>();
  r.SetSharedMesh(mesh);
  r.SetSharedMaterial(material);
}

TEST_F(ArtPreview, HeadsWithHair) {
  // Looked up with i - 1 for each hair mesh, so this list needs at least kHairCount names.
  const char* colours[] = {"brown",     "blonde",      "pinkBlue",  "black",
                           "redPurple", "greySkyBlue", "blondePink"};
  std::vector<Image> fronts, backs;
  for (int i = 1; i <= kHeadCount; ++i) {
    Place(BodyMesh(), SkinMaterial(i), {0, 0, 0});
    Place(HeadMesh(i), HeadMaterial(i, i), {0, 0, 0});
    // Heads numbered beyond the last hair mesh are shown without hair.
    if (i <= kHairCount) Place(HairMesh(i), HairMaterial(colours[i - 1]), {0, 0, 0});
    fronts.push_back(Shoot({0.15f, 1.6f, -1.2f}, {0, 1.54f, 0}, 14.0f, 160, 200));
    backs.push_back(Shoot({1.0f, 1.5f, 0.9f}, {0, 1.45f, 0}, 22.0f, 160, 200));
    ClearScene();
    EXPECT_GT(CountNonBackdrop(fronts.back(), 0, 0, 160, 200), 12000) << "head " << i;
  }
  Save(Stack({SideBySide(fronts), SideBySide(backs)}), "art_heads.png");
}

TEST_F(ArtPreview, BodyFromFourSides) {
  Place(BodyMesh(), SkinMaterial(3), {0, 0, 0});
  Place(HeadMesh(1), HeadMaterial(1, 3), {0, 0, 0});
  // The figure faces negative z, so the front camera stands there and the back camera at positive
  // z. All four look at the same point from a similar distance, which keeps the pixel counts below
  // comparable.
  const Image front = Shoot({0, 1.0f, -3.2f}, {0, 0.88f, 0}, 35.0f, 300, 500);
  const Image quarter = Shoot({2.2f, 1.0f, -2.3f}, {0, 0.88f, 0}, 35.0f, 300, 500);
  const Image side = Shoot({3.2f, 1.0f, 0.0f}, {0, 0.88f, 0}, 35.0f, 300, 500);
  const Image back = Shoot({0.0f, 1.3f, 3.2f}, {0, 0.88f, 0}, 35.0f, 300, 500);
  Save(SideBySide({front, quarter, side, back}), "art_body.png");
  const int f = CountNonBackdrop(front, 0, 0, 300, 500), s = CountNonBackdrop(side, 0, 0, 300, 500);
  EXPECT_GT(f, 15000);
  EXPECT_LT(s, f) << "narrower seen from the side than from the front";
  // Mirror image: the front view's left and right halves cover about the same.
  const int left = CountNonBackdrop(front, 0, 0, 150, 500),
            right = CountNonBackdrop(front, 150, 0, 300, 500);
  EXPECT_NEAR(float(left) / float(right), 1.0f, 0.05f);
}

// Every garment of the catalogue on the body, in one of the catalogue's fabrics.
TEST_F(ArtPreview, Wardrobe) {
  const auto names = GarmentNames();
  const auto fabrics = FabricMaterialNames();
  std::vector<Image> row, rows;
  for (size_t i = 0; i < names.size(); ++i) {
    Place(BodyMesh(), SkinMaterial(2), {0, 0, 0});
    // Steps of five give neighbouring garments different fabrics: garment 3 takes fabric 15,
    // wrapped round at the number of fabrics.
    Place(GarmentMesh(names[i]), FabricMaterial(fabrics[(i * 5) % fabrics.size()]), {0, 0, 0});
    row.push_back(Shoot({0.9f, 1.1f, -3.0f}, {0, 0.85f, 0}, 36.0f, 160, 300));
    ClearScene();
    EXPECT_GT(CountNonBackdrop(row.back(), 0, 0, 160, 300), 4000) << names[i];
    // A full row is emptied only after the check above, which still reads its last picture. The
    // remainder is added after the loop.
    if (row.size() == 8) rows.push_back(SideBySide(row)), row.clear();
  }
  if (!row.empty()) rows.push_back(SideBySide(row));
  // The resizer parts, each on the body where it goes.
  row.clear();
  for (std::string_view n : ResizerPartNames()) {
    Place(BodyMesh(), SkinMaterial(6), {0, 0, 0});
    Place(ResizerPartMesh(n), FabricMaterial("Cotton_Mustard"), {0, 0, 0});
    row.push_back(Shoot({0.9f, 1.1f, -3.0f}, {0, 0.85f, 0}, 36.0f, 160, 300));
    ClearScene();
  }
  rows.push_back(SideBySide(row));
  Save(Stack(rows), "art_wardrobe.png");
}

// Every catalogue fabric on the same skirt.
TEST_F(ArtPreview, Fabrics) {
  std::vector<Image> row, rows;
  for (std::string_view m : FabricMaterialNames()) {
    Place(BodyMesh(), SkinMaterial(3), {0, 0, 0});
    Place(GarmentMesh("Skirt_Midi"), FabricMaterial(m), {0, 0, 0});
    row.push_back(Shoot({0.3f, 1.0f, -1.6f}, {0, 0.75f, 0}, 30.0f, 150, 200));
    ClearScene();
    // The middle of the skirt is neither backdrop nor black (a missing texture draws black).
    const std::uint8_t* mid = row.back().At(75, 70);
    EXPECT_GT(int(mid[0]) + mid[1] + mid[2], 30) << m;
    // The window is 70 by 100 pixels, so 5000 asks for the skirt to fill about 71 percent of it.
    EXPECT_GT(CountNonBackdrop(row.back(), 40, 20, 110, 120), 5000) << m;
    if (row.size() == 9) rows.push_back(SideBySide(row)), row.clear();
  }
  if (!row.empty()) rows.push_back(SideBySide(row));
  Save(Stack(rows), "art_fabrics.png");
}

// ---- the three preview pictures ----------------------------------------------------------------

struct Look {
  // Heads and hair are numbered from 1. The skin number is used for both the body and the head, so
  // that their tones match.
  int head, skin, hair;
  const char* hairColor;
  std::vector<std::pair<const char*, const char*>> garments;  // name, material
  // Numbers of the accessory meshes, where 0 means that none is worn.
  int necklace = 0, boots = 0, arm = 0, leg = 0;
  // Here index 0 is a real tattoo; having none is written as an empty list.
  std::vector<std::pair<TattooKind, int>> tattoos;
  // Shape and weight pairs, applied to the first garment only; 100 is the full weight.
  std::vector<std::pair<int, float>> firstGarmentWeights;
};

// Builds one whole figure at the origin from separate objects that share the same space. Nothing
// is cleared first, so the caller has to empty the scene between two looks.
void Dress(const Look& l) {
  // Tattoos are set on a copy, which leaves the material that SkinMaterial returned unchanged.
  // Only the body wears this copy; the head has its own material.
  auto skin = Material::Instantiate(*SkinMaterial(l.skin));
  for (auto [kind, index] : l.tattoos)
    skin->SetTexture(TattooLayerProperty(kind), TattooTexture(kind, index));
  Place(BodyMesh(), skin, {0, 0, 0});
  Place(HeadMesh(l.head), HeadMaterial(l.head, l.skin), {0, 0, 0});
  Place(HairMesh(l.hair), HairMaterial(l.hairColor), {0, 0, 0});
  for (size_t i = 0; i < l.garments.size(); ++i) {
    auto& go = GameObject::Create(l.garments[i].first);
    auto& r = go.AddComponent<SkinnedMeshRenderer>();
    r.SetSharedMesh(GarmentMesh(l.garments[i].first));
    r.SetSharedMaterial(FabricMaterial(l.garments[i].second));
    if (i == 0)
      for (auto [shape, w] : l.firstGarmentWeights) r.SetBlendShapeWeight(shape, w);
  }
  if (l.necklace) Place(NecklaceMesh(l.necklace), AccessoryMaterial(), {0, 0, 0});
  if (l.boots) Place(BootsMesh(l.boots), AccessoryMaterial(), {0, 0, 0});
  if (l.arm) Place(ArmAccessoryMesh(l.arm), AccessoryMaterial(), {0, 0, 0});
  if (l.leg) Place(LegAccessoryMesh(l.leg), AccessoryMaterial(), {0, 0, 0});
}

TEST_F(ArtPreview, CharactersWearingGarments) {
  // The values are matched to the fields of Look by position, so a field inserted there shifts
  // everything after it here. The second look, for instance, has necklace 3, no boots, arm
  // accessory 2 and no leg accessory.
  const std::vector<Look> looks{
      {1,
       2,
       1,
       "brown",
       {{"Top_Crop", "Cotton_White"}, {"Jeans_Flared", "Denim_Blue"}},
       2,
       3,
       0,
       0,
       {{TattooKind::Belly, 0}, {TattooKind::Arm, 2}},
       {}},
      {3,
       5,
       2,
       "blondePink",
       {{"Dress_Ball", "Glitter_Silver"}},
       3,
       0,
       2,
       0,
       {},
       {{kFlyAwayShape, 100}}},
      {8,
       8,
       7,
       "pinkBlue",
       {{"Jacket_Denim", "Denim_Light"},
        {"Top_Tee", "Cotton_White"},
        {"Shorts_Denim", "Denim_Blue"}},
       5,
       2,
       1,
       2,
       {{TattooKind::Leg, 1}, {TattooKind::Chest, 7}},
       {}},
  };
  std::vector<Image> shots;
  for (const Look& l : looks) {
    Dress(l);
    shots.push_back(Shoot({0.35f, 1.05f, -3.3f}, {0, 0.86f, 0}, 33.0f, 320, 600));
    ClearScene();
  }
  const Image sheet = SideBySide(shots);
  Save(sheet, "art_characters.png");
  // Each shot is 320 pixels wide, so the third character is counted from x 640 to 960.
  for (int i = 0; i < 3; ++i)
    EXPECT_GT(CountNonBackdrop(sheet, i * 320, 0, (i + 1) * 320, 600), 25000) << "character " << i;
}

TEST_F(ArtPreview, GarmentsOnHangers) {
  const char* names[] = {"Top_Tee",      "Dress_Slip",    "Hoodie_Oversized",
                         "Jeans_Skinny", "Skirt_Pleated", "Gown_Organza"};
  const char* mats[] = {"Patterns_Stripes", "Silk_Champagne",   "Cotton_Grey",
                        "Denim_Black",      "Patterns_Checked", "Organza_Iridescent"};
  for (int i = 0; i < 6; ++i) {
    // Six hangers spaced 0.22 apart run from -0.55 to 0.55, centred on the camera.
    const Vec3 at(-0.55f + 0.22f * float(i), 1.45f, 0.0f);
    Place(HangerMesh(), AccessoryMaterial(), at);
    Place(HangerGarmentMesh(names[i]), FabricMaterial(mats[i]),
          at + HangerAnchor(HangerParentName(names[i])));
  }
  const Image row = Shoot({0.0f, 1.3f, -2.0f}, {0.0f, 1.3f, 0.0f}, 15.0f, 900, 300);
  ClearScene();
  // The round rack with hangers on its ring.
  Place(RackMesh(), AccessoryMaterial(), {0, 0, 0});
  for (int i = 0; i < 10; ++i) {
    // Ten hangers stand 36 degrees apart; the added 0.3 turns the whole ring a little.
    const float a = 2.0f * Mathf::PI * float(i) / 10.0f + 0.3f;
    const Vec3 d(-std::sin(a), 0.0f, std::cos(a));
    auto& hanger = GameObject::Create("Hanger");
    // Lowering the hanger by its own hook height puts the top of the hook 0.02 above the ring.
    hanger.transform().SetPosition(d * kRackRingRadius +
                                   Vec3(0, kRackRingHeight - kHangerHookTop + 0.02f, 0));
    // Hung along the ring, facing outwards.
    hanger.transform().SetRotation(QuatLookRotation(-d));
    auto& r = hanger.AddComponent<SkinnedMeshRenderer>();
    r.SetSharedMesh(HangerMesh());
    r.SetSharedMaterial(AccessoryMaterial());
    const std::string_view g = GarmentNames()[size_t(i * 3) % GarmentNames().size()];
    // The garment is a child of the hanger, so its anchor is a local offset that turns along with
    // it. In the straight row above, the same anchor could simply be added to the position.
    auto& piece = GameObject::Create(HangerPieceName(g), &hanger.transform());
    piece.transform().localPosition = HangerAnchor(HangerParentName(g));
    auto& pr = piece.AddComponent<SkinnedMeshRenderer>();
    pr.SetSharedMesh(HangerGarmentMesh(g));
    pr.SetSharedMaterial(
        FabricMaterial(FabricMaterialNames()[size_t(i * 7) % FabricMaterialNames().size()]));
  }
  const Image rack = Shoot({0.0f, 1.05f, -1.7f}, {0.0f, 0.5f, 0.0f}, 34.0f, 900, 600);
  const Image sheet = Stack({row, rack});
  Save(sheet, "art_garments.png");
  // Each piece covers a good part of the space round its hanger (pinhole projection of its x).
  const float pxPerUnit = 150.0f / std::tan(7.5f * Mathf::Deg2Rad) / 2.0f;
  for (int i = 0; i < 6; ++i) {
    // The scale is half the picture height over the tangent of half the 15 degree view, divided by
    // the distance of 2: about 570 pixels per unit. The first hanger at -0.55 lands at 450 - 313 =
    // 137. Neighbours are about 125 pixels apart, so windows 120 wide do not overlap.
    const int cx = 450 + int((-0.55f + 0.22f * float(i)) * pxPerUnit);
    EXPECT_GT(CountNonBackdrop(row, cx - 60, 0, cx + 60, 220), 2500) << names[i];
  }
}

TEST_F(ArtPreview, BlendShapesAtZeroAndFull) {
  const char* garment = "Dress_Wrap";
  std::vector<Image> shots;
  std::vector<int> coverage;
  // Shape -1 stands for the unchanged dress, so coverage[0] is the baseline and coverage[n]
  // belongs to shape n - 1.
  for (int shape = -1; shape < 4; ++shape) {
    Place(BodyMesh(), SkinMaterial(4), {0, 0, 0});
    Place(HeadMesh(2), HeadMaterial(2, 4), {0, 0, 0});
    Place(HairMesh(4), HairMaterial("black"), {0, 0, 0});
    auto& go = GameObject::Create(garment);
    auto& r = go.AddComponent<SkinnedMeshRenderer>();
    r.SetSharedMesh(GarmentMesh(garment));
    r.SetSharedMaterial(FabricMaterial("Patterns_Floral"));
    if (shape >= 0) r.SetBlendShapeWeight(shape, 100.0f);
    shots.push_back(Shoot({2.1f, 1.1f, -2.2f}, {0, 0.9f, 0}, 33.0f, 260, 480));
    ClearScene();
    // Garment pixels only: the floral print is dark blue, unlike skin, hair or backdrop.
    int n = 0;
    const Image& img = shots.back();
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const std::uint8_t* p = img.At(x, y);
        // Counts pixels that are clearly more blue than red, or dark with some blue left: (40, 50,
        // 100) passes the first test and (60, 70, 65) the second. The lower limit on blue keeps
        // out near-black ones such as (10, 10, 12), which the black hair can give.
        if (p[2] > p[0] + 12 || (p[0] < 70 && p[1] < 80 && p[2] < 120 && p[2] > 30)) ++n;
      }
    coverage.push_back(n);
  }
  Save(SideBySide(shots), "art_blendshapes.png");
  // Every limit is relative to the unchanged dress seen by the same camera: at least 15 percent
  // less, 8 percent more and 3 percent less. The fly-away panel may hide or add pixels, so its
  // count only has to differ.
  EXPECT_LT(coverage[1], coverage[0] * 0.85) << "cut shorter shows less dress";
  EXPECT_GT(coverage[2], coverage[0] * 1.08) << "wider shows more";
  EXPECT_LT(coverage[3], coverage[0] * 0.97) << "narrower shows less";
  EXPECT_NE(coverage[4], coverage[0]) << "the fly-away panel moves";
}

}  // namespace
}  // namespace content::test

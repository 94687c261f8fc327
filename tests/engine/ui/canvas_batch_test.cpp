/*
 * Runs a canvas through headless frames and checks the geometry that comes out. A typical test
 * adds graphics under the fixture's canvas, steps the runner so that layout, meshes and the batch
 * catch up, then reads either one graphic's mesh, in canvas units around the rect's centre, or the
 * canvas's merged batch, in screen pixels. After a field changes, another Step comes before meshes
 * or batches are checked again. The fill tests measure triangle area instead of listing vertices,
 * so they don't depend on how a shape is cut up. The last two tests look at sprites alone and need
 * no frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/headless_runner.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "ui_test_util.h"
#include "tests/support/param_names.h"

namespace engine {
namespace {

using ui_test::RT;

// Adds up the unsigned areas of the triangles in an index range. Overlapping triangles count
// twice, so a mesh that folds over itself measures too large instead of passing unnoticed. `base`
// is added to each index, for indices that count from a later first vertex.
float TriangleArea(const std::vector<Vertex2D>& v, const std::vector<std::uint32_t>& idx,
                   std::uint32_t first, std::uint32_t count, std::uint32_t base = 0) {
  float area = 0.0f;
  // Testing i + 2 stops before an incomplete last triangle, and a count of zero gives an area of
  // 0.
  for (std::uint32_t i = first; i + 2 < first + count + 0; i += 3) {
    const Vec2 a = v[base + idx[i]].position, b = v[base + idx[i + 1]].position, c = v[base + idx[i + 2]].position;
    // Half the cross product of two edges. fabs makes the winding irrelevant, so triangles turning
    // opposite ways cannot cancel out.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

float MeshArea(const UIMesh& m) {
  return TriangleArea(m.vertices(), m.indices(), 0, std::uint32_t(m.indices().size()));
}

// A 1080x1920 screen: canvas units are pixels.
class BatchTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the screen size and the runner are in place before
  // the canvas is made here.
  BatchTest() : screen_(1080, 1920) { canvas_ = &ui_test::MakeCanvas(); }
  // Without a parent the image goes directly under the canvas. The returned component can be set
  // up before the next Step builds its mesh.
  UIImage& Image(const std::string& name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
    GameObject& go = ui_test::Node(name, parent ? *parent : canvas_->transform(), pos, size);
    return go.AddComponent<UIImage>();
  }
  const UIBatch& Batch() { return canvas_->batch(); }
  // Returned by value, so a saved copy keeps its numbers while later frames raise the canvas's
  // counters.
  Canvas::Stats Stats() const { return canvas_->stats(); }

  ui_test::ScreenSize screen_;
  HeadlessRunner runner_;
  Canvas* canvas_;
};

TEST_F(BatchTest, NothingIsRebuiltWhenNothingChanged) {
  Image("A", {0, 0}, {100, 100});
  GameObject& label = ui_test::Node("Label", canvas_->transform(), {0, 300}, {600, 100});
  Text& text = label.AddComponent<Text>();
  text.text = "steady";
  // Lets the first builds finish, so that the counts saved next are a steady baseline.
  runner_.Step(2);
  const auto settled = Stats();
  runner_.Step(5);
  EXPECT_EQ(Stats().meshRebuilds, settled.meshRebuilds);
  EXPECT_EQ(Stats().batchRebuilds, settled.batchRebuilds);
  // Layout still runs on idle frames. The rising count also shows that the five frames really
  // reached the canvas, so the two equalities above mean something.
  EXPECT_GT(Stats().layoutPasses, settled.layoutPasses);

  text.text = "changed";
  runner_.Step();
  EXPECT_EQ(Stats().meshRebuilds, settled.meshRebuilds + 1);
  EXPECT_EQ(Stats().batchRebuilds, settled.batchRebuilds + 1);

  // Moving or tinting needs a new batch but no new mesh.
  RT(label).anchoredPosition.x += 10;
  runner_.Step();
  canvas_->gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  runner_.Step();
  EXPECT_EQ(Stats().meshRebuilds, settled.meshRebuilds + 1);
  // Three batches since the baseline: the new text, the move and the group's alpha. Only the text
  // also cost a mesh.
  EXPECT_EQ(Stats().batchRebuilds, settled.batchRebuilds + 3);
  // A new size is a new mesh.
  RT(label).sizeDelta.x = 500;
  runner_.Step();
  EXPECT_EQ(Stats().meshRebuilds, settled.meshRebuilds + 2);
}

TEST_F(BatchTest, LaterSiblingsDrawOnTopAndTexturesSplitCommands) {
  UIImage& a = Image("A", {0, 0}, {100, 100});
  UIImage& b = Image("B", {0, 0}, {100, 100});
  b.color = Color::red();
  runner_.Step();
  // A plain image is one quad of four vertices, so A owns 0 to 3 and B owns 4 to 7.
  ASSERT_EQ(Batch().vertices.size(), 8u);
  EXPECT_EQ(Batch().vertices[0].color, Color::white());
  EXPECT_EQ(Batch().vertices[4].color, Color::red());
  // Same (white) texture: one command for both.
  EXPECT_EQ(Batch().commands.size(), 1u);
  // Swaps the drawing order and gives A a texture of its own. B's quad now comes first, and A's
  // command has to start at vertex 4.
  b.transform().SetAsFirstSibling();
  a.sprite = Sprites::Circle(32);
  runner_.Step();
  EXPECT_EQ(Batch().vertices[0].color, Color::red());
  ASSERT_EQ(Batch().commands.size(), 2u);
  EXPECT_EQ(Batch().commands[1].texture, a.sprite->texture.get());
  EXPECT_EQ(Batch().commands[1].firstVertex, 4u);
}

TEST_F(BatchTest, GraphicsThatDoNotOverlapShareDrawCallsAndOverlapsKeepTheirOrder) {
  // A row of ten buttons with labels: sprites and glyphs alternate in the hierarchy.
  for (int i = 0; i < 10; ++i) {
    // Centres are 100 apart and each button is 90 wide, so 10 units stay free between neighbours:
    // the first spans -495 to -405, the second starts at -395. Without overlap the sprites can be
    // drawn together before the labels.
    UIImage& b = Image("Button", {-450.0f + 100.0f * float(i), 0}, {90, 60});
    b.sprite = Sprites::RoundedRect(10);
    b.type = UIImage::Type::Sliced;
    GameObject& label = ui_test::Fill("Label", b.transform());
    Text& t = label.AddComponent<Text>();
    t.text = std::to_string(i);
    t.alignment = TextAnchor::MiddleCenter;
  }
  runner_.Step();
  // One command for the ten backgrounds and one for the ten labels, although the hierarchy
  // alternates between the two textures.
  ASSERT_EQ(Batch().commands.size(), 2u);
  EXPECT_EQ(Batch().commands[0].texture, Sprites::RoundedRect(10)->texture.get());

  // A cover over one label, added last, must still be drawn over that label.
  UIImage& cover = Image("Cover", {-450, 0}, {40, 40});
  // The circle's texture differs from both others, so the cover needs a third command. It overlaps
  // the first label and therefore cannot move ahead of the text.
  cover.sprite = Sprites::Circle(16);
  cover.color = Color::red();
  runner_.Step();
  ASSERT_EQ(Batch().commands.size(), 3u);
  EXPECT_EQ(Batch().commands[2].texture, cover.sprite->texture.get());

  // Text, then a white box over it, then text over the box: three layers in that order.
  for (int i = 0; i < 3; ++i) {
    GameObject& go = ui_test::Node("Layer", canvas_->transform(), {0, 500}, {300, 100});
    if (i == 1) {
      go.AddComponent<UIImage>().color = Color::blue();
    } else {
      Text& t = go.AddComponent<Text>();
      t.text = i == 0 ? "under" : "over";
      t.color = i == 0 ? Color::green() : Color::black();
    }
  }
  runner_.Step();
  // Collects the colours in drawing order, with runs of one colour reduced to a single entry. The
  // height test leaves out the button row: the layers span y 1410 to 1510, while the buttons end
  // at 990.
  std::vector<Color> layers;
  for (const Vertex2D& v : Batch().vertices)
    if (v.position.y > 960 + 400 && (layers.empty() || layers.back() != v.color)) layers.push_back(v.color);
  EXPECT_EQ(layers, (std::vector<Color>{Color::green(), Color::blue(), Color::black()}));
}

TEST_F(BatchTest, CanvasesDrawBySortingOrderWithCameraCanvasesFirst) {
  Canvas& over = ui_test::MakeCanvas("Over", 3);
  Canvas& under = ui_test::MakeCanvas("Under", -2);
  Canvas& camera = ui_test::MakeCanvas("Camera", 50);
  camera.renderMode = RenderMode::ScreenSpaceCamera;
  // A canvas inside another one gets no entry of its own in the draw order. Its order of 99 would
  // otherwise put it last.
  GameObject& nested = GameObject::CreateWith<RectTransform>("Nested", &over.transform());
  nested.AddComponent<Canvas>().sortingOrder = 99;
  runner_.Step();
  const auto order = UISystem::Get().CanvasesInDrawOrder();
  ASSERT_EQ(order.size(), 4u);
  // The camera canvas comes first despite its sorting order of 50. The overlay canvases follow in
  // rising order, with the fixture's canvas between -2 and 3.
  EXPECT_EQ(order[0], &camera);
  EXPECT_EQ(order[1], &under);
  EXPECT_EQ(order[2], canvas_);
  EXPECT_EQ(order[3], &over);
}

TEST_F(BatchTest, CanvasGroupsMultiplyAlphaDownTheTree) {
  GameObject& outer = ui_test::Node("Outer", canvas_->transform(), {0, 0}, {400, 400});
  outer.AddComponent<CanvasGroup>().alpha = 0.5f;
  GameObject& inner = ui_test::Node("Inner", outer.transform(), {0, 0}, {300, 300});
  auto& innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup.alpha = 0.5f;
  UIImage& img = inner.AddComponent<UIImage>();
  img.color = Color(1, 1, 1, 0.8f);
  runner_.Step();
  ASSERT_FALSE(Batch().vertices.empty());
  // Both groups apply to the image: 0.8 * 0.5 * 0.5 = 0.2. Once the inner group ignores its
  // parents, only its own 0.5 is left, giving 0.4.
  EXPECT_FLOAT_EQ(Batch().vertices[0].color.a, 0.8f * 0.25f);
  innerGroup.ignoreParentGroups = true;
  runner_.Step();
  EXPECT_FLOAT_EQ(Batch().vertices[0].color.a, 0.8f * 0.5f);
  // Fully transparent graphics are left out of the batch but still take the pointer.
  innerGroup.alpha = 0.0f;
  runner_.Step();
  EXPECT_TRUE(Batch().vertices.empty());
  EXPECT_TRUE(UISystem::Get().Raycast({540, 960}).isValid());
}

TEST_F(BatchTest, ClippersCullWhatIsOutsideAndScissorTheRest) {
  GameObject& view = ui_test::Node("View", canvas_->transform(), {0, 0}, {200, 200});
  view.AddComponent<RectMask2D>();
  Image("Inside", {0, 0}, {50, 50}, &view.transform());
  Image("Straddling", {100, 0}, {50, 50}, &view.transform());
  Image("Outside", {400, 0}, {50, 50}, &view.transform());
  runner_.Step();
  // Two quads are left. Inside lies wholly in the view, Straddling spans x 75 to 125 across the
  // edge at 100 and keeps its whole quad, and Outside starts at 375 and is culled.
  EXPECT_EQ(Batch().vertices.size(), 8u);
  ASSERT_EQ(Batch().commands.size(), 1u);
  ASSERT_TRUE(Batch().commands[0].clip.has_value());
  // The view's 200x200 square around the screen centre (540, 960), in pixels. Both remaining quads
  // share this clip and the white texture, hence the single command.
  EXPECT_EQ(*Batch().commands[0].clip, (Rect{440, 860, 200, 200}));

  // A Mask that hides its own graphic still clips its children.
  view.GetComponent<RectMask2D>()->SetEnabled(false);
  UIImage& maskImage = view.AddComponent<UIImage>();
  maskImage.color = Color::red();
  view.AddComponent<Mask>().showMaskGraphic = false;
  runner_.Step();
  // Still the same two children: Outside stays culled, and the hidden mask graphic adds no
  // vertices. The colour check below makes sure none of the eight belongs to the mask's red image.
  EXPECT_EQ(Batch().vertices.size(), 8u);
  for (const Vertex2D& v : Batch().vertices) EXPECT_NE(v.color, Color::red());
}

// One fill setting and the name its test gets. The expected area follows from `amount` alone, so a
// new case needs no expected value.
struct FillCase {
  const char* name;
  UIImage::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
};

// Lets gtest show a case by its name in its messages.
std::ostream& operator<<(std::ostream& os, const FillCase& c) { return os << c.name; }

class ImageFillTest : public BatchTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFillTest, FilledAreaIsTheFillAmount) {
  const FillCase c = GetParam();
  UIImage& img = Image("Fill", {0, 0}, {300, 200});
  img.type = UIImage::Type::Filled;
  img.fillMethod = c.method;
  img.fillOrigin = c.origin;
  img.fillClockwise = c.clockwise;
  img.fillAmount = c.amount;
  runner_.Step();
  // The amount is limited to 0..1 first: 0.3 gives 18000 square units, while 1.5 gives the full
  // 60000. The tolerance below is 0.2 percent of the rect, or 120.
  const float expected = 300.0f * 200.0f * std::clamp(c.amount, 0.0f, 1.0f);
  EXPECT_NEAR(MeshArea(img.mesh()), expected, 300.0f * 200.0f * 0.002f);
  // Texture coordinates follow the positions (the picture is cut, not squeezed).
  for (const Vertex2D& v : img.mesh().vertices()) {
    // Maps -150..150 to 0..1. A horizontal fill of 0.3 from the left is cut at x = -60, where u
    // must be 0.3; a squeezed picture would have 1 there.
    EXPECT_NEAR(v.uv.x, (v.position.x + 150.0f) / 300.0f, 1e-4f);
    EXPECT_NEAR(v.uv.y, (v.position.y + 100.0f) / 200.0f, 1e-4f);
  }
}

using FM = UIImage::FillMethod;
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFillTest,
    ::testing::Values(FillCase{"horizontal_30", FM::Horizontal, 0, true, 0.3f},
                      FillCase{"horizontal_from_right", FM::Horizontal, 1, true, 0.3f},
                      FillCase{"vertical_from_top", FM::Vertical, 1, true, 0.55f},
                      // Whole quarters of a turn from an edge's middle are whole quarters of the area.
                      FillCase{"radial_quarter", FM::Radial360, 0, true, 0.25f},
                      FillCase{"radial_half_ccw_from_right", FM::Radial360, 1, false, 0.5f},
                      FillCase{"radial_three_quarters_from_top", FM::Radial360, 2, true, 0.75f},
                      FillCase{"empty", FM::Radial360, 0, true, 0.0f},
                      FillCase{"full", FM::Vertical, 0, true, 1.0f},
                      FillCase{"over_full", FM::Horizontal, 0, true, 1.5f}),
    [](const auto& info) { return hemloft::testing::TestName(info.param.name); });

TEST_F(BatchTest, RadialFillSweepsItsShareOfATurnInAStretchedRect) {
  UIImage& img = Image("Timer", {0, 0}, {300, 100});
  img.sprite = Sprites::Circle(64);
  img.type = UIImage::Type::Filled;
  img.fillMethod = FM::Radial360;
  img.fillOrigin = 3;  // from the left
  img.fillClockwise = false;
  img.fillAmount = 1.0f / 3.0f;
  runner_.Step();
  // The fan's last outline point, back in the unit square, is a third of a turn on: 180 + 120.
  const Vertex2D& last = img.mesh().vertices().back();
  // Dividing by the half sizes undoes the stretch before the angle is taken. The end point lies
  // near (86.6, -50), which would read as -30 degrees if measured directly.
  const Vec2 n(last.position.x / 150.0f, last.position.y / 50.0f);
  // atan2 answers within -180..180, so 300 degrees comes out as -60.
  EXPECT_NEAR(std::atan2(n.y, n.x) * Mathf::Rad2Deg, -60.0f, 0.01f);
  // Counter-clockwise from the left passes the bottom-left corner first.
  const Vertex2D& second = img.mesh().vertices()[2];
  EXPECT_NEAR(second.position.x, -150.0f, 1e-3f);
  EXPECT_NEAR(second.position.y, -50.0f, 1e-3f);
}

TEST_F(BatchTest, BadNumbersFromDataNeverBreakTheBuild) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  UIImage& img = Image("Fill", {0, 0}, {300, 200});
  img.type = UIImage::Type::Filled;
  img.fillAmount = nan;
  GameObject& go = ui_test::Node("Label", canvas_->transform(), {0, 0}, {300, 100});
  Text& t = go.AddComponent<Text>();
  t.text = "odd sizes";
  t.fontSize = nan;
  t.lineSpacing = inf;
  runner_.Step();
  // A NaN amount counts as nothing to draw, so the mesh is empty and holds no NaN positions.
  EXPECT_TRUE(img.mesh().empty());
  // The huge and the negative font size have no expected result of their own. These frames only
  // have to run to the end.
  t.fontSize = 1e9f;
  t.text = "huge";
  runner_.Step();
  t.fontSize = -5;
  runner_.Step();
  img.fillAmount = inf;
  runner_.Step();
  // An infinite amount ends up as a full image, 60000 square units.
  EXPECT_NEAR(MeshArea(img.mesh()), 300.0f * 200.0f, 1.0f);
}

TEST_F(BatchTest, HorizontalFillStartsAtItsOrigin) {
  UIImage& img = Image("Fill", {0, 0}, {300, 200});
  img.type = UIImage::Type::Filled;
  img.fillMethod = FM::Horizontal;
  img.fillAmount = 0.3f;
  img.fillOrigin = 1;
  runner_.Step();
  float minX = 1e9f;
  for (const Vertex2D& v : img.mesh().vertices()) minX = std::min(minX, v.position.x);
  // Origin 1 fills from the right: 30 percent of 300 is 90, so the filled part starts at 150 - 90
  // = 60. An empty mesh would leave minX at 1e9 and fail too.
  EXPECT_FLOAT_EQ(minX, 150.0f - 90.0f);
}

TEST_F(BatchTest, SlicedBordersKeepTheirSizeAndShrinkWhenTheRectIsSmall) {
  UIImage& img = Image("Panel", {0, 0}, {400, 300});
  img.sprite = Sprites::RoundedRect(20);
  img.type = UIImage::Type::Sliced;
  runner_.Step();
  // Nine pieces with four vertices each; neighbouring pieces don't share vertices.
  ASSERT_EQ(img.mesh().vertices().size(), 36u);
  // The bottom-left corner piece is 20x20 units and samples the sprite's corner.
  const Vertex2D* v = img.mesh().vertices().data();
  EXPECT_EQ(v[0].position, Vec2(-200, -150));
  EXPECT_EQ(v[2].position, Vec2(-180, -130));
  const Rect inner = img.sprite->innerUvRect();
  EXPECT_FLOAT_EQ(v[2].uv.x, inner.x);
  // Two borders of 20 need 40 units but only 30 are there, so each shrinks to 15 and they meet in
  // the middle.
  img.fillCenter = false;
  RT(img).sizeDelta = {30, 300};  // narrower than both borders
  runner_.Step();
  // The middle column has no width left: two columns of three pieces.
  EXPECT_EQ(img.mesh().vertices().size(), 24u);
  float maxX = -1e9f;
  for (const Vertex2D& p : img.mesh().vertices()) maxX = std::max(maxX, p.position.x);
  // Half of the new width. Borders kept at their full size would reach past the rect.
  EXPECT_FLOAT_EQ(maxX, 15.0f);
}

TEST_F(BatchTest, PreserveAspectFitsTheSpriteInsideTheRect) {
  auto tex = Texture2D::Solid(200, 100, Color::white());
  UIImage& img = Image("Photo", {0, 0}, {400, 400});
  img.sprite = Sprite::Create(tex);
  img.preserveAspect = true;
  runner_.Step();
  // The 2:1 picture is limited by the width of the square rect, so it covers 400x200 and leaves
  // the rest empty.
  EXPECT_NEAR(MeshArea(img.mesh()), 400.0f * 200.0f, 0.1f);
  img.SetNativeSize();
  EXPECT_EQ(RT(img).sizeDelta, Vec2(200, 100));
}

TEST_F(BatchTest, RawImageShowsItsUvRect) {
  GameObject& go = ui_test::Node("Raw", canvas_->transform(), {0, 0}, {100, 100});
  RawImage& raw = go.AddComponent<RawImage>();
  raw.texture = Texture2D::Solid(8, 8, Color::white());
  raw.uvRect = {0.25f, 0.5f, 0.5f, 0.5f};
  runner_.Step();
  ASSERT_EQ(Batch().commands.size(), 1u);
  EXPECT_EQ(Batch().commands[0].texture, raw.texture.get());
  EXPECT_EQ(Batch().vertices[0].uv, Vec2(0.25f, 0.5f));
  // Vertices 0 and 2 are opposite corners, so the second one has the rect's origin plus its size:
  // 0.25 + 0.5 and 0.5 + 0.5.
  EXPECT_EQ(Batch().vertices[2].uv, Vec2(0.75f, 1.0f));
}

TEST_F(BatchTest, TextGlyphsLandOnWholePixels) {
  ui_test::ScreenSize odd(540, 960);  // half scale: rects sit at half pixels
  // At half scale a width of 601 units is 300.5 pixels and an offset of 1 is half a pixel, so
  // centred glyphs miss whole pixels unless they are rounded.
  GameObject& go = ui_test::Node("Label", canvas_->transform(), {1, 3}, {601, 101});
  Text& t = go.AddComponent<Text>();
  t.text = "Pixel perfect";
  t.alignment = TextAnchor::MiddleCenter;
  runner_.Step();
  ASSERT_FALSE(Batch().vertices.empty());
  for (const Vertex2D& v : Batch().vertices) {
    EXPECT_NEAR(v.position.x, std::round(v.position.x), 1e-3f);
    EXPECT_NEAR(v.position.y, std::round(v.position.y), 1e-3f);
  }
}

TEST_F(BatchTest, TextWithAMissingFontKeepsItsSizeButDrawsNothing) {
  // Created before the font is loaded, so the message is caught whether it is logged on loading or
  // on first use.
  LogCapture logs;
  GameObject& go = ui_test::Node("Label", canvas_->transform(), {0, 0}, {600, 100});
  Text& t = go.AddComponent<Text>();
  t.font = Font::Load("/no/such/font.ttf");
  t.text = "still measured";
  runner_.Step();
  EXPECT_TRUE(logs.Contains("/no/such/font.ttf"));
  EXPECT_GT(t.preferredWidth(), 100.0f);
  EXPECT_TRUE(t.mesh().empty());
}

TEST_F(BatchTest, ProceduralSpritesAreMadeOnceAndShapedAsNamed) {
  // Compares pointers, not pictures: asking twice for the same radius returns the same sprite,
  // which also lets images share a texture and a draw command.
  EXPECT_EQ(Sprites::RoundedRect(16), Sprites::RoundedRect(16));
  EXPECT_NE(Sprites::RoundedRect(16), Sprites::RoundedRect(17));
  auto alpha = [](const std::shared_ptr<Sprite>& s, int x, int y) {
    return static_cast<const Texture2D&>(*s->texture).GetPixel(x, y).a;
  };
  auto rr = Sprites::RoundedRect(16);
  EXPECT_EQ(rr->border, Vec4(16));
  EXPECT_LT(alpha(rr, 0, 0), 0.05f);                     // corner cut away
  EXPECT_GT(alpha(rr, 17, 17), 0.99f);                   // middle filled
  EXPECT_GT(alpha(rr, 17, 0), 0.99f);                    // straight edge kept
  auto ring = Sprites::Ring(64, 8);
  EXPECT_LT(alpha(ring, 32, 32), 0.05f);                 // hole
  // The pixel is 28 from the centre of a ring with an outer radius of 32 and a band 8 wide, so it
  // sits mid-band, away from the softened edges.
  EXPECT_GT(alpha(ring, 32, 4), 0.99f);                  // band
  auto circle = Sprites::Circle(64);
  EXPECT_GT(alpha(circle, 32, 32), 0.99f);
  // About 42 pixels from the centre, well outside the radius of 32.
  EXPECT_LT(alpha(circle, 2, 2), 0.05f);
  auto check = Sprites::CheckMark(64);
  EXPECT_GT(alpha(check, 26, 18), 0.9f);                 // on the stroke's corner
  EXPECT_LT(alpha(check, 50, 20), 0.05f);
  auto gradient = Sprites::SoftGradient(64);
  // The alpha falls as y grows, from row 0 to row 63.
  EXPECT_GT(alpha(gradient, 1, 0), alpha(gradient, 1, 32));
  EXPECT_GT(alpha(gradient, 1, 32), alpha(gradient, 1, 63));
  EXPECT_GT(Sprites::White()->texture->width(), 0);
}

TEST_F(BatchTest, ASpriteOfPartOfATextureSamplesThatPart) {
  auto tex = std::make_shared<Texture2D>(256, 128);
  auto s = Sprite::Create(tex, {64, 32, 128, 64});
  // The pixel rect divided by the texture size: 64/256, 32/128, 128/256 and 64/128.
  EXPECT_EQ(s->uvRect(), (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
  // A rect reaching past the texture is clipped to it.
  auto clipped = Sprite::Create(tex, {200, 100, 100, 100});
  // From (200, 100) only 256 - 200 = 56 columns and 128 - 100 = 28 rows are left.
  EXPECT_EQ(clipped->rect, (Rect{200, 100, 56, 28}));
  auto whole = Sprite::Create(tex);
  EXPECT_EQ(whole->rect, (Rect{0, 0, 256, 128}));
}

}  // namespace
}  // namespace engine

// Real frames through the GL backend (offscreen driver + Mesa), checked pixel by pixel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/storage/png_codec.h"
#include "tests/engine/render/gl_fixture.h"

using namespace engine;

namespace {

const Color kBackground = Color::FromBytes(26, 30, 41);
const Color kLineColor = Color::FromBytes(255, 60, 80);
constexpr float kDim = 0.3f;

bool Near(const std::uint8_t* px, const Color& c, int tolerance) {
  auto ch = [](float v) { return int(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return std::abs(px[0] - ch(c.r)) <= tolerance && std::abs(px[1] - ch(c.g)) <= tolerance &&
         std::abs(px[2] - ch(c.b)) <= tolerance;
}

float Luma(const std::uint8_t* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

// Orange and cream squares, 8 across.
std::shared_ptr<Texture2D> Checker() {
  auto t = std::make_shared<Texture2D>(64, 64, 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      t->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? Color::FromBytes(235, 120, 40) : Color::FromBytes(245, 235, 210));
  t->SetWrapMode(TextureWrapMode::Repeat);
  return t;
}

// Soft horizontal ridges as a tangent-space normal map.
std::shared_ptr<Texture2D> Ridges() {
  auto t = std::make_shared<Texture2D>(32, 32, 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float s = 0.5f * std::sin(float(y) / 32.0f * 2.0f * Mathf::PI * 4.0f);
      const Vec3 n = glm::normalize(Vec3(0.0f, s, 1.0f));
      t->SetPixel(x, y, Color(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1.0f));
    }
  t->SetWrapMode(TextureWrapMode::Repeat);
  return t;
}

// The test scene: a lit, textured, normal-mapped garment (a sphere with a "wide" blend shape
// that pushes it out along X), a cut line below it, a camera on -Z and one directional light.
struct Scene {
  Camera* camera = nullptr;
  SkinnedMeshRenderer* garment = nullptr;
  LineRenderer* line = nullptr;
  std::shared_ptr<Material> lineMaterial;
};

Scene BuildScene() {
  Scene s;
  RenderSettings::ambientLight = Color(0.3f, 0.3f, 0.35f);
  auto& camGo = GameObject::Create("Main Camera");
  camGo.tag = "MainCamera";
  camGo.transform().SetPosition({0, 0, -6});
  s.camera = &camGo.AddComponent<Camera>();
  s.camera->fieldOfView = 40.0f;
  s.camera->backgroundColor = kBackground;

  auto& sun = GameObject::Create("Sun");
  sun.transform().SetEulerAngles({40, 30, 0});
  auto& light = sun.AddComponent<Light>();
  light.color = Color(1.0f, 0.97f, 0.9f);
  light.intensity = 1.0f;

  auto mesh = primitives::Sphere(0.8f, 24, 48);
  std::vector<Vec3> wide;
  for (const Vec3& v : mesh->vertices()) wide.push_back({v.x * 0.8f, 0, 0});
  mesh->AddBlendShape("wide", wide);
  auto& garment = GameObject::Create("Garment");
  garment.transform().SetPosition({0, 0.6f, 0});
  s.garment = &garment.AddComponent<SkinnedMeshRenderer>();
  s.garment->SetSharedMesh(mesh);
  auto cloth = Material::Create(shaders::kLit, "Cloth");
  cloth->SetTexture("_BaseMap", Checker());
  cloth->SetTextureScale("_BaseMap", {4, 2});
  cloth->SetTexture("_BumpMap", Ridges());
  cloth->SetFloat("_Smoothness", 0.5f);
  s.garment->SetSharedMaterial(cloth);

  auto& lineGo = GameObject::Create("Cut line");
  s.line = &lineGo.AddComponent<LineRenderer>();
  s.line->SetPositions({{-1.0f, -1.4f, 0}, {0, -1.4f, 0}, {1.0f, -1.4f, 0}});
  s.line->startWidth = s.line->endWidth = 0.18f;
  s.lineMaterial = Material::Create(shaders::kCutLine, "Cut");
  s.lineMaterial->SetColor("_Color", kLineColor);
  s.lineMaterial->SetFloat("_Progress", 0.5f);
  s.lineMaterial->SetFloat("_Dim", kDim);
  s.line->SetSharedMaterial(s.lineMaterial);
  return s;
}

class RenderGl : public test::GlTest {};

// Pixels that differ from the background above the line (the garment's silhouette).
int Coverage(const Image& img, int minY) {
  int n = 0;
  for (int y = minY; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (!Near(img.At(x, y), kBackground, 6)) ++n;
  return n;
}

TEST_F(RenderGl, BlendShapeAtFiftyWidensTheSilhouette) {
  Scene s = BuildScene();
  const int lineY = int(s.camera->WorldToScreenPoint({0, -1.4f, 0}).y);
  const Image before = RenderScreen();
  s.garment->SetBlendShapeWeight(0, 50);
  const Image after = RenderScreen();
  const int a = Coverage(before, lineY + 20), b = Coverage(after, lineY + 20);
  ASSERT_GT(a, 1000) << "the garment is on screen";
  // Widening by 40% along X grows the area about as much (perspective adds a little).
  EXPECT_NEAR(float(b) / float(a), 1.4f, 0.08f);

  // The row through the centre is 40% wider as well.
  const int cy = int(s.camera->WorldToScreenPoint({0, 0.6f, 0}).y);
  auto width = [&](const Image& img) {
    int lo = img.width, hi = -1;
    for (int x = 0; x < img.width; ++x)
      if (!Near(img.At(x, cy), kBackground, 6)) lo = std::min(lo, x), hi = std::max(hi, x);
    return hi - lo + 1;
  };
  EXPECT_NEAR(float(width(after)) / float(width(before)), 1.4f, 0.06f);
}

TEST_F(RenderGl, GarmentIsLitFromTheLightsSideAndShowsItsTexture) {
  Scene s = BuildScene();
  const Image img = RenderScreen();
  const Vec3 c = s.camera->WorldToScreenPoint({0, 0.6f, 0});
  const float r = s.camera->WorldToScreenPoint({0.8f, 0.6f, 0}).x - c.x;
  // The light travels right, down and away: the upper-left faces it.
  float lit = 0, shade = 0;
  int n = 0;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx, ++n) {
      lit += Luma(img.At(int(c.x - r * 0.45f) + dx, int(c.y + r * 0.45f) + dy));
      shade += Luma(img.At(int(c.x + r * 0.45f) + dx, int(c.y - r * 0.45f) + dy));
    }
  EXPECT_GT(lit / float(n), shade / float(n) + 40.0f);

  // Orange and cream squares alternate along the equator.
  int changes = 0;
  bool wasOrange = false;
  for (int x = int(c.x - r * 0.8f); x <= int(c.x + r * 0.8f); ++x) {
    const std::uint8_t* p = img.At(x, int(c.y));
    const bool orange = p[0] - p[2] > (p[0] + p[2]) / 3;
    if (x > int(c.x - r * 0.8f) && orange != wasOrange) ++changes;
    wasOrange = orange;
  }
  EXPECT_GE(changes, 6);
}

TEST_F(RenderGl, CutLineIsFilledUpToItsProgress) {
  Scene s = BuildScene();
  const Image img = RenderScreen();
  const Vec3 start = s.camera->WorldToScreenPoint({-1.0f, -1.4f, 0});
  const Vec3 end = s.camera->WorldToScreenPoint({1.0f, -1.4f, 0});
  ASSERT_GT(start.x, 2.0f);
  ASSERT_LT(end.x, float(img.width - 3)) << "the whole line is on screen";
  const int y = int(std::lround(start.y));
  const Color dim(kLineColor.r * kDim, kLineColor.g * kDim, kLineColor.b * kDim);
  int bright = 0, dark = 0, other = 0;
  for (int x = int(start.x) + 2; x <= int(end.x) - 2; ++x) {
    const std::uint8_t* p = img.At(x, y);
    if (Near(p, kLineColor, 3))
      ++bright;
    else if (Near(p, dim, 3))
      ++dark;
    else
      ++other;
  }
  EXPECT_LE(other, 2) << "only the edge at the progress point may blend";
  EXPECT_NEAR(float(bright) / float(bright + dark), 0.5f, 0.02f);
  // The filled half is the start side.
  EXPECT_TRUE(Near(img.At(int(start.x + (end.x - start.x) * 0.25f), y), kLineColor, 3));
  EXPECT_TRUE(Near(img.At(int(start.x + (end.x - start.x) * 0.75f), y), dim, 3));

  s.lineMaterial->SetFloat("_Progress", 1.0f);
  const Image full = RenderScreen();
  EXPECT_TRUE(Near(full.At(int(start.x + (end.x - start.x) * 0.9f), y), kLineColor, 3));
}

TEST_F(RenderGl, RenderTextureReadsBackWithItsSizeColoursAndOrientation) {
  Scene s = BuildScene();
  auto& rtGo = GameObject::Create("Photo camera");
  rtGo.transform().SetPosition({0, 0, -6});
  auto& photo = rtGo.AddComponent<Camera>();
  photo.fieldOfView = 40.0f;
  photo.backgroundColor = Color::FromBytes(51, 153, 77);
  photo.targetTexture = std::make_shared<RenderTexture>(128, 256);
  runner().Step();
  const Image img = photo.targetTexture->ReadPixels();
  ASSERT_EQ(img.width, 128);
  ASSERT_EQ(img.height, 256);
  ASSERT_EQ(img.channels, 3);
  EXPECT_TRUE(Near(img.At(2, 2), photo.backgroundColor, 1));
  EXPECT_TRUE(Near(img.At(125, 253), photo.backgroundColor, 1));
  // The garment sits above the middle: with row 0 at the bottom it shows in the upper half.
  const Vec3 g = photo.WorldToScreenPoint({0, 0.6f, 0});
  EXPECT_GT(g.y, 128.0f);
  EXPECT_FALSE(Near(img.At(int(g.x), int(g.y)), photo.backgroundColor, 10));
  EXPECT_TRUE(Near(img.At(int(g.x), 256 - int(g.y)), photo.backgroundColor, 1));

  // To PNG and back: same size, same pixels.
  const char* tmp = std::getenv("HEMLOFT_TEST_TMP");
  const std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  const auto path = dir / "render_texture_readback.png";
  std::string error;
  ASSERT_TRUE(WritePngFile(path, img, &error)) << error;
  auto back = ReadPngFile(path, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 128);
  EXPECT_EQ(back->height, 256);
  EXPECT_EQ(back->At(int(g.x), int(g.y))[0], img.At(int(g.x), int(g.y))[0]);
  EXPECT_EQ(back->At(2, 2)[1], 153);
  (void)s;
}

// An orthographic camera on -Z seeing one unit of height, and `mesh` (a unit quad when null)
// at `scale` in the middle, drawn unlit; returns its material.
std::shared_ptr<Material> UnlitInView(const Vec3& scale, std::shared_ptr<Mesh> mesh = nullptr) {
  auto& camGo = GameObject::Create("cam");
  camGo.transform().SetPosition({0, 0, -2});
  auto& cam = camGo.AddComponent<Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 0.5f;
  cam.backgroundColor = kBackground;
  auto& quadGo = GameObject::Create("quad");
  quadGo.transform().localScale = scale;
  quadGo.AddComponent<MeshFilter>().sharedMesh = mesh ? std::move(mesh) : primitives::Quad();
  auto mat = Material::Create(shaders::kUnlit);
  quadGo.AddComponent<MeshRenderer>().SetSharedMaterial(mat);
  return mat;
}

void TexturedQuadInView(const Vec3& scale, std::shared_ptr<Texture2D> texture) {
  UnlitInView(scale)->SetTexture("_BaseMap", std::move(texture));
}

TEST_F(RenderGl, TextureSubRectangleEditsReachTheScreen) {
  auto tex = Texture2D::Solid(16, 16, Color::blue());
  tex->SetFilterMode(FilterMode::Point);
  TexturedQuadInView({540.0f / 960.0f, 1, 1}, tex);  // exactly fills the view
  const int cx = Screen::width / 2, cy = Screen::height / 2;
  Image img = RenderScreen();
  EXPECT_TRUE(Near(img.At(cx, cy), Color::blue(), 1));
  // Paint the texture's centre 4x4 texels red: only that part changes.
  std::vector<Color> red(16, Color::red());
  tex->SetPixels(6, 6, 4, 4, red);
  img = RenderScreen();
  EXPECT_TRUE(Near(img.At(cx, cy), Color::red(), 1));
  EXPECT_TRUE(Near(img.At(cx + Screen::width / 4, cy), Color::blue(), 1));
}

// A paint canvas keeps a second GL copy only while it is being edited: left alone it gives the
// spare up, and the next edits bring it back without losing any of them on either copy.
TEST_F(RenderGl, StreamingTexturesDropTheirSpareCopyWhenLeftAloneAndKeepEveryEdit) {
  auto tex = Texture2D::Solid(16, 16, Color::blue());
  tex->SetFilterMode(FilterMode::Point);
  tex->SetStreaming(true);
  TexturedQuadInView({540.0f / 960.0f, 1, 1}, tex);
  GlDevice& gpu = *renderSystem().device();
  const int cx = Screen::width / 2, cy = Screen::height / 2, right = Screen::width * 7 / 8;
  RenderScreen();
  tex->SetPixels(6, 6, 4, 4, std::vector<Color>(16, Color::red()));
  Image img = RenderScreen();
  EXPECT_TRUE(Near(img.At(cx, cy), Color::red(), 1));
  EXPECT_EQ(gpu.textureStats().spareCopies, 1);
  const std::size_t withSpare = gpu.textureStats().bytes;

  // Left alone, and not even drawn for most of that time.
  GameObject* quad = GameObject::Find("quad");
  ASSERT_NE(quad, nullptr);
  quad->SetActive(false);
  for (int i = 0; i < 400; ++i) runner().Step();
  EXPECT_EQ(gpu.textureStats().spareCopies, 0);
  quad->SetActive(true);
  EXPECT_EQ(gpu.textureStats().bytes, withSpare - 16 * 16 * 4);
  img = RenderScreen();
  EXPECT_TRUE(Near(img.At(cx, cy), Color::red(), 1)) << "the copy kept is the current one";

  // Two edits on consecutive frames land on different copies; a third frame shows both.
  tex->SetPixels(12, 6, 4, 4, std::vector<Color>(16, Color::green()));
  img = RenderScreen();
  EXPECT_EQ(gpu.textureStats().spareCopies, 1);
  EXPECT_TRUE(Near(img.At(right, cy), Color::green(), 1));
  EXPECT_TRUE(Near(img.At(cx, cy), Color::red(), 1));
  tex->SetPixels(0, 6, 4, 4, std::vector<Color>(16, Color::white()));
  img = RenderScreen();
  tex->SetPixel(0, 0, Color::black());
  img = RenderScreen();
  EXPECT_TRUE(Near(img.At(right, cy), Color::green(), 1));
  EXPECT_TRUE(Near(img.At(cx, cy), Color::red(), 1));
  EXPECT_TRUE(Near(img.At(Screen::width / 16, cy), Color::white(), 1));
}

// Glyph pages are one-channel streaming textures drawn as white coverage; a page brought back
// to two copies must still draw that way, not as its raw red channel.
TEST_F(RenderGl, CoverageTexturesLookTheSameAfterTheirSpareCopyComesBack) {
  auto page = std::make_shared<Texture2D>(16, 16, 1);
  page->Fill(Color::white());
  page->SetFilterMode(FilterMode::Point);
  page->SetStreaming(true);
  TexturedQuadInView({540.0f / 960.0f, 1, 1}, page);
  const int cx = Screen::width / 2, cy = Screen::height / 2;
  RenderScreen();
  page->SetPixel(0, 0, Color::white());
  const Image before = RenderScreen();
  for (int i = 0; i < 400; ++i) runner().Step();
  ASSERT_EQ(renderSystem().device()->textureStats().spareCopies, 0);
  page->SetPixel(1, 0, Color::white());
  const Image after = RenderScreen();
  EXPECT_EQ(renderSystem().device()->textureStats().spareCopies, 1);
  EXPECT_TRUE(Near(before.At(cx, cy), Color::white(), 1));
  EXPECT_TRUE(Near(after.At(cx, cy), Color::white(), 1));
}

// Drawn far smaller than its size, a mipmapped texture shows its smaller levels: a fine
// black-and-white pattern reads as grey, and an edit reaches those levels too. An incomplete
// level chain would sample black instead.
TEST_F(RenderGl, MipmappedTexturesShowTheirSmallerLevelsAndKeepThemCurrent) {
  auto tex = std::make_shared<Texture2D>(256, 256, 4);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) tex->SetPixel(x, y, (x + y) % 2 ? Color::white() : Color::black());
  tex->SetFilterMode(FilterMode::Trilinear);
  TexturedQuadInView({0.1f, 0.1f, 1}, tex);  // about 96 pixels for 256 texels
  const int cx = Screen::width / 2, cy = Screen::height / 2;
  Image img = RenderScreen();
  const std::uint8_t* px = img.At(cx, cy);
  EXPECT_NEAR(px[0], 128, 24);
  EXPECT_NEAR(px[1], 128, 24);
  EXPECT_NEAR(px[2], 128, 24);

  tex->Fill(Color::red());
  img = RenderScreen();
  EXPECT_TRUE(Near(img.At(cx, cy), Color::red(), 2));
}

TEST_F(RenderGl, SkinLayersTattoosOverTheBase) {
  auto& camGo = GameObject::Create("cam");
  camGo.transform().SetPosition({0, 0, -2});
  auto& cam = camGo.AddComponent<Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 0.5f;
  RenderSettings::ambientLight = Color::white();  // flat light: the albedo shows as is
  auto& body = GameObject::Create("body");
  body.transform().localScale = {540.0f / 960.0f, 1, 1};
  body.AddComponent<MeshFilter>().sharedMesh = primitives::Quad();
  auto& r = body.AddComponent<MeshRenderer>();
  auto skin = Material::Create(shaders::kSkin);
  skin->SetTexture("_texture2D", Texture2D::Solid(4, 4, Color::FromBytes(200, 160, 130)));
  // An arm tattoo on the left half, opaque; the other layers stay unset (transparent).
  auto tattoo = std::make_shared<Texture2D>(4, 4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) tattoo->SetPixel(x, y, Color::FromBytes(20, 20, 120));
  tattoo->SetFilterMode(FilterMode::Point);
  skin->SetTexture("_texture2D_1", tattoo);
  r.SetSharedMaterial(skin);
  const Image img = RenderScreen();
  const int cy = Screen::height / 2;
  EXPECT_TRUE(Near(img.At(Screen::width / 4, cy), Color::FromBytes(20, 20, 120), 2));
  EXPECT_TRUE(Near(img.At(Screen::width * 3 / 4, cy), Color::FromBytes(200, 160, 130), 2));
  RenderSettings::Reset();
}

TEST_F(RenderGl, OverlayPassesDrawOverTheSceneInOrderWithScissor) {
  BuildScene();
  auto glyphs = std::make_shared<Texture2D>(2, 2, 1);
  glyphs->Fill(Color(1, 1, 1, 1));
  std::vector<int> order;
  auto late = renderSystem().AddOverlayPass(10, [&](Batch2D& b) {
    order.push_back(10);
    b.DrawQuad({20, 20, 40, 40}, Color::green(), glyphs.get());  // over the red one
  });
  auto early = renderSystem().AddOverlayPass(0, [&](Batch2D& b) {
    order.push_back(0);
    EXPECT_EQ(b.width(), Screen::width);
    b.DrawQuad({10, 10, 40, 40}, Color::red());
    b.PushScissor({100, 100, 10, 10});
    b.DrawQuad({90, 90, 40, 40}, Color::blue());
    b.PopScissor();
  });
  const Image img = RenderScreen();
  EXPECT_EQ(order, (std::vector<int>{0, 10}));
  EXPECT_TRUE(Near(img.At(15, 15), Color::red(), 1));
  EXPECT_TRUE(Near(img.At(40, 40), Color::green(), 1)) << "one-channel textures tint by colour";
  EXPECT_TRUE(Near(img.At(105, 105), Color::blue(), 1));
  EXPECT_TRUE(Near(img.At(95, 95), kBackground, 1)) << "outside the scissor";
  late.Reset();
  order.clear();
  const Image again = RenderScreen();
  EXPECT_EQ(order, (std::vector<int>{0}));
  EXPECT_TRUE(Near(again.At(40, 40), Color::red(), 1));
}

TEST_F(RenderGl, AdditiveParticlesBrightenAndLayersAreCulled) {
  auto& camGo = GameObject::Create("cam");
  camGo.transform().SetPosition({0, 0, -5});
  auto& cam = camGo.AddComponent<Camera>();
  cam.backgroundColor = Color::black();
  auto& fx = GameObject::Create("sparkles");
  auto& ps = fx.AddComponent<ParticleSystem>();
  ps.main.playOnAwake = false;
  ps.main.startSpeed = 0.0f;
  ps.main.startSize = 1.5f;
  ps.main.startColor = Color(1.0f, 0.8f, 0.3f, 1.0f);
  ps.shape.enabled = false;
  ps.SetSharedMaterial(Material::Create(shaders::kParticlesAdditive));
  ps.Emit(3);
  const int cx = Screen::width / 2, cy = Screen::height / 2;
  Image img = RenderScreen();
  EXPECT_GT(img.At(cx, cy)[0], 200) << "three soft discs add up at their centre";
  fx.layer = 5;
  cam.cullingMask = ~(1 << 5);
  img = RenderScreen();
  EXPECT_TRUE(Near(img.At(cx, cy), Color::black(), 0));
}

// Also the picture for a person to look at: HEMLOFT_RENDER_PNG=<file> keeps it.
TEST_F(RenderGl, SceneImageWritesToPng) {
  Scene s = BuildScene();
  s.garment->SetBlendShapeWeight(0, 50);
  const Image img = RenderScreen();
  const char* out = std::getenv("HEMLOFT_RENDER_PNG");
  const char* tmp = std::getenv("HEMLOFT_TEST_TMP");
  const std::filesystem::path path =
      out ? std::filesystem::path(out)
          : (tmp ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path()) / "render_test.png";
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::string error;
  ASSERT_TRUE(WritePngFile(path, img, &error)) << error;
  auto back = ReadPngFile(path, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, Screen::width);
  EXPECT_EQ(back->height, Screen::height);
}

}  // namespace

// Every built-in shader draws a lit (or unlit) quad that covers the middle of the screen in a
// colour of its own; a shader whose uniforms or samplers were mis-bound shows up black here.
struct ShaderCase {
  const char* shader;
  const char* colorProperty;
};

class ShaderSmoke : public test::GlTest, public ::testing::WithParamInterface<ShaderCase> {};

TEST_P(ShaderSmoke, DrawsTheMaterialsColour) {
  auto& camGo = GameObject::Create("cam");
  camGo.transform().SetPosition({0, 0, -2});
  auto& cam = camGo.AddComponent<Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 0.5f;
  cam.backgroundColor = Color::black();
  RenderSettings::ambientLight = Color::white();
  auto& go = GameObject::Create("quad");
  go.AddComponent<MeshFilter>().sharedMesh = primitives::Quad(2, 2);
  auto& r = go.AddComponent<MeshRenderer>();
  auto m = Material::Create(GetParam().shader);
  m->SetColor(GetParam().colorProperty, Color::FromBytes(40, 180, 90));
  m->SetFloat("_Progress", 1.0f);
  m->SetFloat("_SparkleIntensity", 0.0f);
  if (m->HasProperty("_BaseMap")) m->SetTexture("_BaseMap", Texture2D::Solid(2, 2, Color::white()));  // not the soft disc
  r.SetSharedMaterial(m);
  const Image img = RenderScreen();
  const std::uint8_t* p = img.At(Screen::width / 2, Screen::height / 2);
  EXPECT_NEAR(p[0], 40, 4) << GetParam().shader;
  EXPECT_NEAR(p[1], 180, 4) << GetParam().shader;
  EXPECT_NEAR(p[2], 90, 4) << GetParam().shader;
  RenderSettings::Reset();
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, ShaderSmoke,
                         ::testing::Values(ShaderCase{"Lit", "_BaseColor"}, ShaderCase{"Unlit", "_BaseColor"},
                                           ShaderCase{"Skin", "_BaseColor"}, ShaderCase{"Pattern", "_Color"},
                                           ShaderCase{"Glitter", "_BaseColor"}, ShaderCase{"CutLine", "_Color"},
                                           ShaderCase{"Particles/Alpha", "_BaseColor"}),
                         [](const auto& info) {
                           std::string n = info.param.shader;
                           for (char& c : n)
                             if (c == '/') c = '_';
                           return n;
                         });

TEST_F(RenderGl, GlitterSparklesMoveWithTheViewAngle) {
  auto& camGo = GameObject::Create("cam");
  auto& cam = camGo.AddComponent<Camera>();
  cam.backgroundColor = Color::black();
  cam.fieldOfView = 30.0f;
  RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
  auto& go = GameObject::Create("dress");
  go.AddComponent<MeshFilter>().sharedMesh = primitives::Quad(1.2f, 1.2f);
  auto& r = go.AddComponent<MeshRenderer>();
  auto m = Material::Create(shaders::kGlitter);
  m->SetColor("_BaseColor", Color::FromBytes(60, 20, 90));
  m->SetFloat("_SparkleDensity", 0.5f);
  m->SetFloat("_SparkleScale", 40.0f);
  r.SetSharedMaterial(m);
  auto sparkles = [&](Vec3 eye) {
    camGo.transform().SetPosition(eye);
    camGo.transform().LookAt({0, 0, 0});
    const Image img = RenderScreen();
    std::vector<bool> bright(size_t(img.width) * size_t(img.height));
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) bright[size_t(y) * size_t(img.width) + size_t(x)] = Luma(img.At(x, y)) > 150.0f;
    return bright;
  };
  const auto a = sparkles({0, 0, -3});
  const auto b = sparkles({0.8f, 0.3f, -2.9f});
  const long na = std::count(a.begin(), a.end(), true), nb = std::count(b.begin(), b.end(), true);
  EXPECT_GT(na, 30) << "some flakes glint";
  EXPECT_GT(nb, 30);
  long both = 0;
  for (size_t i = 0; i < a.size(); ++i) both += a[i] && b[i];
  EXPECT_LT(both, std::min(na, nb) / 2) << "another angle lights other flakes";
  RenderSettings::Reset();
}

// Textures kept across scene loads (content caches) drop their GL copy once a whole scene went by
// without drawing them, and come back from their pixels, edits included, when drawn again.
// Cached meshes (garments, props) outlive scenes: a scene that does not draw one drops its GL
// copy, and the next scene to draw it uploads it again, with any edit made meanwhile.
TEST_F(RenderGl, MeshesOutlivingScenesLoseTheirGlCopyAfterASceneWithoutThem) {
  const auto wide = primitives::Quad(540.0f / 960.0f, 1.0f);
  const auto other = primitives::Quad(0.2f, 0.2f);
  std::shared_ptr<Mesh> shown;
  SceneManager::RegisterScene(44, "shows one mesh",
                              [&] { UnlitInView({1, 1, 1}, shown)->SetColor("_BaseColor", Color::green()); });
  GlDevice& gpu = *renderSystem().device();
  auto load = [&](std::shared_ptr<Mesh> mesh) {
    shown = std::move(mesh);
    runner().engine().LoadSceneNow(44);
    return RenderScreen();
  };
  const int edgeX = Screen::width / 20, cy = Screen::height / 2;

  Image img = load(wide);
  EXPECT_TRUE(Near(img.At(edgeX, cy), Color::green(), 2));
  const int withWide = gpu.meshStats().count;
  load(other);  // wide was drawn in the scene before: kept
  EXPECT_NE(wide->gpu().data, nullptr);
  EXPECT_EQ(gpu.meshStats().count, withWide + 1);
  EXPECT_GT(gpu.meshStats().bytes, 0u);
  // Narrowed while not drawn, then a scene without it: its copy goes, the mesh stays.
  std::vector<Vec3> narrow = wide->vertices();
  for (Vec3& v : narrow) v.x *= 0.5f;
  wide->SetVertices(narrow);
  load(other);
  EXPECT_EQ(wide->gpu().data, nullptr);
  EXPECT_NE(other->gpu().data, nullptr);
  EXPECT_EQ(gpu.meshStats().count, withWide);
  // Drawn again: uploaded afresh, narrowed.
  img = load(wide);
  EXPECT_NE(wide->gpu().data, nullptr);
  EXPECT_TRUE(Near(img.At(edgeX, cy), kBackground, 2));
  EXPECT_TRUE(Near(img.At(Screen::width / 2, cy), Color::green(), 2));
}

TEST_F(RenderGl, TexturesOutlivingScenesLoseTheirGlCopyAfterASceneWithoutThem) {
  const auto blue = Texture2D::Solid(16, 16, Color::blue());
  const auto red = Texture2D::Solid(16, 16, Color::red());
  const auto canvas = Texture2D::Solid(16, 16, Color::white());
  canvas->SetStreaming(true);
  blue->SetFilterMode(FilterMode::Point);
  red->SetFilterMode(FilterMode::Point);
  std::shared_ptr<Texture2D> shown;
  bool showCanvas = false;
  SceneManager::RegisterScene(43, "shows one texture",
                              [&] { TexturedQuadInView({540.0f / 960.0f, 1, 1}, showCanvas ? canvas : shown); });
  GlDevice& gpu = *renderSystem().device();
  const int cx = Screen::width / 2, cy = Screen::height / 2;
  auto load = [&](std::shared_ptr<Texture2D> texture, bool withCanvas = false) {
    shown = std::move(texture);
    showCanvas = withCanvas;
    runner().engine().LoadSceneNow(43);
    return RenderScreen();
  };

  load(nullptr, true);  // the streaming canvas, drawn once only
  Image img = load(blue);
  EXPECT_TRUE(Near(img.At(cx, cy), Color::blue(), 1));
  const int withBlue = gpu.textureStats().count;
  img = load(red);  // blue was drawn in the scene before: kept
  EXPECT_TRUE(Near(img.At(cx, cy), Color::red(), 1));
  EXPECT_NE(blue->gpu().data, nullptr);
  EXPECT_EQ(gpu.textureStats().count, withBlue + 1);
  // Edited while not drawn, then a scene without it: its copy goes, the pixels stay.
  blue->SetPixels(0, 0, 16, 16, std::vector<Color>(256, Color::green()));
  load(red);
  EXPECT_EQ(blue->gpu().data, nullptr);
  EXPECT_NE(red->gpu().data, nullptr);
  EXPECT_NE(canvas->gpu().data, nullptr) << "streaming textures keep both copies";
  EXPECT_EQ(gpu.textureStats().count, withBlue);
  EXPECT_EQ(blue->GetPixel(3, 3), Color::green());
  img = load(blue);
  EXPECT_TRUE(Near(img.At(cx, cy), Color::green(), 1));
  EXPECT_NE(blue->gpu().data, nullptr);
  SceneManager::RegisterScene(43, "empty", [] {});
}

/*
 * Checks how materials hold their values and how renderers share or copy them. A renderer can
 * point at a material that others use too, and asking it for its own material swaps in a private
 * instance that it then keeps. The Material tests cover the properties a shader brings along, the
 * fallback values for missing ones, copying between materials, and the packing of texture tiling.
 * No GPU is involved, as only stored values and object identity are compared.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

class RendererMaterials : public ::testing::Test {
 protected:
  // The runner has to stay declared first: members are initialised in order, and the objects below
  // are created through the engine.
  HeadlessRunner runner;
  std::shared_ptr<Material> shared = Material::Create(shaders::kLit, "Cloth");
  MeshRenderer& a = GameObject::Create("a").AddComponent<MeshRenderer>();
  MeshRenderer& b = GameObject::Create("b").AddComponent<MeshRenderer>();

  void SetUp() override {
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
  }
};

// The first call to material() clones the shared one and puts the clone in the renderer's slot.
// The colour change therefore reaches neither the original nor renderer b, which still points to
// it.
TEST_F(RendererMaterials, OwnInstanceLeavesTheSharedMaterialAlone) {
  auto mine = a.material();
  mine->SetColor("_BaseColor", Color::red());
  EXPECT_NE(mine, shared);
  EXPECT_EQ(shared->GetColor("_BaseColor"), Color::white());
  EXPECT_EQ(b.sharedMaterial(), shared);
  EXPECT_EQ(mine->name, "Cloth (Instance)");
  // The instance is kept: asking again gives the same one, and it is what the renderer draws.
  EXPECT_EQ(a.material(), mine);
  EXPECT_EQ(a.sharedMaterial(), mine);
}

TEST_F(RendererMaterials, ReplacingElementZeroOfTheArrayAndAssigningBack) {
  auto second = Material::Create(shaders::kUnlit, "Trim");
  a.SetSharedMaterials({shared, second});
  // This is a copy of the list, so replacing an element does nothing to the renderer until
  // SetMaterials hands the list back.
  std::vector<std::shared_ptr<Material>> mats = a.materials();
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_NE(mats[1], second) << "materials() hands out instances";
  auto replacement = Material::Create(shaders::kPattern, "Print");
  mats[0] = replacement;
  a.SetMaterials(mats);
  EXPECT_EQ(a.sharedMaterials()[0], replacement);
  EXPECT_EQ(a.materials()[0], replacement) << "assigned materials count as own: no second copy";
  // The instance handed out earlier is recognised as the renderer's own when it returns, so it is
  // not cloned a second time.
  EXPECT_EQ(a.materials()[1], mats[1]);
}

// Assigning a shared material ends the renderer's ownership of its slot, so the next material()
// call has to clone again. Otherwise the change to the instance would leak into the assigned
// material.
TEST_F(RendererMaterials, SharedAssignmentIsCopiedOnNextInstanceAccess) {
  a.material();  // makes an instance
  auto other = Material::Create(shaders::kLit, "Other");
  a.SetSharedMaterial(other);
  EXPECT_EQ(a.sharedMaterial(), other);
  auto inst = a.material();
  EXPECT_NE(inst, other);
  inst->SetFloat("_Smoothness", 0.9f);
  // The value the material started with, still in place after the instance was set to 0.9.
  EXPECT_FLOAT_EQ(other->GetFloat("_Smoothness"), 0.3f);
}

TEST(Renderer, MaterialOfAnEmptyRendererIsAFreshInstanceNotNull) {
  HeadlessRunner runner;
  auto& r = GameObject::Create("r").AddComponent<MeshRenderer>();
  ASSERT_NE(r.material(), nullptr);
  // Asking for the material fills a slot in the empty renderer, so callers can set properties on
  // it straight away.
  EXPECT_EQ(r.sharedMaterials().size(), 1u);
}

// Which properties exist depends on the shader alone, so HasProperty gives different answers for
// the same name on two new materials.
TEST(Material, NewMaterialsStartWithTheirShadersDefaults) {
  struct Case {
    std::string_view shader;
    const char* property;
    bool present;
  };
  const Case cases[] = {
      {shaders::kLit, "_BaseMap", true},       {shaders::kLit, "_BumpMap", true},
      {shaders::kLit, "_Progress", false},     {shaders::kCutLine, "_Progress", true},
      {shaders::kCutLine, "_Color", true},     {shaders::kSkin, "_texture2D_4", true},
      {shaders::kPattern, "_Texture", true},   {shaders::kGlitter, "_SparkleDensity", true},
      {shaders::kUnlit, "_BumpMap", false},
  };
  for (const Case& c : cases) {
    Material m(c.shader);
    EXPECT_EQ(m.HasProperty(c.property), c.present) << c.shader << " " << c.property;
  }
  Material line(shaders::kCutLine);
  EXPECT_TRUE(line.isTransparent());
  EXPECT_FLOAT_EQ(line.GetFloat("_Progress"), 0.0f);
  EXPECT_EQ(Material(shaders::kLit).renderQueue(), 2000);
}

TEST(Material, MissingPropertiesReadAsZeroAndUnknownShadersAreLogged) {
  LogCapture logs;
  // The constructor itself logs the unknown shader, so the capture must already be running. The
  // material stays usable.
  Material m("No/Such/Shader");
  EXPECT_FALSE(m.isKnownShader());
  EXPECT_TRUE(logs.Contains("unknown shader 'No/Such/Shader'"));
  EXPECT_EQ(m.GetColor("_Nope"), Color::clear());
  EXPECT_FLOAT_EQ(m.GetFloat("_Nope"), 0.0f);
  EXPECT_EQ(m.GetTexture("_Nope"), nullptr);
  m.SetFloat("_Progress", 0.25f);
  // Setting a value creates the property, even though no known shader declares it.
  EXPECT_TRUE(m.HasProperty("_Progress"));
  EXPECT_FLOAT_EQ(m.GetFloat("_Progress"), 0.25f);
}

TEST(Material, MainColourAndTextureFollowTheShadersNames) {
  auto tex = Texture2D::Solid(2, 2, Color::green());
  Material lit(shaders::kLit), line(shaders::kCutLine), skin(shaders::kSkin), pattern(shaders::kPattern);
  // Without a name, SetColor and SetMainTexture choose the property that the shader uses for its
  // main colour or texture, so callers need not know whether it is _BaseColor or _Color.
  lit.SetColor(Color::blue());
  line.SetColor(Color::red());
  EXPECT_EQ(lit.GetColor("_BaseColor"), Color::blue());
  EXPECT_EQ(line.GetColor("_Color"), Color::red());
  skin.SetMainTexture(tex);
  pattern.SetMainTexture(tex);
  EXPECT_EQ(skin.GetTexture("_texture2D"), tex);
  EXPECT_EQ(pattern.GetTexture("_Texture"), tex);
}

TEST(Material, CopyPropertiesTakesValuesButKeepsShaderAndBlend) {
  auto tex = Texture2D::Solid(2, 2, Color::green());
  Material src(shaders::kLit), dst(shaders::kCutLine);
  src.SetTexture("_BaseMap", tex);
  src.SetColor("_BaseColor", Color::red());
  src.SetTextureScale("_BaseMap", {4, 2});
  // Taken before the copy, because the counter must have moved for anyone comparing versions to
  // notice the change.
  const auto before = dst.version();
  dst.CopyPropertiesFromMaterial(src);
  EXPECT_EQ(dst.shader(), shaders::kCutLine);
  // Blending stays with the cut-line material, as its shader does, although the source is a lit
  // one.
  EXPECT_EQ(dst.blendMode(), BlendMode::Alpha);
  EXPECT_EQ(dst.GetTexture("_BaseMap"), tex);
  EXPECT_EQ(dst.GetColor("_BaseColor"), Color::red());
  EXPECT_EQ(dst.GetTextureScale("_BaseMap"), Vec2(4, 2));
  EXPECT_TRUE(dst.HasProperty("_Progress")) << "its own properties stay";
  EXPECT_GT(dst.version(), before);
  // Values are copied, not linked.
  src.SetColor("_BaseColor", Color::blue());
  EXPECT_EQ(dst.GetColor("_BaseColor"), Color::red());
}

TEST(Material, TilingAndOffsetShareOneVector) {
  Material m(shaders::kPattern);
  m.SetTextureOffset("_Texture", {0.5f, 0.25f});
  m.SetTextureScale("_Texture", {3, 3});
  // The scale sits in x and y and the offset in z and w. The offset was set first, so setting the
  // scale must write only its own half.
  EXPECT_EQ(m.GetVector("_Texture_ST"), Vec4(3, 3, 0.5f, 0.25f));
  EXPECT_EQ(m.GetTextureOffset("_Texture"), Vec2(0.5f, 0.25f));
}

}  // namespace

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Texture;

enum class MaterialPropertyType { Float, Color, Vector, Texture };
// How a surface combines with what is behind it. Anything but Opaque draws in the transparent
// pass, back to front, without writing depth.
enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Off, Front, Back };

// Which texture a material slot samples while it has none assigned.
enum class DefaultTexture { White, Black, Clear, Gray, Bump, SoftDisc };

// The built-in shaders (GLSL in engine/render/gl). Property names follow the usual conventions
// so authored code reads naturally: "_BaseMap"/"_BaseColor" on lit and unlit surfaces, "_Color"
// and "_Progress" on the cut line, "_texture2D".."_texture2D_4" on the skin.
namespace shaders {
// Lit surface: "_BaseMap" x "_BaseColor", normal map "_BumpMap" ("_BumpScale"), "_Smoothness".
inline constexpr std::string_view kLit = "Lit";
// No lighting: "_BaseMap" x "_BaseColor" x vertex colour.
inline constexpr std::string_view kUnlit = "Unlit";
// Lit skin: "_texture2D" base, then tattoo layers "_texture2D_1".."_texture2D_4" blended over it
// by their alpha (an unset layer is transparent), tinted by "_BaseColor".
inline constexpr std::string_view kSkin = "Skin";
// Lit pattern: "_Texture" tiled by "_Texture_ST", times "_Color".
inline constexpr std::string_view kPattern = "Pattern";
// Lit "_BaseMap" x "_BaseColor" with sparkles ("_SparkleColor", "_SparkleDensity" 0..1,
// "_SparkleScale" cells per uv unit, "_SparkleIntensity") that twinkle with the view angle.
inline constexpr std::string_view kGlitter = "Glitter";
// A strip whose uv.x runs 0..1 from start to end (LineRenderer strips do): the part up to
// "_Progress" (0..1) is drawn in "_Color", the rest in "_Color" dimmed by "_Dim" (0..1).
inline constexpr std::string_view kCutLine = "CutLine";
// Camera-facing particle quads: "_BaseMap" (default a soft disc) x "_BaseColor" x particle colour.
inline constexpr std::string_view kParticlesAdditive = "Particles/Additive";
inline constexpr std::string_view kParticlesAlpha = "Particles/Alpha";
// Textured, coloured 2D quads (the overlay batch).
inline constexpr std::string_view kUI = "UI";
}  // namespace shaders

// One declared property of a built-in shader, with the value a new material starts with.
struct ShaderProperty {
  std::string name;
  MaterialPropertyType type = MaterialPropertyType::Float;
  Vec4 defaultValue{0.0f};  // Float: x; Color/Vector: xyzw
  DefaultTexture defaultTexture = DefaultTexture::White;
};

struct ShaderInfo {
  std::string name;
  std::vector<ShaderProperty> properties;
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
};

// The declared properties of a built-in shader, or null for an unknown name.
const ShaderInfo* FindShaderInfo(std::string_view shaderName);

// A shader and the values of its named properties. Materials are shared through shared_ptr:
// renderers hold shared materials and hand out their own instances (Renderer::material()).
// A new material starts with its shader's declared properties at their defaults; setting an
// undeclared property stores it too (HasProperty reports only declared or set ones).
class Material {
 public:
  // An unknown shader name is kept but logged; the backend draws it unlit.
  explicit Material(std::string_view shaderName = shaders::kLit);
  // A copy has its own identity and version; textures are shared, values copied.
  Material(const Material& other);
  Material& operator=(const Material& other) = delete;

  static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name = {});
  // A copy named "<name> (Instance)", as renderers make for their own instances.
  static std::shared_ptr<Material> Instantiate(const Material& source);

  std::string name;

  const std::string& shader() const { return shader_; }
  // Keeps the values set so far and adds the new shader's missing properties at their defaults.
  void SetShader(std::string_view shaderName);
  bool isKnownShader() const { return info_ != nullptr; }

  // Blend and queue start from the shader; queue < 2500 draws opaque, else transparent.
  BlendMode blendMode() const { return blend_; }
  void SetBlendMode(BlendMode b);
  CullMode cullMode() const { return cull_; }
  void SetCullMode(CullMode c);
  // 2000 for opaque blend, 3000 otherwise, unless set explicitly (-1 returns to the default).
  int renderQueue() const;
  void SetRenderQueue(int queue);
  bool isTransparent() const { return renderQueue() >= 2500; }

  bool HasProperty(std::string_view propertyName) const;

  // Missing properties read as 0 / transparent black / zero / null.
  void SetFloat(std::string_view propertyName, float value);
  float GetFloat(std::string_view propertyName) const;
  void SetInt(std::string_view propertyName, int value) { SetFloat(propertyName, float(value)); }
  int GetInt(std::string_view propertyName) const { return int(GetFloat(propertyName)); }
  void SetColor(std::string_view propertyName, const Color& value);
  Color GetColor(std::string_view propertyName) const;
  void SetVector(std::string_view propertyName, const Vec4& value);
  Vec4 GetVector(std::string_view propertyName) const;
  void SetTexture(std::string_view propertyName, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view propertyName) const;
  // Tiling and offset live in "<name>_ST" (xy scale, zw offset).
  void SetTextureScale(std::string_view propertyName, Vec2 scale);
  void SetTextureOffset(std::string_view propertyName, Vec2 offset);
  Vec2 GetTextureScale(std::string_view propertyName) const;
  Vec2 GetTextureOffset(std::string_view propertyName) const;

  // The main colour: "_BaseColor", else "_Color" (whichever the material has).
  Color color() const;
  void SetColor(const Color& value);
  // The main texture: "_BaseMap", else "_texture2D", else "_Texture", else "_MainTex".
  std::shared_ptr<Texture> mainTexture() const;
  void SetMainTexture(std::shared_ptr<Texture> texture);

  // Copies every property value of `other` into this one (adding the ones it lacks); the
  // shader, blend, cull and queue stay.
  void CopyPropertiesFromMaterial(const Material& other);

  struct Property {
    std::string name;
    MaterialPropertyType type = MaterialPropertyType::Float;
    Vec4 value{0.0f};
    std::shared_ptr<Texture> texture;
    DefaultTexture defaultTexture = DefaultTexture::White;
  };
  const std::vector<Property>& properties() const { return properties_; }

  // Bumps on every change.
  std::uint64_t version() const { return version_; }
  // Unique for the life of the process.
  std::uint64_t id() const { return id_; }

 private:
  Property* Find(std::string_view propertyName);
  const Property* Find(std::string_view propertyName) const;
  Property& FindOrAdd(std::string_view propertyName, MaterialPropertyType type);
  const char* MainColorName() const;
  const char* MainTextureName() const;

  std::string shader_;
  const ShaderInfo* info_ = nullptr;
  std::vector<Property> properties_;
  BlendMode blend_ = BlendMode::Opaque;
  CullMode cull_ = CullMode::Back;
  int queue_ = -1;
  std::uint64_t version_ = 1;
  std::uint64_t id_;
};

}  // namespace engine

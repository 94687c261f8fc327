/*
 * Holds the table of built-in shaders and the materials that carry values for them. SetShader
 * looks up a table entry and fills in the defaults that the material does not have yet; the typed
 * setters and getters then find properties by name in a small vector. The setters that change
 * drawing state raise version_, so a holder of a material can tell from its id and version whether
 * something changed. Numeric properties share one Vec4, and textures are held by shared_ptr, so
 * copies of a material refer to the same texture objects.
 */
#include "engine/render/material.h"

#include <atomic>
#include <string>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// The counter is atomic, so materials made on different threads still get different ids. It starts
// at 1, which leaves 0 unused.
std::uint64_t NextMaterialId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

using T = MaterialPropertyType;

// These four helpers build table rows. The fields that do not apply to a type get a filler: a zero
// vector for textures, and White as the default texture for numeric properties.
ShaderProperty Tex(const char* n, DefaultTexture d) { return {n, T::Texture, Vec4(0.0f), d}; }
ShaderProperty Col(const char* n, Color c) { return {n, T::Color, c.ToVec4(), DefaultTexture::White}; }
ShaderProperty Flt(const char* n, float v) { return {n, T::Float, Vec4(v, 0, 0, 0), DefaultTexture::White}; }
ShaderProperty Vec(const char* n, Vec4 v) { return {n, T::Vector, v, DefaultTexture::White}; }
// Scale 1 and offset 0, in the xy and zw layout that the fragment shaders expect.
const Vec4 kIdentityST{1, 1, 0, 0};

// Property names here must equal the uniform names in the GLSL bodies of gl_shaders.cpp. The last
// two fields of an entry are the blend and cull modes that a new material starts with.
std::vector<ShaderInfo> BuildShaderTable() {
  std::vector<ShaderInfo> t;
  t.push_back({std::string(shaders::kLit),
               {Tex("_BaseMap", DefaultTexture::White), Vec("_BaseMap_ST", kIdentityST),
                Col("_BaseColor", Color::white()), Tex("_BumpMap", DefaultTexture::Bump),
                Flt("_BumpScale", 1.0f), Flt("_Smoothness", 0.3f),
                Col("_EmissionColor", Color::black())},
               BlendMode::Opaque, CullMode::Back});
  t.push_back({std::string(shaders::kUnlit),
               {Tex("_BaseMap", DefaultTexture::White), Vec("_BaseMap_ST", kIdentityST),
                Col("_BaseColor", Color::white())},
               BlendMode::Opaque, CullMode::Back});
  t.push_back({std::string(shaders::kSkin),
               {Tex("_texture2D", DefaultTexture::White), Tex("_texture2D_1", DefaultTexture::Clear),
                Tex("_texture2D_2", DefaultTexture::Clear), Tex("_texture2D_3", DefaultTexture::Clear),
                Tex("_texture2D_4", DefaultTexture::Clear), Col("_BaseColor", Color::white()),
                Flt("_Smoothness", 0.2f)},
               BlendMode::Opaque, CullMode::Back});
  t.push_back({std::string(shaders::kPattern),
               {Tex("_Texture", DefaultTexture::White), Vec("_Texture_ST", kIdentityST),
                Col("_Color", Color::white()), Tex("_BumpMap", DefaultTexture::Bump),
                Flt("_BumpScale", 1.0f), Flt("_Smoothness", 0.3f)},
               BlendMode::Opaque, CullMode::Back});
  t.push_back({std::string(shaders::kGlitter),
               {Tex("_BaseMap", DefaultTexture::White), Vec("_BaseMap_ST", kIdentityST),
                Col("_BaseColor", Color::white()), Col("_SparkleColor", Color::white()),
                Flt("_SparkleDensity", 0.15f), Flt("_SparkleScale", 60.0f),
                Flt("_SparkleIntensity", 2.0f), Flt("_Smoothness", 0.5f)},
               BlendMode::Opaque, CullMode::Back});
  t.push_back({std::string(shaders::kCutLine),
               {Col("_Color", Color::white()), Flt("_Progress", 0.0f), Flt("_Dim", 0.35f)},
               BlendMode::Alpha, CullMode::Off});
  t.push_back({std::string(shaders::kParticlesAdditive),
               {Tex("_BaseMap", DefaultTexture::SoftDisc), Col("_BaseColor", Color::white())},
               BlendMode::Additive, CullMode::Off});
  t.push_back({std::string(shaders::kParticlesAlpha),
               {Tex("_BaseMap", DefaultTexture::SoftDisc), Col("_BaseColor", Color::white())},
               BlendMode::Alpha, CullMode::Off});
  t.push_back({std::string(shaders::kUI),
               {Tex("_BaseMap", DefaultTexture::White), Col("_BaseColor", Color::white())},
               BlendMode::Alpha, CullMode::Off});
  return t;
}

}  // namespace

// The table is built once and not changed afterwards, so the returned pointer stays valid and
// Material can keep it in info_. An unknown name gives null.
const ShaderInfo* FindShaderInfo(std::string_view shaderName) {
  static const std::vector<ShaderInfo> table = BuildShaderTable();
  for (const ShaderInfo& s : table)
    if (s.name == shaderName) return &s;
  return nullptr;
}

Material::Material(std::string_view shaderName) : id_(NextMaterialId()) {
  SetShader(shaderName);
  // Blend and cull modes are taken from the shader here alone. A later SetShader call leaves them
  // as they are, so a caller that switches to a shader with other needs has to set them too.
  if (info_) {
    blend_ = info_->blend;
    cull_ = info_->cull;
  }
}

// A copy gets a fresh id, so anything keyed by id does not confuse it with its source. version_ is
// not copied either, and starts from its default.
Material::Material(const Material& other)
    : name(other.name),
      shader_(other.shader_),
      info_(other.info_),
      properties_(other.properties_),
      blend_(other.blend_),
      cull_(other.cull_),
      queue_(other.queue_),
      id_(NextMaterialId()) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string name) {
  auto m = std::make_shared<Material>(shaderName);
  m->name = std::move(name);
  return m;
}

// The suffix is added each time: an instance of "Cloth (Instance)" is named "Cloth (Instance)
// (Instance)".
std::shared_ptr<Material> Material::Instantiate(const Material& source) {
  auto m = std::make_shared<Material>(source);
  m->name = source.name + " (Instance)";
  return m;
}

void Material::SetShader(std::string_view shaderName) {
  shader_ = std::string(shaderName);
  info_ = FindShaderInfo(shaderName);
  if (!info_) {
    Log("Material '" + name + "': unknown shader '" + shader_ + "'; it draws unlit");
  } else {
    // Only missing properties are added, so values set earlier survive a change of shader. Going
    // from Lit to Glitter keeps the _BaseColor in use, adds _SparkleColor with its default, and
    // leaves _BumpMap in the list.
    for (const ShaderProperty& p : info_->properties)
      if (!Find(p.name)) properties_.push_back({p.name, p.type, p.defaultValue, nullptr, p.defaultTexture});
  }
  ++version_;
}

void Material::SetBlendMode(BlendMode b) {
  blend_ = b;
  ++version_;
}

void Material::SetCullMode(CullMode c) {
  cull_ = c;
  ++version_;
}

// An explicit queue wins, including 0. Otherwise the number is derived on each call, so changing
// the blend mode from Opaque to Alpha moves the material from 2000 to 3000.
int Material::renderQueue() const {
  if (queue_ >= 0) return queue_;
  return blend_ == BlendMode::Opaque ? 2000 : 3000;
}

void Material::SetRenderQueue(int queue) {
  // Negative numbers all become -1, the mark for no explicit queue, so SetRenderQueue(-5) returns
  // to the derived value.
  queue_ = queue < 0 ? -1 : queue;
  ++version_;
}

// The pointer leads into properties_ and may dangle once another property is added, so use it
// before the next FindOrAdd or SetShader.
Material::Property* Material::Find(std::string_view n) {
  for (Property& p : properties_)
    if (p.name == n) return &p;
  return nullptr;
}

const Material::Property* Material::Find(std::string_view n) const {
  for (const Property& p : properties_)
    if (p.name == n) return &p;
  return nullptr;
}

// Gives the setters a slot of the wanted type, and creates it if the name is new, even if the
// shader has no such property. The reference is good until the next property is added.
Material::Property& Material::FindOrAdd(std::string_view n, MaterialPropertyType type) {
  if (Property* p = Find(n)) {
    // A value set with another type replaces the old one (e.g. SetVector on a colour is fine).
    if (p->type != type && (p->type == MaterialPropertyType::Texture || type == MaterialPropertyType::Texture)) {
      Log("Material '" + name + "': property " + std::string(n) + " changes type");
      p->texture.reset();
    }
    p->type = type;
    return *p;
  }
  properties_.push_back({std::string(n), type, Vec4(0.0f), nullptr, DefaultTexture::White});
  return properties_.back();
}

bool Material::HasProperty(std::string_view n) const { return Find(n) != nullptr; }

void Material::SetFloat(std::string_view n, float value) {
  Property& p = FindOrAdd(n, MaterialPropertyType::Float);
  p.value = Vec4(value, 0, 0, 0);
  ++version_;
}

// Reads the first component of whatever numeric type is stored, so on a colour it returns red. A
// missing name or a texture property gives 0, the same as a stored 0; HasProperty tells a missing
// name apart.
float Material::GetFloat(std::string_view n) const {
  const Property* p = Find(n);
  return p && p->type != MaterialPropertyType::Texture ? p->value.x : 0.0f;
}

void Material::SetColor(std::string_view n, const Color& value) {
  Property& p = FindOrAdd(n, MaterialPropertyType::Color);
  p.value = value.ToVec4();
  ++version_;
}

Color Material::GetColor(std::string_view n) const {
  const Property* p = Find(n);
  // Missing and texture properties read as the clear colour rather than as an error.
  if (!p || p->type == MaterialPropertyType::Texture) return Color::clear();
  return {p->value.x, p->value.y, p->value.z, p->value.w};
}

void Material::SetVector(std::string_view n, const Vec4& value) {
  Property& p = FindOrAdd(n, MaterialPropertyType::Vector);
  p.value = value;
  ++version_;
}

Vec4 Material::GetVector(std::string_view n) const {
  const Property* p = Find(n);
  return p && p->type != MaterialPropertyType::Texture ? p->value : Vec4(0.0f);
}

// A null pointer empties the slot but keeps the property and its defaultTexture.
void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> texture) {
  Property& p = FindOrAdd(n, MaterialPropertyType::Texture);
  p.texture = std::move(texture);
  ++version_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
  const Property* p = Find(n);
  return p ? p->texture : nullptr;
}

// Scale and offset share one vector named after the texture plus "_ST", so each setter reads it
// first and writes the other half back. Scale (2, 2) followed by offset (0.5, 0) on "_BaseMap"
// leaves "_BaseMap_ST" at (2, 2, 0.5, 0).
void Material::SetTextureScale(std::string_view n, Vec2 scale) {
  const std::string st = std::string(n) + "_ST";
  Vec4 v = HasProperty(st) ? GetVector(st) : Vec4(1, 1, 0, 0);
  SetVector(st, Vec4(scale, v.z, v.w));
}

void Material::SetTextureOffset(std::string_view n, Vec2 offset) {
  const std::string st = std::string(n) + "_ST";
  Vec4 v = HasProperty(st) ? GetVector(st) : Vec4(1, 1, 0, 0);
  SetVector(st, Vec4(v.x, v.y, offset));
}

// Without an "_ST" property the getters answer scale 1 and offset 0, the values the setters start
// from.
Vec2 Material::GetTextureScale(std::string_view n) const {
  const std::string st = std::string(n) + "_ST";
  if (!HasProperty(st)) return Vec2(1.0f);
  Vec4 v = GetVector(st);
  return {v.x, v.y};
}

Vec2 Material::GetTextureOffset(std::string_view n) const {
  const std::string st = std::string(n) + "_ST";
  if (!HasProperty(st)) return Vec2(0.0f);
  Vec4 v = GetVector(st);
  return {v.z, v.w};
}

// Shaders name their tint differently, so the first name present is used. If neither exists, the
// result is still "_BaseColor": reading it gives clear, and SetColor creates it.
const char* Material::MainColorName() const {
  if (HasProperty("_BaseColor")) return "_BaseColor";
  if (HasProperty("_Color")) return "_Color";
  return "_BaseColor";
}

// The order decides when a material holds several of these names; Skin is found by "_texture2D"
// and Pattern by "_Texture".
const char* Material::MainTextureName() const {
  for (const char* n : {"_BaseMap", "_texture2D", "_Texture", "_MainTex"})
    if (HasProperty(n)) return n;
  return "_BaseMap";
}

Color Material::color() const { return GetColor(MainColorName()); }
void Material::SetColor(const Color& value) { SetColor(MainColorName(), value); }
std::shared_ptr<Texture> Material::mainTexture() const { return GetTexture(MainTextureName()); }
void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
  SetTexture(MainTextureName(), std::move(texture));
}

// Merges rather than replaces: properties that exist here alone keep their values, and shader,
// blend mode, cull mode, queue and name are untouched. Textures end up shared with the source.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  if (&other == this) return;
  for (const Property& src : other.properties_) {
    // Writes the slots directly instead of through the setters, so the default texture comes along
    // too and version_ rises once for the whole copy.
    Property& dst = FindOrAdd(src.name, src.type);
    dst.value = src.value;
    dst.texture = src.texture;
    dst.defaultTexture = src.defaultTexture;
  }
  ++version_;
}

}  // namespace engine

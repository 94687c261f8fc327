/*
 * Builds the GLSL sources of the scene and UI programs and hands them out as C strings looked up
 * by shader name. A scene fragment program is kScenePrelude followed by one short body: the vertex
 * stage fills the v* varyings, the prelude declares them with the lights and helper functions, and
 * the body's main() calls those helpers and writes fragColor. Variants come from the same text
 * with one #define inserted, which switches #ifdef blocks in the prelude. The joined strings are
 * function-local statics, so the returned pointers last for the rest of the program. uLightCount
 * must not exceed 4, the size of the light arrays.
 */
#include "engine/render/gl/gl_shaders.h"

#include <string>

#include "engine/render/material.h"

namespace engine::gl_shaders {
namespace {

// The layout locations fix which vertex attribute feeds which input, so the mesh buffers have to
// be bound in this numbering. Normals go through their own matrix because a non-uniform scale in
// uModel would tilt them off the surface; tangents lie in the surface, so uModel's 3x3 part suits
// them. aTangent.w is passed on untouched, since NormalFromSample reads its sign to choose the
// side of the bitangent.
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec2 aUV;
layout(location = 4) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUV;
out vec4 vColor;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vTangent = vec4(mat3(uModel) * aTangent.xyz, aTangent.w);
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// Shared by every scene fragment stage: inputs, lights and a small Blinn-Phong shading model.
const char* kScenePrelude = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

uniform vec3 uCameraPosition;
uniform float uTime;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform vec3 uAmbient;

vec3 SurfaceNormal() {
  vec3 n = normalize(vNormal);
  // Cloth is often seen from behind; light its back face as a front face.
  return gl_FrontFacing ? n : -n;
}

// Paint layers (engine/paint), in the painted variants only (PAINT_LAYERS defined): up to
// four RGBA textures in the mesh's own uvs; per layer _PaintLayerModes is 0 (off), 1 (colour
// over the albedo) or 2 (a normal over the normal map), composited in index order by alpha.
// Materials without paint draw with the plain variant and pay nothing for this.
#ifdef PAINT_LAYERS
uniform sampler2D _PaintLayer0;
uniform sampler2D _PaintLayer1;
uniform sampler2D _PaintLayer2;
uniform sampler2D _PaintLayer3;
uniform vec4 _PaintLayerModes;

vec3 PaintOver(vec3 below, float mode, float wanted, sampler2D layer) {
  if (mode != wanted) return below;
  vec4 p = texture(layer, vUV);
  return mix(below, p.rgb, p.a);
}
vec3 PaintLayers(vec3 below, float wanted) {
  below = PaintOver(below, _PaintLayerModes.x, wanted, _PaintLayer0);
  below = PaintOver(below, _PaintLayerModes.y, wanted, _PaintLayer1);
  below = PaintOver(below, _PaintLayerModes.z, wanted, _PaintLayer2);
  return PaintOver(below, _PaintLayerModes.w, wanted, _PaintLayer3);
}
vec3 PaintAlbedo(vec3 albedo) { return PaintLayers(albedo, 1.0); }
// m: a normal-map texel (0..1 encoding).
vec3 PaintNormal(vec3 m) { return PaintLayers(m, 2.0); }
#else
vec3 PaintAlbedo(vec3 albedo) { return albedo; }
vec3 PaintNormal(vec3 m) { return m; }
#endif

#ifdef FLAT_NORMALS
// Without a normal map the flat default would only tilt the normal by a rounding error: the
// interpolated normal is used as it is and nothing is sampled.
vec3 NormalFromMap(sampler2D map, vec2 uv, float strength) { return SurfaceNormal(); }
#else
vec3 NormalFromSample(vec3 encoded, float strength) {
  vec3 n = SurfaceNormal();
  vec3 t = vTangent.xyz - n * dot(n, vTangent.xyz);
  if (dot(t, t) < 1e-8) return n;
  t = normalize(t);
  vec3 b = cross(n, t) * (vTangent.w < 0.0 ? -1.0 : 1.0);
  vec3 m = encoded * 2.0 - 1.0;
  m.xy *= strength;
  return normalize(t * m.x + b * m.y + n * max(m.z, 1e-3));
}

vec3 NormalFromMap(sampler2D map, vec2 uv, float strength) {
  return NormalFromSample(PaintNormal(texture(map, uv).xyz), strength);
}
#endif

vec3 Shade(vec3 albedo, vec3 n, float smoothness) {
  vec3 v = normalize(uCameraPosition - vWorldPosition);
  vec3 color = albedo * uAmbient;
  float shininess = mix(8.0, 96.0, clamp(smoothness, 0.0, 1.0));
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l = -normalize(uLightDirection[i]);
    float nl = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float specular = nl > 0.0 ? pow(max(dot(n, h), 0.0), shininess) * smoothness * 0.6 : 0.0;
    color += (albedo * nl + vec3(specular)) * uLightColor[i];
  }
  return color;
}
)";

// _BaseMap_ST holds the scale in xy and the offset in zw: with (2, 2, 0.5, 0) the uv (0.25, 0.5)
// becomes (1, 1). The base map and the normal map share that tiled uv, while paint layers are read
// at the plain vUV, so tiling does not move the paint. Emission is added after Shade, so it shows
// at full strength without light.
const char* kLit = R"(
uniform sampler2D _BaseMap;
uniform vec4 _BaseMap_ST;
uniform vec4 _BaseColor;
uniform sampler2D _BumpMap;
uniform float _BumpScale;
uniform float _Smoothness;
uniform vec4 _EmissionColor;
void main() {
  vec2 uv = vUV * _BaseMap_ST.xy + _BaseMap_ST.zw;
  vec4 albedo = texture(_BaseMap, uv) * _BaseColor * vColor;
  albedo.rgb = PaintAlbedo(albedo.rgb);
  vec3 n = NormalFromMap(_BumpMap, uv, _BumpScale);
  fragColor = vec4(Shade(albedo.rgb, n, _Smoothness) + _EmissionColor.rgb, albedo.a);
}
)";

// Takes the varyings from the prelude but calls none of its lighting or paint helpers, so lights,
// ambient and paint layers have no effect on the result.
const char* kUnlit = R"(
uniform sampler2D _BaseMap;
uniform vec4 _BaseMap_ST;
uniform vec4 _BaseColor;
void main() {
  vec2 uv = vUV * _BaseMap_ST.xy + _BaseMap_ST.zw;
  fragColor = texture(_BaseMap, uv) * _BaseColor * vColor;
}
)";

// The layers go over the base colour in the order 1 to 4, each by its own alpha, so a later layer
// covers an earlier one and a texel with alpha 0 leaves the colour below as it was. Tint and
// vertex colour multiply the finished stack. Output alpha comes from the base texture and
// _BaseColor alone; the layers and vColor.a do not change it.
const char* kSkin = R"(
uniform sampler2D _texture2D;
uniform sampler2D _texture2D_1;
uniform sampler2D _texture2D_2;
uniform sampler2D _texture2D_3;
uniform sampler2D _texture2D_4;
uniform vec4 _BaseColor;
uniform float _Smoothness;
vec3 Layer(vec3 below, sampler2D layer) {
  vec4 t = texture(layer, vUV);
  return mix(below, t.rgb, t.a);
}
void main() {
  vec4 base = texture(_texture2D, vUV);
  vec3 c = base.rgb;
  c = Layer(c, _texture2D_1);
  c = Layer(c, _texture2D_2);
  c = Layer(c, _texture2D_3);
  c = Layer(c, _texture2D_4);
  vec3 albedo = c * _BaseColor.rgb * vColor.rgb;
  fragColor = vec4(Shade(albedo, SurfaceNormal(), _Smoothness), base.a * _BaseColor.a);
}
)";

// Unlike kLit, the tiling applies to the pattern texture alone. The normal map is read at the
// plain vUV, so rescaling a print leaves the relief of the cloth at its size.
const char* kPattern = R"(
uniform sampler2D _Texture;
uniform vec4 _Texture_ST;
uniform vec4 _Color;
uniform sampler2D _BumpMap;
uniform float _BumpScale;
uniform float _Smoothness;
void main() {
  vec2 uv = vUV * _Texture_ST.xy + _Texture_ST.zw;
  vec4 albedo = texture(_Texture, uv) * _Color * vColor;
  albedo.rgb = PaintAlbedo(albedo.rgb);
  vec3 n = NormalFromMap(_BumpMap, vUV, _BumpScale);
  fragColor = vec4(Shade(albedo.rgb, n, _Smoothness), albedo.a);
}
)";

// The hashes depend only on the cell, so a flake keeps its place and base tilt from frame to
// frame, and uTime merely rocks it. A density of 0.15 puts the step at 0.85, so cells whose hash
// reaches 0.85 hold a flake, roughly 15 in 100. The glint peaks at 1 when the flake's normal
// points straight at the viewer, because the reflected view ray then comes back along v. The scale
// is held at 1 or more so that the grid cannot collapse to a single point.
const char* kGlitter = R"(
uniform sampler2D _BaseMap;
uniform vec4 _BaseMap_ST;
uniform vec4 _BaseColor;
uniform vec4 _SparkleColor;
uniform float _SparkleDensity;
uniform float _SparkleScale;
uniform float _SparkleIntensity;
uniform float _Smoothness;

float Hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}
vec3 Hash3(vec2 p) {
  return vec3(Hash(p), Hash(p + 17.13), Hash(p + 41.71));
}

void main() {
  vec2 uv = vUV * _BaseMap_ST.xy + _BaseMap_ST.zw;
  vec4 albedo = texture(_BaseMap, uv) * _BaseColor * vColor;
  albedo.rgb = PaintAlbedo(albedo.rgb);
  vec3 n = SurfaceNormal();
  vec3 v = normalize(uCameraPosition - vWorldPosition);
  vec3 color = Shade(albedo.rgb, n, _Smoothness);

  // Each cell of the uv grid may hold one flake; a flake glints when its own tilted normal
  // faces the viewer, so sparkles come and go as the view angle (or time) changes.
  vec2 grid = vUV * max(_SparkleScale, 1.0);
  vec2 cell = floor(grid);
  float present = step(1.0 - clamp(_SparkleDensity, 0.0, 1.0), Hash(cell));
  vec3 tilt = Hash3(cell) * 2.0 - 1.0;
  tilt += 0.25 * vec3(sin(uTime * 2.3 + tilt.x * 40.0), cos(uTime * 1.7 + tilt.y * 40.0), 0.0);
  vec3 flake = normalize(n + tilt * 0.8);
  float glint = pow(max(dot(reflect(-v, flake), v), 0.0), 24.0);
  float dotShape = smoothstep(0.5, 0.1, length(fract(grid) - 0.5));
  color += _SparkleColor.rgb * present * glint * dotShape * _SparkleIntensity;
  fragColor = vec4(color, albedo.a);
}
)";

// Relies on uv.x running 0 to 1 along the strip, as LineRenderer::BuildStrip writes it. With
// _Progress 0.4 and _Dim 0.35, a fragment at uv.x 0.3 keeps its colour and one at 0.5 has its rgb
// multiplied by 0.35. Alpha is left alone, so the uncut part is darker but not more transparent.
const char* kCutLine = R"(
uniform vec4 _Color;
uniform float _Progress;
uniform float _Dim;
void main() {
  // uv.x runs along the line; everything up to _Progress is the part already cut.
  bool filled = vUV.x <= clamp(_Progress, 0.0, 1.0);
  vec4 c = _Color * vColor;
  if (!filled) c.rgb *= clamp(_Dim, 0.0, 1.0);
  fragColor = c;
}
)";

// Serves both the additive and the alpha particle shader; the two differ in the blend mode of
// their shader table entry, not in GLSL.
const char* kParticles = R"(
uniform sampler2D _BaseMap;
uniform vec4 _BaseColor;
void main() {
  fragColor = texture(_BaseMap, vUV) * _BaseColor * vColor;
}
)";

// Maps positions in target units to clip space: on an 800 by 600 target, (400, 150) becomes (0,
// -0.5). y = 0 lands on the bottom edge, so y grows upwards. uTargetSize must be non-zero in both
// components.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uTargetSize;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A complete program of its own, with its own #version line, so it must not go through Join. Its
// inputs have to match the outputs of kUiVertex by name and type.
const char* kUiFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
  fragColor = texture(uTexture, vUV) * vColor;
}
)";

// The prelude has to come first because it carries the #version line and declares what the bodies
// use. A body therefore has no #version of its own.
std::string Join(const char* body) { return std::string(kScenePrelude) + body; }

// The same program with `define` set (after the #version line).
std::string Defining(const std::string& source, const char* define) {
  // GLSL lets nothing but comments and white space stand before #version, so the define goes in as
  // the second line, still ahead of the #ifdef blocks that test it. The source must have a line
  // break after #version, as kScenePrelude does.
  const size_t eol = source.find('\n');
  return source.substr(0, eol + 1) + "#define " + define + "\n" + source.substr(eol + 1);
}
// The macro name must match the #ifdef in kScenePrelude; a mismatch would still compile, but as
// the plain variant.
std::string Painted(const std::string& source) { return Defining(source, "PAINT_LAYERS"); }

}  // namespace

// These three return string literals, which exist for the whole run, so callers need not copy or
// free them.
const char* SceneVertex() { return kSceneVertex; }
const char* UiVertex() { return kUiVertex; }
const char* UiFragment() { return kUiFragment; }

// Must list the same names as PaintedSceneFragment, or a caller that trusts the answer gets a null
// source. These are the shaders whose bodies call PaintAlbedo.
bool HasPaintedVariant(std::string_view name) {
  return name == shaders::kLit || name == shaders::kPattern || name == shaders::kGlitter;
}

// The strings are built on the first call and then left unchanged, which keeps the c_str()
// pointers valid. Plain kLit here is the GLSL body, while shaders::kLit is the shader name it is
// looked up by.
const char* PaintedSceneFragment(std::string_view name) {
  static const std::string lit = Painted(Join(kLit)), pattern = Painted(Join(kPattern)),
                           glitter = Painted(Join(kGlitter));
  if (name == shaders::kLit) return lit.c_str();
  if (name == shaders::kPattern) return pattern.c_str();
  if (name == shaders::kGlitter) return glitter.c_str();
  return nullptr;
}

// Covers the bodies that call NormalFromMap. Glitter takes SurfaceNormal directly, so the define
// would change nothing in its output.
bool HasFlatVariant(std::string_view name) { return name == shaders::kLit || name == shaders::kPattern; }

// Starts from the plain join without PAINT_LAYERS, so paint layers are not composited here. The
// body still declares _BumpMap and _BumpScale, but NormalFromMap ignores them, and the GLSL
// compiler may drop such uniforms; their location is then -1.
const char* FlatSceneFragment(std::string_view name) {
  static const std::string lit = Defining(Join(kLit), "FLAT_NORMALS"),
                           pattern = Defining(Join(kPattern), "FLAT_NORMALS");
  if (name == shaders::kLit) return lit.c_str();
  if (name == shaders::kPattern) return pattern.c_str();
  return nullptr;
}

// A new shader needs its body joined here, a name check below and an entry in the shader table of
// material.cpp. Without the name check it falls through to null.
const char* SceneFragment(std::string_view name) {
  static const std::string lit = Join(kLit), unlit = Join(kUnlit), skin = Join(kSkin),
                           pattern = Join(kPattern), glitter = Join(kGlitter),
                           cutLine = Join(kCutLine), particles = Join(kParticles);
  if (name == shaders::kLit) return lit.c_str();
  // Two names share this program; blending, culling and default properties come from their
  // separate table entries.
  if (name == shaders::kUnlit || name == shaders::kUI) return unlit.c_str();
  if (name == shaders::kSkin) return skin.c_str();
  if (name == shaders::kPattern) return pattern.c_str();
  if (name == shaders::kGlitter) return glitter.c_str();
  if (name == shaders::kCutLine) return cutLine.c_str();
  if (name == shaders::kParticlesAdditive || name == shaders::kParticlesAlpha) return particles.c_str();
  return nullptr;
}

}  // namespace engine::gl_shaders

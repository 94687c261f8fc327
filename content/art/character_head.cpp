// Heads: eight face shapes and eight painted faces in the head's uv layout.

#include <array>
#include <cmath>
#include <mutex>
#include <string>

#include "content/art/body_proportions.h"
#include "content/art/canvas.h"
#include "content/art/character_parts.h"
#include "content/art/mesh_builder.h"
#include "engine/core/log.h"

namespace content {
namespace {

constexpr float kPi = engine::Mathf::PI;

struct HeadShape {
  float width = 1.0f;     // x scale
  float jaw = 0.25f;      // how much the lower face narrows
  float chin = 0.012f;    // chin forward
  float cheeks = 0.006f;  // cheek fullness
  float crown = 1.0f;     // height of the top of the head
};

constexpr std::array<HeadShape, kHeadCount> kShapes{{
    {1.00f, 0.26f, 0.012f, 0.006f, 1.00f},  // oval
    {1.04f, 0.18f, 0.008f, 0.010f, 0.98f},  // round
    {0.97f, 0.34f, 0.016f, 0.004f, 1.02f},  // heart
    {1.03f, 0.22f, 0.010f, 0.004f, 0.99f},  // square-ish
    {0.98f, 0.30f, 0.014f, 0.008f, 1.01f},  // soft heart
    {1.01f, 0.24f, 0.006f, 0.012f, 0.97f},  // full cheeks
    {0.96f, 0.28f, 0.018f, 0.003f, 1.03f},  // long
    {1.02f, 0.20f, 0.011f, 0.007f, 1.00f},  // wide oval
}};

bool ValidHead(int i) {
  return i >= 1 && i <= kHeadCount;
}

float Gauss(float d, float w) {
  return std::exp(-(d * d) / (w * w));
}

Vec3 HeadPoint(const BodyProportions& b, const HeadShape& s, float theta, float phi) {
  const Vec3 d(-std::sin(theta) * std::cos(phi), std::sin(phi), std::cos(theta) * std::cos(phi));
  Vec3 p = d * b.headRadii;
  p.x *= s.width;
  if (p.y > 0.0f) p.y *= s.crown;
  const float front = std::max(0.0f, -d.z);
  const float low = std::max(0.0f, -d.y);
  // The lower face narrows to the jaw and the chin comes forward a little.
  p.x *= 1.0f - s.jaw * low * low * (0.6f + 0.4f * front);
  p.z -= s.chin * front * low * low * 4.0f;
  p.z *= 1.0f - 0.18f * low * low * (1.0f - front);  // slimmer under the back of the jaw
  // Cheeks, nose and ears as soft bumps along the normal.
  const float fromFront = std::remainder(theta - kPi, 2.0f * kPi);
  float bump = s.cheeks * Gauss(std::fabs(fromFront) - 0.55f, 0.25f) * Gauss(phi + 0.3f, 0.22f);
  bump += 0.014f * Gauss(fromFront, 0.11f) * Gauss(phi + 0.2f, 0.16f);  // nose
  bump += 0.006f * Gauss(fromFront, 0.2f) * Gauss(phi + 0.62f, 0.1f);   // lips
  bump +=
      0.005f * Gauss(std::fabs(fromFront) - 0.5f * kPi, 0.22f) * Gauss(phi + 0.05f, 0.25f);  // ears
  p += d * bump;
  return b.headCenter + p;
}

// ---- faces ------------------------------------------------------------------------------------

struct FaceStyle {
  Color iris;
  float eyeWidth;  // half width (world units)
  float eyeUpper;  // upper lid height
  float eyeLower;  // lower lid depth
  float tilt;      // outer corner lift
  float irisRadius;
  float browArch;
  float browThick;
  Color brow;
  Color lips;
  float mouthWidth;
  float lipFull;
  float smile;
  Color blush;
  float blushAmount;
  bool freckles;
  bool mole;
  bool longLashes;
};

const std::array<FaceStyle, kHeadCount> kFaces{{
    {Color::FromBytes(92, 58, 34), 0.018f, 0.012f, 0.006f, 0.002f, 0.0085f, 0.006f, 0.0035f,
     Color::FromBytes(70, 46, 32), Color::FromBytes(214, 96, 110), 0.019f, 0.0055f, 0.003f,
     Color::FromBytes(240, 120, 130), 0.35f, false, false, true},
    {Color::FromBytes(64, 120, 190), 0.019f, 0.014f, 0.008f, 0.0f, 0.0095f, 0.004f, 0.003f,
     Color::FromBytes(150, 110, 70), Color::FromBytes(236, 120, 128), 0.017f, 0.006f, 0.004f,
     Color::FromBytes(250, 130, 140), 0.45f, true, false, false},
    {Color::FromBytes(70, 140, 90), 0.019f, 0.010f, 0.005f, 0.005f, 0.008f, 0.008f, 0.0032f,
     Color::FromBytes(50, 34, 26), Color::FromBytes(170, 40, 60), 0.02f, 0.005f, 0.002f,
     Color::FromBytes(220, 100, 110), 0.25f, false, true, true},
    {Color::FromBytes(120, 84, 50), 0.017f, 0.011f, 0.007f, -0.001f, 0.0085f, 0.003f, 0.0045f,
     Color::FromBytes(40, 28, 22), Color::FromBytes(190, 110, 100), 0.021f, 0.0065f, 0.001f,
     Color::FromBytes(210, 110, 100), 0.2f, false, false, false},
    {Color::FromBytes(110, 110, 130), 0.018f, 0.012f, 0.006f, 0.003f, 0.0085f, 0.007f, 0.0028f,
     Color::FromBytes(120, 80, 60), Color::FromBytes(226, 90, 90), 0.018f, 0.0058f, 0.005f,
     Color::FromBytes(255, 140, 150), 0.5f, false, false, true},
    {Color::FromBytes(150, 100, 40), 0.020f, 0.013f, 0.007f, 0.001f, 0.009f, 0.005f, 0.004f,
     Color::FromBytes(60, 40, 30), Color::FromBytes(160, 60, 90), 0.019f, 0.0068f, 0.003f,
     Color::FromBytes(230, 110, 140), 0.3f, true, false, true},
    {Color::FromBytes(120, 80, 160), 0.0175f, 0.009f, 0.005f, 0.006f, 0.0078f, 0.009f, 0.003f,
     Color::FromBytes(30, 24, 30), Color::FromBytes(200, 50, 70), 0.018f, 0.005f, 0.0025f,
     Color::FromBytes(230, 100, 130), 0.3f, false, true, true},
    {Color::FromBytes(50, 34, 24), 0.019f, 0.013f, 0.0075f, 0.0015f, 0.0092f, 0.005f, 0.0038f,
     Color::FromBytes(35, 25, 20), Color::FromBytes(232, 130, 110), 0.02f, 0.0062f, 0.0045f,
     Color::FromBytes(245, 125, 110), 0.4f, false, false, false},
}};

constexpr int kFaceW = 512, kFaceH = 256;

// Face-space (world units across the face, from the point between the eyes) to pixels.
struct FaceFrame {
  float sx, sy;
  Vec2 origin;
  Vec2 operator()(float x, float y) const { return origin + Vec2(x * sx, y * sy); }
};

FaceFrame MakeFrame(const BodyProportions& b) {
  // u is the angle round the head, v the latitude; near the front a world unit across is
  // W / (2 pi r) pixels and a world unit up H / (pi r).
  FaceFrame f;
  f.sx = float(kFaceW) / (2.0f * kPi * b.headRadii.x);
  f.sy = float(kFaceH) / (kPi * b.headRadii.y);
  f.origin = {0.5f * kFaceW, 0.5f * kFaceH};
  return f;
}

void SoftSpot(Canvas& c, Vec2 centre, Vec2 radii, Color col, float amount) {
  for (int i = 6; i >= 1; --i) {
    const float k = float(i) / 6.0f;
    c.FillEllipse(centre, radii * k, 0.0f, Color(col.r, col.g, col.b, amount * 0.16f));
  }
}

// The tables hold natural sizes; the game's look has bigger eyes and fuller lips.
constexpr float kEyeScale = 1.32f, kLipScale = 1.35f;

void DrawEye(Canvas& c, const FaceFrame& f, FaceStyle s, float side, int seed) {
  s.eyeWidth *= kEyeScale, s.eyeUpper *= kEyeScale, s.eyeLower *= kEyeScale;
  s.irisRadius *= kEyeScale * 1.05f;
  const float cx = side * 0.039f, cy = -0.002f;
  // Lids as arcs from the inner to the outer corner; the outer corner lifts by `tilt`.
  auto lid = [&](float t, float height) {
    const float x = cx + side * (t * 2.0f - 1.0f) * s.eyeWidth;
    const float lift = s.tilt * t;
    return f(x, cy + lift + height * std::sin(kPi * t));
  };
  std::vector<Vec2> upper, lower, eye;
  for (int i = 0; i <= 16; ++i) upper.push_back(lid(float(i) / 16.0f, s.eyeUpper));
  for (int i = 0; i <= 16; ++i) lower.push_back(lid(float(i) / 16.0f, -s.eyeLower));
  eye = upper;
  for (int i = 15; i >= 1; --i) eye.push_back(lower[size_t(i)]);
  c.FillPolygon(eye, Color(0.98f, 0.97f, 0.96f));
  // Iris and pupil, clipped to the eye.
  const Vec2 ic = f(cx, cy + s.eyeUpper * 0.15f);
  const float ir = s.irisRadius * f.sx;
  const std::vector<Vec2> shape = eye;
  auto clipped = [&](float radius, Color col) {
    c.FillSdf(
        ic - Vec2(radius), ic + Vec2(radius),
        [&](Vec2 p) { return std::max(glm::length(p - ic) - radius, SdPolygon(p, shape)); }, col);
  };
  clipped(ir, s.iris);
  clipped(ir * 0.72f, Color::Lerp(s.iris, Color::black(), 0.35f));
  clipped(ir * 0.42f, Color(0.05f, 0.04f, 0.05f));
  c.FillCircle(ic + Vec2(ir * 0.35f, ir * 0.4f), ir * 0.22f, Color(1, 1, 1, 0.95f));
  c.FillCircle(ic - Vec2(ir * 0.3f, ir * 0.35f), ir * 0.1f, Color(1, 1, 1, 0.8f));
  // Lash line, thicker at the outer corner, and a flick.
  const Color lash(0.08f, 0.06f, 0.07f);
  for (size_t i = 0; i + 1 < upper.size(); ++i) {
    const float t = float(i) / float(upper.size() - 1);
    c.Line(upper[i], upper[i + 1], 2.0f + 2.2f * t, lash);
  }
  const Vec2 corner = upper.back();
  c.Line(corner, corner + Vec2(side * (s.longLashes ? 9.0f : 5.0f), s.longLashes ? 6.0f : 3.0f),
         2.0f, lash);
  if (s.longLashes)
    for (int k = 1; k <= 3; ++k) {
      const Vec2 p = upper[size_t(8 + k * 2)];
      c.Line(p, p + Vec2(side * 2.5f, 4.5f), 1.3f, lash);
    }
  c.Polyline(lower, 1.0f, Color(0.35f, 0.22f, 0.2f, 0.5f));
  // Lid crease.
  std::vector<Vec2> crease;
  for (int i = 2; i <= 14; ++i) crease.push_back(lid(float(i) / 16.0f, s.eyeUpper * 1.55f));
  c.Polyline(crease, 1.2f, Color(0.3f, 0.18f, 0.15f, 0.35f));
  // Brow: an arch above the eye, thick near the nose, thin at the tail.
  std::vector<Vec2> brow;
  for (int i = 0; i <= 12; ++i) {
    const float t = float(i) / 12.0f;
    const float x = cx + side * (-0.026f + 0.054f * t);
    brow.push_back(
        f(x, 0.031f + s.browArch * std::sin(kPi * std::min(t * 1.3f, 1.0f)) - 0.004f * t));
  }
  for (size_t i = 0; i + 1 < brow.size(); ++i) {
    const float t = float(i) / float(brow.size() - 1);
    c.Line(brow[i], brow[i + 1], s.browThick * f.sy * (1.0f - 0.6f * t), s.brow);
  }
  (void)seed;
}

void DrawMouth(Canvas& c, const FaceFrame& f, FaceStyle s) {
  s.lipFull *= kLipScale;
  const float y = -0.072f;
  const float w = s.mouthWidth * 1.12f;
  std::vector<Vec2> top, bottom;
  // Upper lip with a cupid's bow; lower lip a fuller curve.
  for (int i = 0; i <= 20; ++i) {
    const float t = float(i) / 20.0f, x = (t * 2.0f - 1.0f) * w;
    const float bow =
        s.lipFull * (0.85f + 0.35f * std::fabs(std::sin(kPi * 2.0f * t))) * std::sin(kPi * t);
    top.push_back(f(x, y + s.smile * (x / w) * (x / w) + bow * 0.9f));
  }
  for (int i = 20; i >= 0; --i) {
    const float t = float(i) / 20.0f, x = (t * 2.0f - 1.0f) * w;
    bottom.push_back(f(x, y + s.smile * (x / w) * (x / w) - s.lipFull * 1.2f * std::sin(kPi * t)));
  }
  std::vector<Vec2> lips = top;
  lips.insert(lips.end(), bottom.begin(), bottom.end());
  c.FillPolygon(lips, s.lips);
  // Parting line and a highlight on the lower lip.
  std::vector<Vec2> part;
  for (int i = 0; i <= 20; ++i) {
    const float t = float(i) / 20.0f, x = (t * 2.0f - 1.0f) * w;
    part.push_back(f(x, y + s.smile * (x / w) * (x / w)));
  }
  c.Polyline(part, 1.6f, Color::Lerp(s.lips, Color::black(), 0.55f));
  c.FillEllipse(f(0.002f, y - s.lipFull * 0.7f), {w * f.sx * 0.28f, s.lipFull * f.sy * 0.28f}, 0.0f,
                Color(1, 1, 1, 0.28f));
}

std::shared_ptr<engine::Texture2D> DrawFace(int headIndex) {
  const BodyProportions& b = DefaultBody();
  const FaceStyle& s = kFaces[size_t(headIndex - 1)];
  const FaceFrame f = MakeFrame(b);
  Canvas c(kFaceW, kFaceH);
  SoftSpot(c, f(0.05f, -0.038f), {0.028f * f.sx, 0.018f * f.sy}, s.blush, s.blushAmount);
  SoftSpot(c, f(-0.05f, -0.038f), {0.028f * f.sx, 0.018f * f.sy}, s.blush, s.blushAmount);
  // A hint of shadow under the nose tip and at the nostrils.
  const Color shade(0.35f, 0.2f, 0.16f, 0.3f);
  c.Curve(f(-0.008f, -0.04f), f(0.0f, -0.046f), f(0.008f, -0.04f), 1.6f, shade);
  c.FillCircle(f(-0.0065f, -0.041f), 1.6f, shade);
  c.FillCircle(f(0.0065f, -0.041f), 1.6f, shade);
  for (float side : {-1.0f, 1.0f}) DrawEye(c, f, s, side, headIndex);
  DrawMouth(c, f, s);
  if (s.freckles)
    for (int i = 0; i < 26; ++i) {
      const float side = i % 2 ? 1.0f : -1.0f;
      const float x = side * (0.025f + 0.035f * Hash01(i, 1, 7)),
                  y = -0.03f + 0.018f * Hash01(i, 2, 7);
      c.FillCircle(f(x, y), 1.0f + Hash01(i, 3, 7), Color(0.45f, 0.26f, 0.16f, 0.45f));
    }
  if (s.mole) c.FillCircle(f(0.032f, -0.062f), 1.8f, Color(0.2f, 0.12f, 0.1f, 0.85f));
  auto t = c.ToTexture(engine::TextureWrapMode::Clamp);
  t->name = "Face" + std::to_string(headIndex);
  return t;
}

}  // namespace

std::shared_ptr<engine::Mesh> HeadMesh(int headIndex) {
  static std::array<std::shared_ptr<engine::Mesh>, kHeadCount> cache;
  static std::mutex mutex;
  if (!ValidHead(headIndex)) {
    engine::Log("HeadMesh: no head " + std::to_string(headIndex) + " (1.." +
                std::to_string(kHeadCount) + ")");
    return nullptr;
  }
  std::lock_guard lock(mutex);
  auto& slot = cache[size_t(headIndex - 1)];
  if (!slot) {
    const BodyProportions& b = DefaultBody();
    const HeadShape& s = kShapes[size_t(headIndex - 1)];
    constexpr int kCols = 48, kRows = 32;
    MeshBuilder mb;
    // u from the back round (front at 0.5), v up from the bottom; poles are rings of one point.
    mb.AddGrid(kCols, kRows,
               [&](int i, int j) {
                 const float theta = 2.0f * kPi * float(i % kCols) / kCols;
                 const float phi = (float(j) / kRows - 0.5f) * kPi;
                 return HeadPoint(b, s, theta, phi);
               },
               {0, 0, 1, 1});
    slot = mb.Build("Head" + std::to_string(headIndex));
  }
  return slot;
}

std::shared_ptr<engine::Texture2D> FaceTexture(int headIndex) {
  static std::array<std::shared_ptr<engine::Texture2D>, kHeadCount> cache;
  static std::mutex mutex;
  if (!ValidHead(headIndex)) {
    engine::Log("FaceTexture: no face " + std::to_string(headIndex));
    return nullptr;
  }
  std::lock_guard lock(mutex);
  auto& slot = cache[size_t(headIndex - 1)];
  if (!slot) slot = DrawFace(headIndex);
  return slot;
}

std::shared_ptr<engine::Material> HeadMaterial(int headIndex, int skinIndex) {
  static std::array<std::shared_ptr<engine::Material>, kHeadCount * kSkinCount> cache;
  static std::mutex mutex;
  if (!ValidHead(headIndex) || skinIndex < 1 || skinIndex > kSkinCount) {
    engine::Log("HeadMaterial: no head " + std::to_string(headIndex) + " with skin " +
                std::to_string(skinIndex));
    return nullptr;
  }
  auto face = FaceTexture(headIndex);
  auto base = SkinBaseTexture(skinIndex);
  std::lock_guard lock(mutex);
  auto& slot = cache[size_t((headIndex - 1) * kSkinCount + (skinIndex - 1))];
  if (!slot) {
    slot = engine::Material::Create(engine::shaders::kSkin, "Head" + std::to_string(headIndex) +
                                                                "Skin" + std::to_string(skinIndex));
    slot->SetTexture("_texture2D", base);
    slot->SetTexture("_texture2D_1", face);
    slot->SetColor("_BaseColor", Color::white());
    slot->SetFloat("_Smoothness", 0.25f);
  }
  return slot;
}

}  // namespace content

// The body mesh: torso with neck, two legs that together make the hips, two arms ending in
// mitten hands, and two feet.

#include <cmath>

#include "content/art/body_proportions.h"
#include "content/art/character_internal.h"
#include "content/art/character_parts.h"
#include "content/art/mesh_builder.h"

namespace content {
namespace {

constexpr float kPi = engine::Mathf::PI;
constexpr int kTorsoColumns = 48;
constexpr int kLegChord = 12;
constexpr int kTorsoBodyRows = 34, kTorsoNeckRows = 6;
constexpr int kArmDomeRows = 5, kArmRows = 26, kHandRows = 14;

float Smooth(float t) {
  t = engine::Mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

// Writes the uvs of a grid (columns around, rows along) so that u runs along the part and v
// around it, inside `rect`.
void TransposeUvs(MeshBuilder& mb, std::uint32_t base, int columns, int rows, engine::Rect rect) {
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i)
      mb.uvs()[base + std::uint32_t(j * (columns + 1) + i)] = {
          rect.x + rect.width * float(j) / float(rows),
          rect.y + rect.height * float(i) / float(columns)};
}

void AddTorso(MeshBuilder& mb, const BodyProportions& b) {
  // Rows from the hip to the top of the neck; finer where the shape turns fastest.
  std::vector<float> ys;
  const float top = b.torso.back().y;
  for (int i = 0; i <= kTorsoBodyRows; ++i)
    ys.push_back(b.hipY + (top - b.hipY) * float(i) / kTorsoBodyRows);
  for (int i = 1; i <= kTorsoNeckRows; ++i)
    ys.push_back(top + (b.neckTopY - top) * float(i) / kTorsoNeckRows);
  const int rows = int(ys.size()) - 1;
  mb.AddGrid(
      kTorsoColumns, rows,
      [&](int i, int j) {
        const float y = ys[size_t(j)];
        const float a = 2.0f * kPi * float(i % kTorsoColumns) / kTorsoColumns;
        if (y <= top) return TorsoPoint(b, y, a);
        // The neck: from the last torso ring into a round neck.
        const float t = Smooth((y - top) / 0.03f);
        const Vec3 ring = TorsoPoint(b, top, a);
        const Vec3 neck = Vec3(0, y, 0) + AroundDir(a) * b.neckRadius;
        return Vec3(engine::Mathf::LerpUnclamped(ring.x, neck.x, t), y,
                    engine::Mathf::LerpUnclamped(ring.z, neck.z, t));
      },
      body_uv::kTorso);
}

void AddLeg(MeshBuilder& mb, const BodyProportions& b, Side side) {
  const std::vector<float> dirs = LegRingDirections(b, side, kTorsoColumns / 2, kLegChord);
  const int columns = int(dirs.size()) - 1;
  const float bottom = b.ankleY - 0.03f;  // hidden in the foot
  const int rows = 44;
  mb.AddGrid(
      columns, rows,
      [&](int i, int j) {
        const float y = bottom + (b.hipY - bottom) * float(j) / float(rows);
        return LegPoint(b, side, y, dirs[size_t(i)]);
      },
      side == Side::Left ? body_uv::kLegLeft : body_uv::kLegRight);
}

// Half-width and half-thickness of the hand at a fraction along it.
Vec2 HandSection(float f) {
  const float width = f < 0.35f ? engine::Mathf::Lerp(0.024f, 0.038f, Smooth(f / 0.35f))
                                : 0.038f - 0.006f * (f - 0.35f) / 0.65f;
  const float thick = f < 0.35f ? engine::Mathf::Lerp(0.024f, 0.015f, Smooth(f / 0.35f))
                                : 0.015f - 0.004f * (f - 0.35f) / 0.65f;
  // Rounded fingertips: the last fifth closes like a quarter ellipse.
  const float tip =
      f > 0.8f ? std::sqrt(std::max(0.0f, 1.0f - ((f - 0.8f) / 0.2f) * ((f - 0.8f) / 0.2f))) : 1.0f;
  return {width * tip, thick * tip};
}

void AddArm(MeshBuilder& mb, const BodyProportions& b, Side side) {
  constexpr int kColumns = 20;
  const float r0 = ArmRadius(b, 0.0f);
  const float armEnd = b.armLength();
  const float total = armEnd + b.handLength;
  // Rows: a dome inside the shoulder, the arm, then the hand.
  std::vector<float> ss;
  for (int i = 0; i <= kArmDomeRows; ++i)
    ss.push_back(-r0 * std::cos(0.5f * kPi * float(i) / kArmDomeRows));
  ss.back() = 0.0f;
  for (int i = 1; i <= kArmRows; ++i) ss.push_back(armEnd * float(i) / kArmRows);
  for (int i = 1; i <= kHandRows; ++i)
    ss.push_back(armEnd + b.handLength * float(i) / kHandRows * 0.999f);
  const int rows = int(ss.size()) - 1;
  const auto base = mb.AddGrid(
      kColumns, rows,
      [&](int i, int j) {
        return body_shape::ArmPoint(b, side, ss[size_t(j)],
                                    2.0f * kPi * float(i % kColumns) / kColumns);
      },
      side == Side::Left ? body_uv::kArmLeft : body_uv::kArmRight);
  const engine::Rect rect = side == Side::Left ? body_uv::kArmLeft : body_uv::kArmRight;
  TransposeUvs(mb, base, kColumns, rows, rect);
  const ArmFrame start = ArmAt(b, side, -r0), end = ArmAt(b, side, total);
  mb.AddFan(base, kColumns, start.center, {rect.x, rect.y + rect.height * 0.5f}, true);
  mb.AddFan(base + std::uint32_t(rows * (kColumns + 1)), kColumns, end.center,
            {rect.x + rect.width, rect.y + rect.height * 0.5f}, false);
}

constexpr int kFootColumns = 20, kFootRows = 18;

void AddFoot(MeshBuilder& mb, const BodyProportions& b, Side side) {
  const engine::Rect rect = side == Side::Left ? body_uv::kFootLeft : body_uv::kFootRight;
  const auto base = mb.AddGrid(
      kFootColumns, kFootRows,
      [&](int i, int j) {
        const float f = 0.02f + 0.96f * float(j) / float(kFootRows);
        return body_shape::FootPoint(b, side, f,
                                     2.0f * kPi * float(i % kFootColumns) / kFootColumns);
      },
      rect);
  auto centerAt = [&](float f) {
    const Vec3 top = body_shape::FootPoint(b, side, f, kPi),
               sole = body_shape::FootPoint(b, side, f, 0.0f);
    return 0.5f * (top + sole);
  };
  mb.AddFan(base, kFootColumns, centerAt(0.0f), {rect.x + rect.width * 0.5f, rect.y}, true);
  mb.AddFan(base + std::uint32_t(kFootRows * (kFootColumns + 1)), kFootColumns, centerAt(1.0f),
            {rect.x + rect.width * 0.5f, rect.y + rect.height}, false);
}

}  // namespace

namespace body_shape {

Vec3 ArmPoint(const BodyProportions& b, Side side, float s, float beta, float inflate) {
  const float r0 = ArmRadius(b, 0.0f);
  const float armEnd = b.armLength();
  const ArmFrame f = ArmAt(b, side, s);
  // Seam under the arm; columns turn to the right seen from outside.
  const Vec3 A = -f.outward;
  const Vec3 B = glm::cross(A, f.axis);
  const Vec3 e = A * std::cos(beta) + B * std::sin(beta);
  if (s < 0.0f) {  // shoulder dome
    const float r = r0 * std::sqrt(std::max(0.0f, 1.0f - (s / r0) * (s / r0)));
    return f.center + e * (r + inflate);
  }
  if (s <= armEnd) return f.center + e * (ArmRadius(b, s) + inflate);
  const Vec2 hs = HandSection((s - armEnd) / b.handLength);
  // Hands flatten with the palm towards the body, turned a little to the back so the camera
  // sees more than their edge.
  const float turn = 0.7f * engine::Mathf::Clamp01((s - armEnd) / 0.03f);
  const float zs = B.z > 0.0f ? 1.0f : -1.0f;
  const Vec3 palm = A * std::cos(turn) + B * (std::sin(turn) * zs);
  const Vec3 across = glm::cross(palm, f.axis);
  return f.center + palm * (std::cos(beta) * (hs.y + inflate)) +
         across * (std::sin(beta) * (hs.x + inflate));
}

Vec3 FootPoint(const BodyProportions& b, Side side, float f, float beta, float inflate) {
  const Vec2 c = LegCenter(b, side, b.ankleY);
  auto height = [&](float t) {  // t: 0 heel .. 1 toe
    if (t < 0.3f) return engine::Mathf::Lerp(0.055f, b.footHeight, Smooth(t / 0.3f));
    return engine::Mathf::Lerp(b.footHeight, 0.032f, Smooth((t - 0.3f) / 0.6f));
  };
  auto width = [&](float t) {
    if (t < 0.25f) return engine::Mathf::Lerp(0.028f, 0.034f, t / 0.25f);
    return engine::Mathf::Lerp(0.034f, b.footHalfWidth, Smooth((t - 0.25f) / 0.55f));
  };
  // Heel and toe close like quarter ellipses.
  auto rounding = [](float t) {
    if (t < 0.12f)
      return std::sqrt(std::max(0.0f, 1.0f - ((0.12f - t) / 0.12f) * ((0.12f - t) / 0.12f)));
    if (t > 0.86f)
      return std::sqrt(std::max(0.0f, 1.0f - ((t - 0.86f) / 0.14f) * ((t - 0.86f) / 0.14f)));
    return 1.0f;
  };
  const float z = b.footHeelZ + (b.footToeZ - b.footHeelZ) * f - inflate * (2.0f * f - 1.0f) * 1.2f;
  const float k = rounding(f);
  const float h = height(f) + 2.0f * inflate, w = width(f) * k + inflate;
  // An ellipse in x-y with a flattened sole.
  const float mid = 0.5f * h;
  float y = mid - std::cos(beta) * (mid * k + inflate);
  y = std::max(y, 0.004f * (1.0f - std::cos(beta)) * 0.5f - inflate);
  return {c.x + w * std::sin(beta), y, z};
}

Vec2 TorsoUv(const BodyProportions& b, float y, float a) {
  const float top = b.torso.back().y;
  float row;
  if (y <= top)
    row = kTorsoBodyRows * (y - b.hipY) / (top - b.hipY);
  else
    row = kTorsoBodyRows + kTorsoNeckRows * (y - top) / (b.neckTopY - top);
  const float u = a / (2.0f * kPi);
  return {
      body_uv::kTorso.x + body_uv::kTorso.width * u,
      body_uv::kTorso.y + body_uv::kTorso.height * row / float(kTorsoBodyRows + kTorsoNeckRows)};
}

Vec2 LegUv(const BodyProportions& b, Side side, float y, float u) {
  const engine::Rect r = side == Side::Left ? body_uv::kLegLeft : body_uv::kLegRight;
  const float bottom = b.ankleY - 0.03f;
  return {r.x + r.width * u, r.y + r.height * (y - bottom) / (b.hipY - bottom)};
}

Vec2 ArmUv(const BodyProportions& b, Side side, float s, float beta) {
  const engine::Rect r = side == Side::Left ? body_uv::kArmLeft : body_uv::kArmRight;
  const float r0 = ArmRadius(b, 0.0f);
  // Rows: the shoulder dome (s from -r0 to 0), the arm, the hand; u follows the row index.
  float row;
  if (s < 0.0f)
    row = kArmDomeRows * std::acos(engine::Mathf::Clamp(-s / r0, -1.0f, 1.0f)) / (0.5f * kPi);
  else if (s <= b.armLength())
    row = kArmDomeRows + kArmRows * s / b.armLength();
  else
    row = kArmDomeRows + kArmRows + kHandRows * (s - b.armLength()) / (b.handLength * 0.999f);
  return {r.x + r.width * row / float(kArmDomeRows + kArmRows + kHandRows),
          r.y + r.height * beta / (2.0f * kPi)};
}

}  // namespace body_shape

std::shared_ptr<engine::Mesh> BodyMesh() {
  static const std::shared_ptr<engine::Mesh> mesh = [] {
    const BodyProportions& b = DefaultBody();
    MeshBuilder mb;
    AddTorso(mb, b);
    for (Side s : {Side::Left, Side::Right}) {
      AddLeg(mb, b, s);
      AddArm(mb, b, s);
      AddFoot(mb, b, s);
    }
    return mb.Build("Body");
  }();
  return mesh;
}

}  // namespace content

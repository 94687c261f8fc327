/*
 * Builds belt meshes shaped around the default body and reports their colours. A mesh request
 * carries a 1-based index through a range check and a per-kind cache; on the first request a small
 * builder picks height, width, tilt and table row, and one shared routine lays band, buckle and
 * studs on the torso surface. The colour lookups read the same tables, so icons and meshes agree.
 */
#include "content/art/belts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/art/body_proportions.h"
#include "content/art/mesh_builder.h"
#include "engine/core/log.h"

namespace content {

using engine::Color;

namespace {

constexpr float kPi = engine::Mathf::PI;
constexpr engine::Rect kUv{0, 0, 1, 1};

const BeltLook kWaist[kWaistBeltCount] = {
    {Color(0.36f, 0.22f, 0.14f), Color(0.93f, 0.74f, 0.36f), false},  // brown leather, gold
    {Color(0.10f, 0.09f, 0.11f), Color(0.84f, 0.85f, 0.90f), true},   // black, studs
    {Color(0.98f, 0.55f, 0.70f), Color(0.97f, 0.94f, 0.88f), false},  // pink, pearl
    {Color(0.95f, 0.92f, 0.86f), Color(0.93f, 0.74f, 0.36f), false},  // cream, gold
};
const BeltLook kHip[kHipBeltCount] = {
    {Color(0.93f, 0.74f, 0.36f), Color(0.93f, 0.74f, 0.36f), true},   // gold chain
    {Color(0.55f, 0.36f, 0.22f), Color(0.84f, 0.85f, 0.90f), false},  // tan, silver
    {Color(0.30f, 0.45f, 0.80f), Color(0.97f, 0.94f, 0.88f), false},  // denim blue
    {Color(0.12f, 0.10f, 0.12f), Color(0.93f, 0.74f, 0.36f), true},   // black, gold studs
};

// A band of `width` round the torso at height y, `offset` outside the skin (over the garments),
// tilted `dropFront` lower at the front; then a buckle at the front and studs when asked.
std::shared_ptr<engine::Mesh> BuildBelt(const std::string& name, float y, float width, float offset, float dropFront,
                                        const BeltLook& look) {
  const BodyProportions& b = DefaultBody();
  MeshBuilder mb;
  constexpr int kSegments = 48;
  // Height of the band's middle at angle a: the cosine gives 0 at the back (a = 0) and 1 at the
  // front (a = pi), so the tilt is smooth all round.
  auto centreAt = [&](float a) {
    const float front = 0.5f * (1.0f - std::cos(a));
    return y - dropFront * front;
  };
  for (int side = 0; side < 2; ++side) {
    // Outer face and a thin top and bottom rim, so the band reads as leather, not paper.
    const float o = offset + (side ? 0.0f : 0.006f);
    mb.AddGrid(
        kSegments, 1,
        [&](int i, int r) {
          // The modulo puts the last column at exactly the angle of the first, so the ring closes
          // without a gap.
          const float a = 2.0f * kPi * float(i % kSegments) / float(kSegments);
          const float yy = centreAt(a) + (r ? 0.5f : -0.5f) * width;
          return TorsoPoint(b, yy, a, o);
        },
        kUv, side == 1, look.band);
  }
  const Vec3 front = TorsoPoint(b, centreAt(kPi), kPi, offset + 0.012f);
  mb.AddEllipsoid(front, Vec3(width * 0.75f, width * 0.62f, 0.008f), 6, 12, kUv, look.buckle);
  // Shifted towards -Z, this band-coloured oval reaches 0.022 beyond offset against the buckle's
  // 0.020, so it shows in the middle and leaves the buckle as a frame.
  mb.AddEllipsoid(front + Vec3(0, 0, -0.006f), Vec3(width * 0.42f, width * 0.32f, 0.004f), 4, 10, kUv, look.band);
  if (look.studded)
    for (int k = 1; k < 12; ++k) {
      // Studs sit 0.22 rad apart, from pi - 1.1 to pi + 1.1; k = 6 would land on the buckle.
      const float a = kPi + (float(k) - 6.0f) * 0.22f;
      if (k == 6) continue;
      mb.AddEllipsoid(TorsoPoint(b, centreAt(a), a, offset + 0.008f), Vec3(width * 0.16f), 4, 8, kUv, look.buckle);
    }
  return mb.Build(name);
}

template <size_t N>
std::shared_ptr<engine::Mesh> Cached(std::array<std::shared_ptr<engine::Mesh>, N>& cache, int index, const char* what,
                                     std::shared_ptr<engine::Mesh> (*build)(int)) {
  if (index < 1 || index > int(N)) {
    engine::Log(std::string(what) + ": no variant " + std::to_string(index));
    return nullptr;
  }
  auto& slot = cache[size_t(index - 1)];
  // Later calls share this same mesh, so changing it would affect every holder.
  if (!slot) slot = build(index);
  return slot;
}

std::shared_ptr<engine::Mesh> BuildWaist(int i) {
  const BodyProportions& b = DefaultBody();
  return BuildBelt("WaistBelt" + std::to_string(i), b.waistY, i == 2 ? 0.045f : 0.035f, 0.035f, 0.0f, kWaist[i - 1]);
}
std::shared_ptr<engine::Mesh> BuildHip(int i) {
  const BodyProportions& b = DefaultBody();
  // The centre line runs from 0.93 at the back to 0.88 at the front.
  return BuildBelt("HipBelt" + std::to_string(i), b.highHipY - 0.02f, i == 1 ? 0.02f : 0.032f, 0.04f, 0.05f,
                   kHip[i - 1]);
}

}  // namespace

std::shared_ptr<engine::Mesh> WaistBeltMesh(int index) {
  static std::array<std::shared_ptr<engine::Mesh>, kWaistBeltCount> cache;
  return Cached(cache, index, "WaistBeltMesh", BuildWaist);
}
std::shared_ptr<engine::Mesh> HipBeltMesh(int index) {
  static std::array<std::shared_ptr<engine::Mesh>, kHipBeltCount> cache;
  return Cached(cache, index, "HipBeltMesh", BuildHip);
}
// Out-of-range indices clamp here, whereas the mesh functions return null: 0 gives belt 1, 9 gives
// belt 4.
BeltLook WaistBeltLook(int index) { return kWaist[std::clamp(index, 1, kWaistBeltCount) - 1]; }
BeltLook HipBeltLook(int index) { return kHip[std::clamp(index, 1, kHipBeltCount) - 1]; }

}  // namespace content

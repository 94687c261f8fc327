/*
 * Turns named garment recipes into shared meshes and models the wire hanger and the rack that show
 * them. A name is looked up in a recipe list, the recipe builds a Shape for a body, and Assemble
 * samples that shape at rest and again in its morphed states to get the blend shapes. The states
 * are subtracted vertex by vertex, so the sampling order has to stay the same throughout. Recipe
 * meshes are built on first request and kept in a cache private to the function that serves them;
 * the hanger and rack are function statics.
 */
#include "content/art/garments.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "content/art/garment_catalogue.h"
#include "content/art/mesh_builder.h"
#include "engine/core/log.h"

namespace content {
namespace {

using garment::Morph;
using garment::Part;
using garment::Shape;

constexpr float kPi = engine::Mathf::PI;

// Smoothstep with a clamp: inputs outside 0..1 give exactly 0 or 1, and the slope is zero at both
// ends, so a mask made from it fades without a crease. For example 0.25 gives 0.0625 * 2.5 =
// 0.156.
float Smooth(float t) {
  t = engine::Mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

// Positions of every part's grid, in the order MeshBuilder::AddGrid lays them out.
std::vector<Vec3> Evaluate(const Shape& shape, const Morph& m) {
  // A part gives (columns + 1) * (rows + 1) points, with the column index running fastest. FlyAway
  // and Difference pair points by index alone, so a change to this order has to be made in AddGrid
  // too.
  std::vector<Vec3> out;
  for (const Part& p : shape.parts)
    for (int j = 0; j <= p.rows; ++j)
      for (int i = 0; i <= p.columns; ++i)
        out.push_back(p.surface(float(i) / float(p.columns), float(j) / float(p.rows), m));
  return out;
}

// The fly-away state: the chosen front panel turned about its hinge (see garment::FlySpec).
std::vector<Vec3> FlyAway(const garment::FlySpec& f, const BodyProportions& body,
                          const std::vector<Vec3>& base) {
  // The Vec2 holds (x, z), so `c.y` below is a depth, not a height. Around a leg the centre
  // depends on the height; otherwise the axis is the model's own vertical one.
  auto axisAt = [&](float y) { return f.aroundLeg ? LegCenter(body, f.leg, y) : Vec2(0.0f); };
  std::vector<float> mask(base.size(), 0.0f);
  float frontZ = 0.0f, lowest = f.hingeY;
  bool any = false;
  for (size_t i = 0; i < base.size(); ++i) {
    const Vec3& p = base[i];
    const Vec2 c = axisAt(p.y);
    // The angle is 0 at the back (+Z) and reaches plus or minus pi at the front, so a front panel
    // straddles the jump. The remainder wraps the difference: -3.1 against a centre of 3.1 is 0.08
    // apart, not 6.2.
    const float a = std::atan2(-(p.x - c.x), p.z - c.y);
    const float d = std::fabs(std::remainder(a - f.centerAngle, 2.0f * kPi));
    // Full strength holds within 55 % of the half width and fades to nothing at the panel's edge.
    // The `down` factor does the same from the hinge to `fullY`, with a floor of 0.01 that keeps
    // the divisor positive.
    const float across = Smooth((f.halfWidth - d) / (0.45f * f.halfWidth));
    const float down = Smooth((f.hingeY - p.y) / std::max(f.hingeY - f.fullY, 0.01f));
    mask[i] = across * down;
    // Near the hinge height the frontmost point of the panel, the smallest z, is kept as the depth
    // of the hinge. If no vertex lies in that band, the pivot falls back to the axis.
    if (across > 0.5f && std::fabs(p.y - f.hingeY) < 0.04f) {
      frontZ = any ? std::min(frontZ, p.z) : p.z;
      any = true;
    }
    if (mask[i] > 0.5f) lowest = std::min(lowest, p.y);
  }
  const Vec2 c = axisAt(f.hingeY);
  const Vec3 pivot(c.x, f.hingeY, any ? frontZ : c.y);
  const float length = std::max(f.hingeY - lowest, 0.05f);
  // A point at distance L from the hinge moves 2 * L * sin(angle / 2) in a straight line, solved
  // here for a movement of `reach`. A length of 0.5 and a reach of 0.15 give 2 * asin(0.15) = 0.30
  // radians. The cap at 1 keeps asin in its domain when the panel is too short for the reach.
  const float angle = 2.0f * std::asin(std::min(0.5f * f.reach / length, 1.0f));
  const float cs = std::cos(angle), sn = std::sin(angle);
  std::vector<Vec3> out = base;
  for (size_t i = 0; i < base.size(); ++i) {
    if (mask[i] <= 0.0f) continue;
    const Vec3 d = base[i] - pivot;
    // Down turns to forward (-Z) and up.
    const Vec3 turned(d.x, d.y * cs - d.z * sn, d.y * sn + d.z * cs);
    // Partly masked vertices go part of the way along the straight line to their turned position,
    // which joins the panel to the still cloth around it.
    out[i] = base[i] + (pivot + turned - base[i]) * mask[i];
  }
  return out;
}

// Expects `b` to be at least as long as `a`, with matching vertices at equal indices.
std::vector<Vec3> Difference(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  std::vector<Vec3> d(a.size());
  for (size_t i = 0; i < a.size(); ++i) d[i] = a[i] - b[i];
  return d;
}

// Builds the mesh of a shape: grids with packed uvs, smooth normals and the four blend shapes.
// `place` maps model space to the mesh's own space (identity on the body, flattened on a hanger).
std::shared_ptr<engine::Mesh> Assemble(const std::string& name, const Shape& shape,
                                       const BodyProportions& body,
                                       const std::function<Vec3(const Vec3&)>& place) {
  std::vector<Vec2> sizes;
  for (const Part& p : shape.parts) sizes.push_back(p.uvSize);
  // The rectangles come back in the order of the parts, so `k` indexes both.
  const std::vector<engine::Rect> rects = PackUvRects(sizes);

  MeshBuilder mb;
  for (size_t k = 0; k < shape.parts.size(); ++k) {
    const Part& p = shape.parts[k];
    // Rows run down from the top edge; flip the island so the top edge is at the top of it.
    const engine::Rect r = rects[k];
    // The empty Morph is the rest state. The negative height makes v fall from r.y + r.height at
    // row 0 to r.y at the last row, and the final `true` picks the winding for rows that run down.
    mb.AddGrid(
        p.columns, p.rows,
        [&](int i, int j) {
          return p.surface(float(i) / float(p.columns), float(j) / float(p.rows), {});
        },
        {r.x, r.y + r.height, r.width, -r.height}, true);
  }
  // This has to be a copy taken before `place` runs: FlyAway measures angles and heights in model
  // space, while the builder's positions are overwritten below.
  const std::vector<Vec3> base = mb.positions();
  // The order must match kGarmentShapeNames, because the index alone ties a state to its name.
  std::vector<std::vector<Vec3>> states = {
      Evaluate(shape, {1.0f, 0.0f}), Evaluate(shape, {0.0f, 1.0f}), Evaluate(shape, {0.0f, -1.0f}),
      FlyAway(shape.fly, body, base)};
  // Base and states go through the same mapping before they are subtracted, so the blend shape
  // offsets come out in the mesh's own space and scale.
  for (Vec3& p : mb.positions()) p = place(p);
  for (auto& s : states)
    for (Vec3& p : s) p = place(p);

  auto mesh = mb.Build(name);
  // Welds come from the rest positions and serve the morphed states as well, so a seam is smoothed
  // over the same vertex groups in each state.
  const WeldGroups welds = FindCoincidentVertices(mesh->vertices());
  for (size_t k = 0; k < states.size(); ++k) {
    const std::vector<Vec3> n = SmoothNormals(states[k], mesh->triangles(), welds);
    mesh->AddBlendShape(std::string(kGarmentShapeNames[k]), Difference(states[k], mesh->vertices()),
                        Difference(n, mesh->normals()));
  }
  return mesh;
}

// Arms hang lower and legs closer on a hanger than on the model.
const BodyProportions& HangerBody() {
  // Changes a copy, so the default body keeps its own pose for the meshes worn by the model.
  static const BodyProportions body = [] {
    BodyProportions b = DefaultBody();
    b.armDropDegrees = 74.0f;
    b.legSpread = 0.01f;
    return b;
  }();
  return body;
}

// The mutex guards the map. The transparent comparator lets a string_view be looked up without
// making a string first.
struct Cache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> meshes;
};

// The lock is not held while `make` runs, so a slow build does not block requests for other
// meshes. Two threads may then build the same key; emplace keeps the first result, and both
// callers get that one because the stored value is returned rather than the local `mesh`.
std::shared_ptr<engine::Mesh> Cached(Cache& cache, std::string_view key,
                                     const std::function<std::shared_ptr<engine::Mesh>()>& make) {
  {
    std::lock_guard lock(cache.mutex);
    auto it = cache.meshes.find(key);
    if (it != cache.meshes.end()) return it->second;
  }
  auto mesh = make();
  std::lock_guard lock(cache.mutex);
  auto [it, inserted] = cache.meshes.emplace(std::string(key), mesh);
  return it->second;
}

// The views borrow the characters of the recipe names, so those have to outlive the static lists
// filled from here.
std::vector<std::string_view> NamesOf(std::span<const garment::Recipe> recipes) {
  std::vector<std::string_view> out;
  for (const auto& r : recipes) out.push_back(r.name);
  return out;
}

// Linear search where the first match wins. The pointer refers into the recipe list itself and is
// null when the name is missing.
const garment::Recipe* FindIn(std::span<const garment::Recipe> recipes, std::string_view name) {
  for (const auto& r : recipes)
    if (r.name == name) return &r;
  return nullptr;
}

std::shared_ptr<engine::Mesh> BuildOnBody(const garment::Recipe& r) {
  const BodyProportions& body = DefaultBody();
  return Assemble(std::string(r.name), r.build(body), body, [](const Vec3& p) { return p; });
}

}  // namespace

std::span<const std::string_view> GarmentNames() {
  static const std::vector<std::string_view> names = NamesOf(garment::CatalogueRecipes());
  return names;
}

bool IsGarmentName(std::string_view name) {
  return FindIn(garment::CatalogueRecipes(), name) != nullptr;
}

// Returns string literals, so the view stays valid however short-lived the argument is.
std::string_view HangerParentName(std::string_view garmentName) {
  const garment::Recipe* r = FindIn(garment::CatalogueRecipes(), garmentName);
  if (!r) return {};
  switch (r->parent) {
    case garment::HangerParent::Upper:
      return "HangerUpper";
    case garment::HangerParent::Lower:
      return "HangerLower";
    case garment::HangerParent::Full:
      return "HangerFull";
  }
  return {};
}

// The prefix must stay in step with HangerGarmentMesh, which strips its seven characters again.
std::string HangerPieceName(std::string_view garmentName) {
  return "Hanger_" + std::string(garmentName);
}

// Unknown names return before the cache is touched, so they leave no entry. The cache is separate
// from the hanger version's because both use the bare garment name as key.
std::shared_ptr<engine::Mesh> GarmentMesh(std::string_view garmentName) {
  static Cache cache;
  const garment::Recipe* r = FindIn(garment::CatalogueRecipes(), garmentName);
  if (!r) {
    engine::Log("GarmentMesh: no garment named \"" + std::string(garmentName) + "\"");
    return nullptr;
  }
  return Cached(cache, garmentName, [r] { return BuildOnBody(*r); });
}

std::shared_ptr<engine::Mesh> HangerGarmentMesh(std::string_view name) {
  static Cache cache;
  std::string_view garmentName = name;
  // "Hanger_Top_Crop" becomes "Top_Crop", so both spellings share one cache entry.
  if (garmentName.starts_with("Hanger_")) garmentName.remove_prefix(7);
  const garment::Recipe* r = FindIn(garment::CatalogueRecipes(), garmentName);
  if (!r) {
    engine::Log("HangerGarmentMesh: no garment named \"" + std::string(name) + "\"");
    return nullptr;
  }
  return Cached(cache, garmentName, [r] {
    const BodyProportions& body = HangerBody();
    const Shape shape = r->build(body);
    // Hung from its highest point (a strap's is half way along it), pressed flat and shrunk.
    float top = 0.0f;
    // The rest state alone sets `top`. The blend states use the same value, so a morph moves the
    // cloth and not the point it hangs from.
    for (const Vec3& p : Evaluate(shape, {})) top = std::max(top, p.y);
    const float s = kHangerScale;
    // With `top` at 1.4, the point (0.2, 1.0, -0.1) lands at (0.07, -0.14, -0.0105).
    return Assemble(HangerPieceName(r->name), shape, body, [top, s](const Vec3& p) {
      return Vec3(p.x * s, (p.y - top) * s, p.z * s * 0.3f);
    });
  });
}

std::span<const std::string_view> ResizerPartNames() {
  static const std::vector<std::string_view> names = NamesOf(garment::ResizerRecipes());
  return names;
}

std::shared_ptr<engine::Mesh> ResizerPartMesh(std::string_view flipName) {
  static Cache cache;
  const garment::Recipe* r = FindIn(garment::ResizerRecipes(), flipName);
  if (!r) {
    engine::Log("ResizerPartMesh: no resizer part named \"" + std::string(flipName) + "\"");
    return nullptr;
  }
  return Cached(cache, flipName, [r] { return BuildOnBody(*r); });
}

// Unlike the lookups above, a missing name gives null without a log line.
std::shared_ptr<engine::Mesh> garment::OutfitMesh(std::string_view name) {
  static Cache cache;
  const garment::Recipe* r = FindIn(garment::OutfitRecipes(), name);
  if (!r) return nullptr;
  return Cached(cache, name, [r] { return BuildOnBody(*r); });
}

// Names other than "HangerLower" get the neck position, unknown ones included. The positive z puts
// bottoms behind the bar, as the hanger faces -Z.
engine::Vec3 HangerAnchor(std::string_view hangerParentName) {
  if (hangerParentName == "HangerLower") return {0.0f, kHangerBarY - 0.002f, 0.008f};
  return {0.0f, -0.003f, 0.0f};
}

std::shared_ptr<engine::Mesh> HangerMesh() {
  static const std::shared_ptr<engine::Mesh> mesh = [] {
    MeshBuilder mb;
    const Color wire = Color(0.78f, 0.79f, 0.82f);
    constexpr float r = 0.0028f;
    std::vector<Vec3> path;
    // The hook: a three-quarter loop over the rail, then down to the neck.
    const Vec3 hookCenter(0.0f, kHangerHookTop - 0.016f, 0.0f);
    for (int i = 0; i <= 14; ++i) {
      // Sweeps 261 degrees, from -45 to 216. At 90 degrees the loop's centre line reaches
      // kHangerHookTop.
      const float a = -0.25f * kPi + 1.45f * kPi * float(i) / 14.0f;
      path.push_back(hookCenter + Vec3(-0.016f * std::cos(a), 0.016f * std::sin(a), 0.0f));
    }
    path.push_back({0.0f, 0.014f, 0.0f});
    path.push_back({0.0f, 0.0f, 0.0f});
    std::vector<float> radii(path.size(), r);
    mb.AddTube(path, radii, 8, false, true, {0, 0, 1, 0.3f}, wire);
    // Shoulders and the bar as one closed triangle of wire.
    std::vector<Vec3> frame;
    // Leaves out the end point `b`, since the next side starts there. The closed tube joins the
    // last point to the first by itself, so a repeated corner would add a ring of zero length.
    auto along = [&](Vec3 a, Vec3 b, int n) {
      for (int i = 0; i < n; ++i) frame.push_back(a + (b - a) * (float(i) / float(n)));
    };
    const Vec3 neck(0.0f, 0.0f, 0.0f), left(kHangerHalfWidth, kHangerBarY, 0.0f),
        right(-kHangerHalfWidth, kHangerBarY, 0.0f);
    along(neck, left, 10);
    along(left, right, 12);
    along(right, neck, 10);
    std::vector<float> fr(frame.size(), r);
    mb.AddTube(frame, fr, 8, true, false, {0, 0.3f, 1, 0.7f}, wire);
    return mb.Build("Hanger");
  }();
  return mesh;
}

std::shared_ptr<engine::Mesh> RackMesh() {
  static const std::shared_ptr<engine::Mesh> mesh = [] {
    MeshBuilder mb;
    const Color chrome(0.82f, 0.83f, 0.86f), base(0.28f, 0.22f, 0.2f);
    // Weighted round base.
    {
      std::vector<Vec3> rim;
      std::vector<float> rr;
      for (int i = 0; i < 40; ++i) {
        const float a = 2.0f * kPi * float(i) / 40.0f;
        // The rim's centre line lies one tube radius above the floor, so the base rests on y = 0.
        rim.push_back(Vec3(0.0f, 0.014f, 0.0f) + AroundDir(a) * 0.2f);
        rr.push_back(0.014f);
      }
      mb.AddTube(rim, rr, 10, true, false, {0, 0, 1, 0.1f}, base);
      mb.AddEllipsoid({0.0f, 0.018f, 0.0f}, {0.2f, 0.014f, 0.2f}, 6, 40, {0, 0.1f, 1, 0.1f}, base);
    }
    // The pole.
    {
      std::vector<Vec3> pole;
      std::vector<float> pr;
      for (int i = 0; i <= 12; ++i) {
        // The pole ends at kRackRingHeight + 0.06, inside the ball centred 0.005 above it, which
        // hides the cap.
        pole.push_back({0.0f, 0.02f + (kRackRingHeight + 0.04f) * float(i) / 12.0f, 0.0f});
        pr.push_back(0.011f);
      }
      mb.AddTube(pole, pr, 12, false, true, {0, 0.2f, 1, 0.1f}, chrome);
      mb.AddEllipsoid({0.0f, kRackRingHeight + 0.065f, 0.0f}, Vec3(0.02f), 8, 12,
                      {0, 0.3f, 1, 0.1f}, chrome);
    }
    // The ring and its four spokes.
    {
      std::vector<Vec3> ring;
      std::vector<float> rr;
      for (int i = 0; i < 96; ++i) {
        const float a = 2.0f * kPi * float(i) / 96.0f;
        ring.push_back(Vec3(0.0f, kRackRingHeight, 0.0f) + AroundDir(a) * kRackRingRadius);
        rr.push_back(kRackTubeRadius);
      }
      mb.AddTube(ring, rr, 10, true, false, {0, 0.4f, 1, 0.2f}, chrome);
      for (int k = 0; k < 4; ++k) {
        const Vec3 d = AroundDir(0.25f * kPi + 0.5f * kPi * float(k));
        std::vector<Vec3> spoke;
        std::vector<float> sr;
        for (int i = 0; i <= 6; ++i) {
          const float t = float(i) / 6.0f;
          // Spokes start on the pole's axis 0.035 above the ring and drop to its centre line. Both
          // ends lie inside thicker tubes, so they need no caps.
          spoke.push_back(Vec3(0.0f, kRackRingHeight + 0.035f * (1.0f - t), 0.0f) +
                          d * (kRackRingRadius * t));
          sr.push_back(0.0055f);
        }
        mb.AddTube(spoke, sr, 8, false, false, {0, 0.6f + 0.1f * float(k), 1, 0.1f}, chrome);
      }
    }
    return mb.Build("Rack");
  }();
  return mesh;
}

}  // namespace content

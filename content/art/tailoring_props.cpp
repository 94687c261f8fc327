#include "content/art/tailoring_props.h"

#include <vector>

#include "content/art/mesh_builder.h"

namespace content {

using namespace engine;

std::shared_ptr<Mesh> ScissorBladeMesh(bool upper) {
  static std::shared_ptr<Mesh> meshes[2];
  std::shared_ptr<Mesh>& mesh = meshes[upper ? 1 : 0];
  if (mesh) return mesh;
  MeshBuilder mb;
  const Color steel(0.80f, 0.82f, 0.86f), grip = upper ? Color(0.95f, 0.38f, 0.58f) : Color(0.58f, 0.45f, 0.90f);
  const float side = upper ? 1.0f : -1.0f;
  // The blade: a flat, tapering ellipsoid from the pivot to the tip.
  mb.AddEllipsoid({0.055f, side * 0.004f, 0.0f}, {0.06f, 0.009f, 0.003f}, 6, 16, {0, 0, 1, 0.5f}, steel);
  // The handle arm and the finger ring behind the pivot.
  mb.AddEllipsoid({-0.02f, side * 0.008f, 0.0f}, {0.022f, 0.005f, 0.004f}, 6, 12, {0, 0.5f, 1, 0.2f}, grip);
  std::vector<Vec3> ring;
  std::vector<float> radii;
  for (int i = 0; i < 20; ++i) {
    const float a = 2.0f * Mathf::PI * float(i) / 20.0f;
    ring.push_back({-0.055f + 0.016f * std::cos(a), side * (0.018f + 0.012f * std::sin(a)), 0.0f});
    radii.push_back(0.004f);
  }
  mb.AddTube(ring, radii, 8, true, false, {0, 0.7f, 1, 0.3f}, grip);
  mesh = mb.Build(upper ? "ScissorBladeUpper" : "ScissorBladeLower");
  return mesh;
}

std::shared_ptr<Mesh> TutorialHandMesh() {
  static std::shared_ptr<Mesh> mesh = [] {
    MeshBuilder mb;
    const Color skin(1.0f, 0.86f, 0.76f), cuff(0.98f, 0.49f, 0.66f);
    // The pointing finger rises from the palm to the tip at the origin.
    mb.AddEllipsoid({0.0f, -0.035f, 0.0f}, {0.009f, 0.035f, 0.009f}, 8, 12, {0, 0, 1, 0.2f}, skin);
    mb.AddEllipsoid({0.006f, -0.095f, 0.0f}, {0.032f, 0.038f, 0.014f}, 8, 16, {0, 0.2f, 1, 0.3f}, skin);
    // Curled fingers and the thumb.
    for (int i = 0; i < 3; ++i)
      mb.AddEllipsoid({0.012f + 0.012f * float(i), -0.07f, -0.012f}, {0.008f, 0.012f, 0.008f}, 6, 10,
                      {0, 0.5f, 1, 0.1f}, skin);
    mb.AddEllipsoid({-0.03f, -0.09f, -0.004f}, {0.008f, 0.022f, 0.008f}, 6, 10, {0, 0.6f, 1, 0.1f}, skin,
                    QuatAngleAxis(-35.0f, {0, 0, 1}));
    mb.AddEllipsoid({0.006f, -0.14f, 0.0f}, {0.03f, 0.014f, 0.016f}, 6, 14, {0, 0.7f, 1, 0.3f}, cuff);
    return mb.Build("TutorialHand");
  }();
  return mesh;
}

}  // namespace content

#pragma once

// Checks shared by the art tests: a mesh is well formed, its faces look away from the body,
// and nothing of it sinks into the skin.

#include <string>

#include "content/art/body_proportions.h"
#include "engine/render/mesh.h"

namespace content::test {

// Empty when the mesh is well formed: arrays of matching length, finite numbers, unit normals,
// indices in range, uvs in the unit square, blend shape arrays as long as the vertices.
std::string MeshProblems(const engine::Mesh& mesh);

// Share of the triangle area whose front faces away from the body's bones (the centre line of
// the torso and neck, the legs and the arms); positions may be a morphed copy.
float OutwardShare(const engine::Mesh& mesh, const std::vector<engine::Vec3>& positions);

// How many of the positions (the mesh's, or a morph of them) lie more than `tolerance` inside
// the skin. A piece of the mesh that wraps one leg is held against that leg only: where two
// wide trouser legs overlap at the crotch, each one's inner wall runs inside the other leg of
// cloth, hidden. Points hugging an arm (sleeves start with a dome inside the shoulder) and the
// walls where two trouser legs meet on the centre plane are skipped as hidden by construction.
// Points at or below `aboveY` are not judged.
int PointsInsideSkin(const engine::Mesh& mesh, const std::vector<engine::Vec3>& positions,
                     float tolerance = 0.001f, float aboveY = -1.0f);

// True for points within `margin` of an arm's skin (sleeves, and the shoulder domes that start
// them inside the torso).
bool HugsAnArm(const engine::Vec3& p, float margin);

// The uv layout of a mesh's pieces (connected parts): how much their uv boxes overlap (as a
// share of the smaller box, worst pair) and how far their texel densities spread (largest over
// smallest uv area per world area, ignoring slivers).
struct UvLayout {
  float worstOverlap = 0.0f;
  float densitySpread = 1.0f;
  int pieces = 0;
};
UvLayout MeasureUvLayout(const engine::Mesh& mesh);

// Base positions plus full weight of one blend shape.
std::vector<engine::Vec3> Morphed(const engine::Mesh& mesh, int shape);

}  // namespace content::test

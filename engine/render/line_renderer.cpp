/*
 * Turns a list of points into a flat ribbon that faces the camera, and answers questions about the
 * line such as its length or the point at a given fraction. Drawing starts in CollectDrawItems,
 * which has BuildStrip rebuild strip_ for the given camera and passes it on with the first
 * material. Length, PointAt and BuildStrip go through PathOf, so they agree on how a closed line
 * ends. Distances and bounds are measured in the space of the points, which useWorldSpace decides.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_item.h"

namespace engine {

LineRenderer::LineRenderer() : strip_("Line strip") {}

void LineRenderer::SetPositions(std::vector<Vec3> points) { points_ = std::move(points); }

// An index out of range is ignored and does not grow the line; SetPositionCount has to make room
// first.
void LineRenderer::SetPosition(int index, const Vec3& point) {
  if (index < 0 || index >= positionCount()) return;
  points_[size_t(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0.0f);
  return points_[size_t(index)];
}

void LineRenderer::SetPositionCount(int count) {
  count = std::max(count, 0);
  const Vec3 fill = points_.empty() ? Vec3(0.0f) : points_.back();
  points_.resize(size_t(count), fill);
}

namespace {
// The polyline as drawn: closed lines repeat the first point at the end.
std::vector<Vec3> PathOf(const std::vector<Vec3>& pts, bool loop) {
  std::vector<Vec3> path = pts;
  // Two points are not closed, since the extra segment would only run back over the first one.
  if (loop && pts.size() > 2) path.push_back(pts.front());
  return path;
}
}  // namespace

float LineRenderer::length() const {
  const std::vector<Vec3> path = PathOf(points_, loop);
  float len = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) len += glm::length(path[i] - path[i - 1]);
  return len;
}

Vec3 LineRenderer::PointAt(float t) const {
  const std::vector<Vec3> path = PathOf(points_, loop);
  if (path.empty()) return Vec3(0.0f);
  const float total = length();
  if (total <= 0.0f) return path.front();
  // Walks the segments, using up the wanted distance. For points (0,0,0), (1,0,0), (1,3,0) and t =
  // 0.5 the total is 4 and 2 is wanted; the first segment takes 1, and the remaining 1 of 3 gives
  // (1,1,0).
  float want = Mathf::Clamp01(t) * total;
  for (size_t i = 1; i < path.size(); ++i) {
    const float seg = glm::length(path[i] - path[i - 1]);
    // The last segment accepts whatever is left, so rounding in the subtractions cannot run past
    // the end, and min() holds the result at its end point. A zero-length segment returns its
    // point instead of dividing by zero.
    if (want <= seg || i + 1 == path.size())
      return seg > 0.0f ? glm::mix(path[i - 1], path[i], std::min(want / seg, 1.0f)) : path[i];
    want -= seg;
  }
  return path.back();
}

void LineRenderer::BuildStrip(const Vec3& cameraPosition, Mesh& out) const {
  const std::vector<Vec3> path = PathOf(points_, loop);
  if (path.size() < 2) {
    out.Clear();
    return;
  }
  // Camera position in the space of the points.
  const Vec3 eye = useWorldSpace ? cameraPosition : transform().InverseTransformPoint(cameraPosition);
  std::vector<float> along(path.size(), 0.0f);
  for (size_t i = 1; i < path.size(); ++i) along[i] = along[i - 1] + glm::length(path[i] - path[i - 1]);
  // The floor avoids a division by zero when the points all coincide; t is then 0 throughout.
  const float total = std::max(along.back(), 1e-6f);

  const size_t n = path.size();
  std::vector<Vec3> verts;
  std::vector<Vec2> uvs;
  std::vector<Color> cols;
  std::vector<Vec3> norms;
  verts.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    // Tangent from the neighbours (mitre-free: the average direction).
    Vec3 dir = (i + 1 < n ? path[i + 1] : path[i]) - (i > 0 ? path[i - 1] : path[i]);
    // The first and last path points of a closed line are the same place, so both take the
    // direction from the last distinct point to the second one. Their edges then line up and the
    // seam does not show a gap.
    if (loop && (i == 0 || i + 1 == n) && n > 2) dir = path[1] - path[n - 2];
    if (glm::dot(dir, dir) < 1e-12f) dir = Vec3(1, 0, 0);
    dir = glm::normalize(dir);
    Vec3 toEye = eye - path[i];
    if (glm::dot(toEye, toEye) < 1e-12f) toEye = Vec3(0, 0, -1);
    Vec3 side = glm::cross(dir, glm::normalize(toEye));
    // The cross product vanishes when the line runs straight towards or away from the eye. World
    // or local up is tried next, then the x axis for a line that is vertical as well, so normalize
    // never gets a zero vector.
    if (glm::dot(side, side) < 1e-12f) side = glm::cross(dir, Vec3(0, 1, 0));
    if (glm::dot(side, side) < 1e-12f) side = Vec3(1, 0, 0);
    side = glm::normalize(side);
    const float t = along[i] / total;
    const float half = 0.5f * widthMultiplier * Mathf::LerpUnclamped(startWidth, endWidth, t);
    verts.push_back(path[i] - side * half);
    verts.push_back(path[i] + side * half);
    uvs.push_back({t, 0.0f});
    uvs.push_back({t, 1.0f});
    const Color c = Color::Lerp(startColor, endColor, t);
    cols.push_back(c);
    cols.push_back(c);
    const Vec3 nrm = glm::normalize(toEye);
    norms.push_back(nrm);
    norms.push_back(nrm);
  }
  std::vector<std::uint32_t> idx;
  idx.reserve((n - 1) * 6);
  for (std::uint32_t i = 0; i + 1 < std::uint32_t(n); ++i) {
    const std::uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
    // Point i owns vertices 2i and 2i + 1, one on each side. Three points give 6 vertices and 4
    // triangles, and the last segment uses vertices 2 to 5.
    idx.insert(idx.end(), {a, b, d, a, d, c});
  }
  // Must be worked out before SetVertices replaces the old vertices and the local arrays are moved
  // from. Positions and normals follow the camera and are set each time; uvs and colours are
  // replaced if they differ, indices if the counts do.
  const bool sameLayout = out.vertexCount() == int(verts.size()) && out.triangleCount() == int(idx.size() / 3);
  out.SetVertices(std::move(verts));
  out.SetNormals(std::move(norms));
  if (!sameLayout || out.uv() != uvs) out.SetUVs(std::move(uvs));
  if (!sameLayout || out.colors() != cols) out.SetColors(std::move(cols));
  if (!sameLayout) out.SetTriangles(std::move(idx));
}

Bounds LineRenderer::localBounds() const {
  if (points_.empty()) return Bounds();
  Vec3 lo = points_[0], hi = points_[0];
  for (const Vec3& p : points_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The ribbon can turn to any side, so the box grows by half the larger width in all directions.
  // Points from x = 0 to 2 with width 0.2 give a size of 2.2 in x.
  const float w = widthMultiplier * std::max(startWidth, endWidth) * 0.5f;
  return Bounds((lo + hi) * 0.5f, hi - lo + Vec3(2.0f * w));
}

Bounds LineRenderer::bounds() const {
  if (useWorldSpace) return localBounds();
  return Renderer::bounds();
}

void LineRenderer::CollectDrawItems(const Camera& camera, RenderItemSink& sink) {
  const auto& mats = sharedMaterials();
  if (mats.empty() || !mats[0] || points_.size() < 2) return;
  BuildStrip(camera.transform().position(), strip_);
  if (strip_.triangleCount() == 0) return;
  // World-space points need no model matrix; applying the object's transform would move them
  // twice.
  const Mat4 model = useWorldSpace ? Mat4(1.0f) : transform().localToWorldMatrix();
  sink.Add(strip_, 0, *mats[0], model);
}

std::unique_ptr<Component> LineRenderer::Clone() const {
  // strip_ is not copied; the clone builds its own when it is first collected for drawing.
  auto c = std::make_unique<LineRenderer>();
  c->CopyRendererSettings(*this);
  c->points_ = points_;
  c->loop = loop;
  c->useWorldSpace = useWorldSpace;
  c->widthMultiplier = widthMultiplier;
  c->startWidth = startWidth;
  c->endWidth = endWidth;
  c->startColor = startColor;
  c->endColor = endColor;
  return c;
}

}  // namespace engine

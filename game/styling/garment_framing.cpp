#include "game/styling/garment_framing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/virtual_camera.h"

namespace game {

using namespace engine;

namespace {

constexpr float kFarthest = 40.0f;

// The heights the camera may stand at, `distance` behind `centre`, for every point to show
// between the band's bottom and top; empty (lo > hi) when none does, or when the points do not
// fit across.
struct Heights {
  float lo = 0.0f, hi = 0.0f;
  bool fits() const { return lo <= hi; }
};

Heights HeightsAt(const std::vector<Vec3>& points, Vec3 centre, Vec3 forward, Vec3 across, float distance,
                  float tanHalf, float aspect, const FramingBand& band) {
  Heights h{-1e9f, 1e9f};
  for (const Vec3& p : points) {
    const float depth = glm::dot(p - centre, forward) + distance;
    if (depth <= 0.0f) return {1.0f, 0.0f};
    const float halfView = depth * tanHalf;  // half the view's height at that depth
    if (std::abs(glm::dot(p - centre, across)) > (0.5f - band.side) * 2.0f * halfView * aspect) return {1.0f, 0.0f};
    // Viewport height of the point: 0.5 + (p.y - camera) / (2 halfView).
    h.lo = std::max(h.lo, p.y - (band.top - 0.5f) * 2.0f * halfView);
    h.hi = std::min(h.hi, p.y - (band.bottom - 0.5f) * 2.0f * halfView);
  }
  return h;
}

}  // namespace

CameraPose FramePoints(const std::vector<Vec3>& points, Vec3 forward, float fovDegrees, float aspect,
                       const FramingBand& band, float nearest) {
  forward.y = 0.0f;
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vec3(0, 0, 1);
  const Vec3 across = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
  Bounds box(points.empty() ? Vec3(0.0f) : points[0], Vec3(0.0f));
  for (const Vec3& p : points) box.Encapsulate(p);
  const Vec3 centre = box.center;
  const float tanHalf = std::tan(Mathf::Clamp(fovDegrees, 1.0f, 170.0f) * Mathf::Deg2Rad * 0.5f);

  float front = 0.0f;  // how far the closest point stands out towards the camera
  for (const Vec3& p : points) front = std::max(front, -glm::dot(p - centre, forward));
  float near = nearest + front, far = std::max(near, kFarthest);
  if (!HeightsAt(points, centre, forward, across, far, tanHalf, aspect, band).fits()) {
    near = far;
  } else if (!HeightsAt(points, centre, forward, across, near, tanHalf, aspect, band).fits()) {
    // Fitting only gets easier further back: halve the gap to the nearest distance that fits.
    for (int i = 0; i < 40; ++i) {
      const float mid = 0.5f * (near + far);
      (HeightsAt(points, centre, forward, across, mid, tanHalf, aspect, band).fits() ? far : near) = mid;
    }
    near = far;
  }
  Heights h = HeightsAt(points, centre, forward, across, near, tanHalf, aspect, band);
  const float height = h.fits() ? 0.5f * (h.lo + h.hi) : centre.y;
  CameraPose pose;
  pose.position = Vec3(centre.x, height, centre.z) - forward * near;
  // Level, looking along `forward`: the rotation that takes +z there.
  pose.rotation = QuatLookRotation(forward, Vec3(0, 1, 0));
  return pose;
}

std::vector<Vec3> GarmentCorners(Transform& garment, Transform* model, const Quat& front) {
  Mat4 frontOfModel(1.0f);
  if (model) {
    Transform* parent = model->parent();
    Mat4 turned = glm::translate(Mat4(1.0f), model->localPosition) * glm::mat4_cast(front);
    turned = glm::scale(turned, model->localScale);
    frontOfModel = (parent ? parent->localToWorldMatrix() : Mat4(1.0f)) * turned * model->worldToLocalMatrix();
  }
  std::vector<Vec3> corners;
  auto add = [&](const Renderer& r) {
    if (!r.isVisible()) return;
    const Bounds b = r.localBounds();
    if (b.extents == Vec3(0.0f)) return;
    const Mat4 toWorld = frontOfModel * r.transform().localToWorldMatrix();
    for (int i = 0; i < 8; ++i) {
      const Vec3 local = b.center + b.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      corners.push_back(Vec3(toWorld * Vec4(local, 1.0f)));
    }
  };
  for (auto* r : garment.gameObject().GetComponentsInChildren<SkinnedMeshRenderer>()) add(*r);
  for (auto* r : garment.gameObject().GetComponentsInChildren<MeshRenderer>()) add(*r);
  return corners;
}

void FrameGarment(VirtualCamera& camera, Transform& garment, Transform* model, const Quat& front,
                  const FramingBand& band) {
  const std::vector<Vec3> corners = GarmentCorners(garment, model, front);
  if (corners.empty()) return;
  const float aspect = Screen::height > 0 ? float(Screen::width) / float(Screen::height) : 1.0f;
  Transform& t = camera.transform();
  const Vec3 forward = t.rotation() * Vec3(0, 0, 1);
  const CameraPose pose = FramePoints(corners, forward, camera.fieldOfView, aspect, band);
  t.SetPosition(pose.position);
  t.SetRotation(pose.rotation);
}

}  // namespace game

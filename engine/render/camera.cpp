/*
 * Keeps a list of the live cameras, picks the main one, and converts points between world,
 * viewport and screen space. Screen conversions go through viewport space, using the camera's rect
 * and target size; the step between viewport and world uses the object's pose and the projection
 * settings. Nothing is cached, so a change to a public field or to the transform shows in the next
 * call.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace engine {
namespace {
// Holds plain pointers without owning them: the constructor adds each camera and the destructor
// removes it. Being a function-local static, the list exists by the time the first camera
// registers.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> all;
  return all;
}
std::uint64_t NextOrder() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

Camera::Camera() : order_(NextOrder()) { Registry().push_back(this); }

Camera::~Camera() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Registry())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // Equal depths fall back to the creation number, so the draw order doesn't change from call to
  // call.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->order_ < b->order_;
  });
  return out;
}

// The list is already sorted, so the lowest depth wins among several tagged cameras. A tagged
// camera is returned even if it draws into a texture; only the fallback skips those.
Camera* Camera::main() {
  std::vector<Camera*> cams = allCameras();
  for (Camera* c : cams)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  for (Camera* c : cams)
    if (!c->targetTexture) return c;
  return nullptr;
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width; }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height; }
int Camera::pixelWidth() const {
  // At least one pixel, so that aspect() and ScreenToViewportPoint never divide by zero, even for
  // an empty rect. Halves round up: 0.5 of a 1281 pixel target gives 641.
  return std::max(1, int(std::lround(rect.width * float(targetWidth()))));
}
int Camera::pixelHeight() const {
  return std::max(1, int(std::lround(rect.height * float(targetHeight()))));
}
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

namespace {
// Camera to world without scale: the view never inherits a squash from its parents.
Mat4 CameraToWorld(const Transform& t) {
  return glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}
}  // namespace

Mat4 Camera::worldToCameraMatrix() const { return glm::inverse(CameraToWorld(transform())); }

Mat4 Camera::projectionMatrix() const {
  // A perspective matrix breaks down with a near plane at 0 or with both planes equal, so near is
  // kept positive and far is pushed beyond it: near 0.3 with far 0.1 uses a far of 0.301.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  const float fov = Mathf::Clamp(fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad;
  return glm::perspectiveLH_NO(fov, aspect(), n, f);
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& p) const {
  const float x0 = rect.x * float(targetWidth()), y0 = rect.y * float(targetHeight());
  return {(p.x - x0) / float(pixelWidth()), (p.y - y0) / float(pixelHeight()), p.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
  const float x0 = rect.x * float(targetWidth()), y0 = rect.y * float(targetHeight());
  return {x0 + v.x * float(pixelWidth()), y0 + v.y * float(pixelHeight()), v.z};
}

// Unprojects the same viewport position on the near plane (clip z -1) and the far plane (clip z
// 1), then aims from one to the other. This works for both projections; orthographic rays come out
// parallel.
Ray Camera::ViewportPointToRay(const Vec3& v) const {
  const Mat4 inv = glm::inverse(viewProjectionMatrix());
  const Vec2 ndc(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f);
  Vec4 a = inv * Vec4(ndc, -1.0f, 1.0f);
  Vec4 b = inv * Vec4(ndc, 1.0f, 1.0f);
  // The inverse of a perspective matrix leaves w different from 1, so each point must be divided
  // by its own w.
  const Vec3 nearP = Vec3(a) / a.w, farP = Vec3(b) / b.w;
  Ray r;
  r.origin = nearP;
  const Vec3 d = farP - nearP;
  const float len = glm::length(d);
  r.direction = len > 0.0f ? d / len : transform().forward();
  return r;
}

Ray Camera::ScreenPointToRay(const Vec3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

Vec3 Camera::WorldToViewportPoint(const Vec3& w) const {
  const Vec4 viewP = worldToCameraMatrix() * Vec4(w, 1.0f);
  const Vec4 clip = projectionMatrix() * viewP;
  // In perspective, clip.w is the distance along forward, so it is 0 for a point level with the
  // camera; such a point lands at the viewport centre instead of at infinity. Behind the camera w
  // is negative and x and y come out mirrored, so check the sign of z before using them.
  const float invW = std::fabs(clip.w) > 1e-12f ? 1.0f / clip.w : 0.0f;
  return {clip.x * invW * 0.5f + 0.5f, clip.y * invW * 0.5f + 0.5f, viewP.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
  const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
  Vec3 viewP;
  if (orthographic) {
    viewP = {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
  } else {
    // Half the view height at distance z is z * tan(fov / 2). With a 90 degree field of view and z
    // = 10 that is 10, so viewport y 0.75 (ny = 0.5) lies 5 units up. The clamp must match
    // projectionMatrix, or points would not survive a round trip.
    const float t = std::tan(Mathf::Clamp(fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    viewP = {nx * v.z * t * aspect(), ny * v.z * t, v.z};
  }
  return Vec3(CameraToWorld(transform()) * Vec4(viewP, 1.0f));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

void Camera::Render() {
  if (RenderSystem* rs = RenderSystem::Current()) rs->RenderCamera(*this);
}

std::unique_ptr<Component> Camera::Clone() const {
  // The constructor registers the copy and gives it its own creation number, so order_ isn't
  // copied. The target texture is shared, not duplicated. A new setting must be added here too, or
  // clones will have its default.
  auto c = std::make_unique<Camera>();
  c->fieldOfView = fieldOfView;
  c->nearClipPlane = nearClipPlane;
  c->farClipPlane = farClipPlane;
  c->orthographic = orthographic;
  c->orthographicSize = orthographicSize;
  c->clearFlags = clearFlags;
  c->backgroundColor = backgroundColor;
  c->targetTexture = targetTexture;
  c->depth = depth;
  c->cullingMask = cullingMask;
  c->rect = rect;
  c->renderOverOverlay = renderOverOverlay;
  return c;
}

}  // namespace engine

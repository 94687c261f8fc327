/*
 * Draws a frame in a fixed order: cameras with a target texture, screen cameras, the overlay
 * passes, then cameras that go over the overlay. For each camera it binds and clears the target,
 * sets the view and lights, then culls the renderers, picks levels of detail, sorts the items and
 * draws them. Passes sit in lists held by shared pointers, and the subscription returned for a
 * pass removes it by id. Without a device, overlay passes still run and clear colours are still
 * recorded, while texture read-backs come out blank.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

RenderSystem::RenderSystem(GlDevice* device)
    : device_(device),
      deviceAlive_(device ? device->lifetime() : std::weak_ptr<const void>()),
      passes_(std::make_shared<std::vector<Pass>>()),
      cameraPasses_(std::make_shared<std::vector<CameraPass>>()) {}

RenderSystem::~RenderSystem() = default;

std::shared_ptr<RenderSystem> RenderSystem::Install(Engine& engine, GlDevice* device) {
  auto rs = std::make_shared<RenderSystem>(device);
  RenderSystem* raw = rs.get();
  // The callbacks hold a plain pointer: a shared one would keep the system alive through
  // subscriptions it owns itself.
  rs->hook_ = engine.AddFrameHook(FrameStage::Render, [raw] { raw->RenderFrame(); });
  rs->sceneUnloading_ = engine.sceneUnloading.Subscribe([raw](int) {
    raw->ReleaseIdleTextures();
    raw->ReleaseIdleMeshes();
  });
  engine.SetService<RenderSystem>(rs);
  return rs;
}

RenderSystem* RenderSystem::Current() {
  Engine* e = Engine::Current();
  return e ? e->GetService<RenderSystem>() : nullptr;
}

int RenderSystem::ReleaseIdleTextures() {
  GlDevice* const gpu = device();
  if (!gpu) return 0;
  return gpu->ReleaseTexturesNotDrawnSinceLastCall();
}

int RenderSystem::ReleaseIdleMeshes() {
  GlDevice* const gpu = device();
  if (!gpu) return 0;
  return gpu->ReleaseMeshesNotDrawnSinceLastCall();
}

Subscription RenderSystem::AddOverlayPass(int order, std::function<void(Batch2D&)> draw) {
  const std::uint64_t id = nextPassId_++;
  passes_->push_back({order, id, std::move(draw)});
  // Stable, so passes of equal order run in the order they were added.
  std::stable_sort(passes_->begin(), passes_->end(),
                   [](const Pass& a, const Pass& b) { return a.order < b.order; });
  // A subscription may outlive the render system; lock() then fails and there is nothing to
  // remove.
  std::weak_ptr<std::vector<Pass>> weak = passes_;
  return Subscription([weak, id] {
    if (auto p = weak.lock()) std::erase_if(*p, [id](const Pass& x) { return x.id == id; });
  });
}

Subscription RenderSystem::AddCameraPass(std::function<void(const Camera&, Batch2D&)> draw) {
  const std::uint64_t id = nextPassId_++;
  // Camera passes have no order value and run in the order they were added.
  cameraPasses_->push_back({id, std::move(draw)});
  std::weak_ptr<std::vector<CameraPass>> weak = cameraPasses_;
  return Subscription([weak, id] {
    if (auto p = weak.lock()) std::erase_if(*p, [id](const CameraPass& x) { return x.id == id; });
  });
}

// ---------------------------------------------------------------------------------------------
// Visibility

namespace {

// The points where dot(n, p) + d is zero; in the planes built below, positive values lie on the
// inner side.
struct Plane {
  Vec3 n;
  float d;
};

// The six planes of a view-projection matrix (clip z in -w..w), normals pointing inwards.
std::array<Plane, 6> FrustumPlanes(const Mat4& m) {
  // Glm stores matrices by column, so after transposing, t[i] is row i.
  const Mat4 t = glm::transpose(m);
  const Vec4 rows[4] = {t[0], t[1], t[2], t[3]};
  // A point is inside when -w <= x <= w. So w + x >= 0 gives row 3 plus row 0, and w - x >= 0
  // gives row 3 minus row 0; y and z work alike.
  const Vec4 raw[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                       rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  std::array<Plane, 6> out;
  for (int i = 0; i < 6; ++i) {
    const Vec3 n(raw[i]);
    // Dividing by the length turns the plane test into a true distance; the lower limit avoids a
    // division by zero.
    const float len = std::max(glm::length(n), 1e-12f);
    out[size_t(i)] = {n / len, raw[i].w / len};
  }
  return out;
}

// Tests one plane at a time, so a box beyond a corner of the frustum can still pass. That costs a
// needless draw but drops nothing visible.
bool Intersects(const std::array<Plane, 6>& planes, const Bounds& b) {
  for (const Plane& p : planes) {
    // How far the box reaches along the normal. With extents (1, 2, 3) and a normal along +X this
    // is 1, so the box is rejected once its centre is more than 1 behind the plane.
    const float r = glm::dot(b.extents, glm::abs(p.n));
    if (glm::dot(p.n, b.center) + p.d + r < 0.0f) return false;
  }
  return true;
}

}  // namespace

float RenderSystem::ScreenHeightOf(const Camera& camera, const Bounds& worldBounds) {
  // The bounding sphere's diameter against the view's height at its distance: never smaller
  // than what the object shows from any side.
  const float size = 2.0f * glm::length(worldBounds.extents);
  if (camera.orthographic) return camera.orthographicSize > 0.0f ? size / (2.0f * camera.orthographicSize) : 1e9f;
  const float distance = glm::length(worldBounds.center - camera.transform().position());
  // At distance 10 and a 60 degree field of view this is 10 * tan(30), about 5.77, so a size of 2
  // covers 2 / 11.55, about 0.17 of the height.
  const float halfHeight = distance * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  return halfHeight > 1e-6f ? size / (2.0f * halfHeight) : 1e9f;
}

std::vector<DrawItem> RenderSystem::CollectVisible(const Camera& camera) {
  const auto planes = FrustumPlanes(camera.viewProjectionMatrix());
  const Transform& ct = camera.transform();
  const Vec3 eye = ct.position(), forward = ct.forward();
  RenderItemSink sink;
  // Renderers may create or destroy renderers while collecting (rare); walk a snapshot.
  const std::vector<Renderer*> renderers = Renderer::all();
  for (Renderer* r : renderers) {
    if (!r->isVisible()) continue;
    const int layer = r->gameObject().layer;
    // A layer outside 0 to 31 has no bit in the mask, so the mask does not hide it.
    if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1 << layer))) continue;
    const Bounds b = r->bounds();
    if (!Intersects(planes, b)) continue;
    // Marks where this renderer's items start, so depth and level of detail are set on those
    // alone.
    const size_t first = sink.items.size();
    sink.current = r;
    sink.currentOrder = r->sortingOrder;
    r->CollectDrawItems(camera, sink);
    // Items of one renderer share this depth, so those with equal queues tie and the stable sort
    // keeps them in collected order.
    const float depth = glm::dot(b.center - eye, forward);
    float screenHeight = -1.0f;  // worked out for the first mesh with levels of detail
    for (size_t i = first; i < sink.items.size(); ++i) {
      DrawItem& item = sink.items[i];
      item.viewDepth = depth;
      if (item.mesh->lods().empty()) continue;
      if (screenHeight < 0.0f) screenHeight = ScreenHeightOf(camera, b);
      item.lod = item.mesh->LodFor(screenHeight);
    }
  }
  // Opaque first (by queue, then front to back so depth testing saves work), then transparent
  // back to front; sorting order breaks ties inside a queue.
  std::stable_sort(sink.items.begin(), sink.items.end(), [](const DrawItem& a, const DrawItem& b) {
    const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
    // Queues from 2500 up count as transparent. Depth decides only between items whose queue and
    // sorting order are equal: nearer first below 2500, farther first from there on.
    const bool ta = qa >= 2500, tb = qb >= 2500;
    if (ta != tb) return !ta;
    if (qa != qb) return qa < qb;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (!ta) return a.viewDepth < b.viewDepth;
    return a.viewDepth > b.viewDepth;
  });
  // Returning a member does not move it by itself; without std::move the whole list would be
  // copied.
  return std::move(sink.items);
}

// ---------------------------------------------------------------------------------------------
// Frame

void RenderSystem::RenderFrame() {
  GlDevice* const gpu = device();
  stats_ = {};
  const std::vector<Camera*> cameras = Camera::allCameras();
  if (!gpu) {
    // Nothing to draw with; keep what read-backs and UI code observe the same as with a GPU.
    for (Camera* c : cameras)
      if (c->targetTexture && c->clearFlags == CameraClearFlags::SolidColor)
        c->targetTexture->lastClearColor = c->backgroundColor;
    RunOverlayPasses();
    return;
  }
  gpu->BeginFrame();
  gpu->ResetCounters();

  // Off-screen cameras first: screen cameras may show their textures this frame.
  for (Camera* c : cameras)
    if (c->targetTexture) DrawCamera(*c);

  std::vector<Camera*> under, over;
  for (Camera* c : cameras) {
    if (c->targetTexture) continue;
    (c->renderOverOverlay ? over : under).push_back(c);
  }
  gpu->BindScreen(Screen::width, Screen::height);
  // Without a camera that clears the whole screen first, last frame's pixels would show.
  const bool firstClears = !under.empty() && under.front()->clearFlags == CameraClearFlags::SolidColor &&
                           under.front()->rect == Rect{0, 0, 1, 1};
  if (!firstClears) gpu->Clear(true, Color::black(), true);
  for (Camera* c : under) DrawCamera(*c);
  RunOverlayPasses();
  for (Camera* c : over) DrawCamera(*c);
  gpu->BindScreen(Screen::width, Screen::height);
  // The counters were reset at the start of the frame, so these totals include off-screen cameras
  // and the overlay.
  stats_.drawCalls = gpu->drawCalls();
  stats_.triangles = gpu->triangles();
}

void RenderSystem::RunOverlayPasses() {
  GlDevice* const gpu = device();
  batch_.Begin(Screen::width, Screen::height);
  // Snapshot: a pass may add or remove passes; removed ones are not called any more.
  const std::vector<Pass> snapshot = *passes_;
  for (const Pass& p : snapshot) {
    // Checked by id in the live list, because the snapshot still holds passes removed by an
    // earlier one. A pass added meanwhile first runs the next time.
    const bool alive = std::any_of(passes_->begin(), passes_->end(), [&](const Pass& x) { return x.id == p.id; });
    if (alive && p.draw) p.draw(batch_);
  }
  stats_.overlayCommands += int(batch_.commands().size());
  if (gpu && !batch_.empty()) {
    gpu->BindScreen(Screen::width, Screen::height);
    gpu->DrawBatch(batch_, Screen::width, Screen::height);
  }
}

// Draws one camera on request, outside the frame's order. The screen is bound again at the end so
// that later drawing does not land in the camera's texture.
void RenderSystem::RenderCamera(Camera& camera) {
  GlDevice* const gpu = device();
  if (!gpu) {
    if (camera.targetTexture && camera.clearFlags == CameraClearFlags::SolidColor)
      camera.targetTexture->lastClearColor = camera.backgroundColor;
    return;
  }
  DrawCamera(camera);
  gpu->BindScreen(Screen::width, Screen::height);
}

void RenderSystem::DrawCamera(Camera& camera) {
  GlDevice* const gpu = device();
  ++stats_.cameras;
  int tw = Screen::width, th = Screen::height;
  if (camera.targetTexture) {
    gpu->BindTarget(*camera.targetTexture);
    tw = camera.targetTexture->width();
    th = camera.targetTexture->height();
  } else {
    gpu->BindScreen(tw, th);
  }
  // The rect holds fractions of the target: x = 0.25 on a target 800 pixels wide starts at pixel
  // 200.
  const int x = int(std::lround(camera.rect.x * float(tw)));
  const int y = int(std::lround(camera.rect.y * float(th)));
  gpu->SetViewport(x, y, camera.pixelWidth(), camera.pixelHeight());
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor:
      gpu->Clear(true, camera.backgroundColor, true);
      if (camera.targetTexture) camera.targetTexture->lastClearColor = camera.backgroundColor;
      break;
    // Keeps the colours already drawn, so this camera's image goes on top of them.
    case CameraClearFlags::Depth: gpu->Clear(false, Color::black(), true); break;
    case CameraClearFlags::Nothing: break;
  }

  GlViewState view;
  view.view = camera.worldToCameraMatrix();
  view.projection = camera.projectionMatrix();
  view.cameraPosition = camera.transform().position();
  view.time = Time::time;
  const std::vector<Light*> lights = Light::activeLights();
  for (Light* l : lights) {
    // At most four lights reach the view, in the order activeLights() gives them; the rest are
    // ignored.
    if (view.lightCount >= 4) break;
    const int i = view.lightCount++;
    view.lightDirection[i] = l->direction();
    view.lightColor[i] = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
  }
  const Color& a = RenderSettings::ambientLight;
  view.ambient = Vec3(a.r, a.g, a.b) * RenderSettings::ambientIntensity;
  gpu->SetView(view);

  // These passes run for screen cameras only, and before the meshes, so the scene is drawn over
  // them.
  if (!camera.targetTexture) {
    RunCameraPasses(camera);
    // The batch was drawn at full screen size, so the camera's own viewport is set again for the
    // meshes.
    gpu->SetViewport(x, y, camera.pixelWidth(), camera.pixelHeight());
  }
  for (const DrawItem& item : CollectVisible(camera)) gpu->Draw(item);
}

void RenderSystem::RunCameraPasses(const Camera& camera) {
  if (cameraPasses_->empty()) return;
  // Needs a batch of its own: an overlay pass that calls RenderCamera gets here while batch_ is
  // still being filled, and Begin on that one would disturb it.
  cameraBatch_.Begin(Screen::width, Screen::height);
  const std::vector<CameraPass> snapshot = *cameraPasses_;
  for (const CameraPass& p : snapshot) {
    const bool alive =
        std::any_of(cameraPasses_->begin(), cameraPasses_->end(), [&](const CameraPass& x) { return x.id == p.id; });
    if (alive && p.draw) p.draw(camera, cameraBatch_);
  }
  stats_.overlayCommands += int(cameraBatch_.commands().size());
  if (GlDevice* gpu = device(); gpu && !cameraBatch_.empty()) gpu->DrawBatch(cameraBatch_, Screen::width, Screen::height);
}

void RenderSystem::DrawBatch(const Batch2D& batch, RenderTexture* target) {
  GlDevice* const gpu = device();
  if (!gpu) return;
  if (target) {
    gpu->BindTarget(*target);
    gpu->DrawBatch(batch, target->width(), target->height());
  } else {
    gpu->BindScreen(Screen::width, Screen::height);
    gpu->DrawBatch(batch, Screen::width, Screen::height);
  }
  gpu->BindScreen(Screen::width, Screen::height);
}

Image RenderSystem::ReadPixels(const RenderTexture& texture) {
  GlDevice* const gpu = device();
  if (!gpu) {
    // Logs once per render system, not on each read.
    if (!warnedNoGpu_) {
      warnedNoGpu_ = true;
      Log("Renderer: no GPU, render texture read-backs are blank");
    }
    return texture.BlankImage();
  }
  // The device can return no image, in which case the caller gets a blank one instead of an error.
  if (auto img = gpu->ReadTarget(texture)) return std::move(*img);
  return texture.BlankImage();
}

std::optional<Image> RenderSystem::ReadScreen() {
  GlDevice* const gpu = device();
  // An empty result lets callers tell a missing device from a black screen.
  if (!gpu) return std::nullopt;
  gpu->BindScreen(Screen::width, Screen::height);
  return gpu->ReadPixels(0, 0, Screen::width, Screen::height);
}

}  // namespace engine

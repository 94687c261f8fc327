// Texture painting on a garment-sized mesh (a tube of 20,000 triangles with a seam at the
// back), through the real GL backend (offscreen driver):
//   BM_StampAndUpload         one stamp of a brush 3 % of the garment's size on a 2048 layer,
//                             plus sending the changed rectangle to the GPU;
//   BM_StampFullScanBaseline  the same stamp the naive way: every texel's surface position
//                             tested, the whole layer sent;
//   BM_StrokeFrame1024        one frame of a stroke with a soft spray on a 1024 layer (ray
//                             cast, stamp, upload); inFlight:1 while the previous frame, which
//                             samples the layer, is still being drawn (its rasteriser threads
//                             then compete for the cores); twoCopies:0 keeps a single GPU copy,
//                             whose upload waits for that frame.
//
//   SDL_VIDEODRIVER=offscreen ./paint_bench

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/offscreen_window.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/paint/paint_emitter.h"
#include "engine/paint/paint_surface.h"
#include "engine/paint/sphere_painter.h"
#include "engine/physics/mesh_collider.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"

using namespace engine;

namespace {

constexpr int kAround = 100, kAlong = 100;  // 2 x 100 x 100 = 20,000 triangles
constexpr float kRadius = 0.3f, kHeight = 1.4f;

// Where uv (u around from the back seam, v up) lies on the tube; a slight flare at the hem.
Vec3 TubePoint(float u, float v) {
  const float a = (u - 0.5f) * 2.0f * Mathf::PI;
  const float r = kRadius * (1.0f + 0.25f * (1.0f - v) * (1.0f - v));
  return {r * std::sin(a), v * kHeight, -r * std::cos(a)};
}

std::shared_ptr<Mesh> Tube() {
  std::vector<Vec3> v;
  std::vector<Vec2> uv;
  std::vector<std::uint32_t> idx;
  for (int j = 0; j <= kAlong; ++j)
    for (int i = 0; i <= kAround; ++i) {
      const float u = float(i) / kAround, t = float(j) / kAlong;
      v.push_back(TubePoint(u, t));
      uv.push_back({u, t});
    }
  for (int j = 0; j < kAlong; ++j)
    for (int i = 0; i < kAround; ++i) {
      const std::uint32_t bl = std::uint32_t(j * (kAround + 1) + i), br = bl + 1;
      const std::uint32_t tl = bl + kAround + 1, tr = tl + 1;
      idx.insert(idx.end(), {bl, tl, tr, bl, tr, br});
    }
  auto m = std::make_shared<Mesh>("Tube");
  m->SetVertices(v);
  m->SetUVs(uv);
  m->SetTriangles(idx);
  m->RecalculateNormals();
  m->RecalculateTangents();
  return m;
}

struct Garment {
  GameObject* go = nullptr;
  PaintSurface* surface = nullptr;
  SpherePainter* brush = nullptr;
  PaintLayer* layer = nullptr;
};

Garment MakeGarment(int resolution) {
  Garment g;
  g.go = &GameObject::Create("Garment");
  auto& skin = g.go->AddComponent<SkinnedMeshRenderer>();
  skin.SetSharedMesh(Tube());
  auto mat = Material::Create(shaders::kLit, "Cloth");
  mat->SetCullMode(CullMode::Off);
  skin.SetSharedMaterial(mat);
  g.go->AddComponent<MeshCollider>();
  g.surface = &g.go->AddComponent<PaintSurface>();
  g.layer = g.surface->AddLayer(PaintLayerKind::Albedo, resolution, resolution);
  g.layer->SetEnabled(true);
  g.brush = &g.go->AddComponent<SpherePainter>();
  g.brush->radius = 0.03f * kHeight;  // 3 % of the garment's size
  g.brush->SetTargetTexture(g.surface->sharedLayer(0));
  return g;
}

// The i-th point of a slow spiral over the front, colours alternating so every stamp changes
// what it covers.
Vec3 StrokePoint(int i, float step) {
  const float a = float(i) * step / kRadius;
  const float v = 0.2f + 0.6f * (0.5f + 0.5f * std::sin(float(i) * 0.003f));
  return TubePoint(0.5f + 0.15f * std::sin(a), v);
}

void Prepare(Application& app, Garment& g, bool twoCopies = true) {
  g.brush->PaintAt(StrokePoint(0, 0.0f), {0, 0, 1});  // index built, pixels made
  g.layer->texture()->SetStreaming(twoCopies);
  app.device()->TextureName(g.layer->texture().get());  // the texture made once
  app.device()->Finish();
}

void BM_StampAndUpload(benchmark::State& state) {
  auto window = bench::OpenOffscreenWindow(state);
  if (!window) return;
  HeadlessRunner runner;
  SetLogEcho(false);
  auto rs = window->InstallRenderer(runner.engine());
  Garment g = MakeGarment(2048);
  Prepare(*window, g);
  int i = 0;
  long texels = 0;
  for (auto _ : state) {
    g.brush->color = (i & 1) ? Color::FromBytes(220, 40, 60) : Color::FromBytes(40, 90, 220);
    const Vec3 p = StrokePoint(i++, 0.01f);
    g.brush->PaintAt(p, -glm::normalize(Vec3(p.x, 0, p.z)));
    texels += g.layer->texture()->dirtyRect().width * g.layer->texture()->dirtyRect().height;
    benchmark::DoNotOptimize(window->device()->TextureName(g.layer->texture().get()));
  }
  window->device()->Finish();
  state.counters["dirty_texels"] =
      benchmark::Counter(double(texels), benchmark::Counter::kAvgIterations);
  SetLogEcho(true);
}
BENCHMARK(BM_StampAndUpload)->Unit(benchmark::kMicrosecond);

void BM_StampFullScanBaseline(benchmark::State& state) {
  auto window = bench::OpenOffscreenWindow(state);
  if (!window) return;
  HeadlessRunner runner;
  SetLogEcho(false);
  auto rs = window->InstallRenderer(runner.engine());
  Garment g = MakeGarment(2048);
  Prepare(*window, g);
  // The naive way keeps every texel's surface point (made once, not timed) and tests them all.
  const int n = g.layer->width();
  std::vector<Vec3> where(size_t(n) * size_t(n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      where[size_t(y) * size_t(n) + size_t(x)] = TubePoint((x + 0.5f) / n, (y + 0.5f) / n);
  Texture2D& tex = *g.layer->texture();
  int i = 0;
  for (auto _ : state) {
    const Color c = (i & 1) ? Color::FromBytes(220, 40, 60) : Color::FromBytes(40, 90, 220);
    const Vec3 p = StrokePoint(i++, 0.01f);
    const float r2 = g.brush->radius * g.brush->radius;
    Image& img = tex.mutableImage();
    for (size_t t = 0; t < where.size(); ++t) {
      const Vec3 d = where[t] - p;
      if (glm::dot(d, d) > r2) continue;
      std::uint8_t* px = img.pixels.data() + t * 4;
      px[0] = std::uint8_t(c.r * 255.0f);
      px[1] = std::uint8_t(c.g * 255.0f);
      px[2] = std::uint8_t(c.b * 255.0f);
      px[3] = 255;
    }
    tex.Apply();
    benchmark::DoNotOptimize(window->device()->TextureName(&tex));
  }
  window->device()->Finish();
  SetLogEcho(true);
}
BENCHMARK(BM_StampFullScanBaseline)->Unit(benchmark::kMicrosecond);

void BM_StrokeFrame1024(benchmark::State& state) {
  auto window = bench::OpenOffscreenWindow(state);
  if (!window) return;
  HeadlessRunner runner;
  SetLogEcho(false);
  auto rs = window->InstallRenderer(runner.engine());
  auto& camGo = GameObject::Create("Main Camera");
  camGo.transform().SetPosition({0, 0.7f, -2.2f});
  camGo.AddComponent<Camera>().fieldOfView = 45.0f;
  GameObject::Create("Sun").AddComponent<Light>();
  Garment g = MakeGarment(1024);
  g.brush->hardness = 0.6f;  // a soft spray: the blended path, not the plain opaque one
  // The spray gun: its line runs from in front of the garment through it.
  auto& tool = GameObject::Create("Tool");
  auto& emitter = tool.AddComponent<PaintEmitter>();
  emitter.brush = *g.brush;
  emitter.length = 2.0f;
  emitter.SetEnabled(false);  // stroked by hand below, one stamp a frame
  // Argument 0: the layer's texture as one GPU copy, which the upload must wait for (the
  // naive way, for comparison).
  Prepare(*window, g, state.range(0) != 0);
  const bool inFlight = state.range(1) != 0;
  int i = 0;
  double paintMs = 0;
  std::vector<double> frames;
  for (auto _ : state) {
    // Draw a frame that samples the layer and leave it to the rasteriser.
    runner.Step();
    glFlush();
    if (!inFlight) window->device()->Finish();
    const auto t0 = std::chrono::steady_clock::now();
    const Vec3 p = StrokePoint(i++, 0.6f * g.brush->radius);
    tool.transform().SetPosition(p + glm::normalize(Vec3(p.x, 0, p.z)) * 1.0f);
    tool.transform().SetRotation(QuatLookRotation(-glm::normalize(Vec3(p.x, 0, p.z))));
    g.brush->color = (i & 1) ? Color::FromBytes(220, 40, 60) : Color::FromBytes(40, 90, 220);
    emitter.PaintOnce();
    const auto t1 = std::chrono::steady_clock::now();
    window->device()->TextureName(g.layer->texture().get());
    paintMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    frames.push_back(s * 1e3);
    window->device()->Finish();
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
  state.counters["p90_ms"] = frames.empty() ? 0.0 : frames[frames.size() * 9 / 10];
  state.counters["max_ms"] = frames.empty() ? 0.0 : frames.back();
  state.counters["stamps"] = emitter.stampCount();
  state.counters["paint_ms"] = paintMs / double(frames.size());
  SetLogEcho(true);
}
BENCHMARK(BM_StrokeFrame1024)
    ->ArgNames({"twoCopies", "inFlight"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

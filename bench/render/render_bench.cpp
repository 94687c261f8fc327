// Frame cost of a busy portrait scene at 1080x1920 through the real GL backend (offscreen
// driver), the same frames paced as a headless run paces them (each finished before the next,
// the baseline) against one frame in flight, with the heap each pacing holds, and the CPU cost
// of one blend-shape morph.
//
//   SDL_VIDEODRIVER=offscreen ./render_bench

#include <benchmark/benchmark.h>

#include "bench/support/offscreen_window.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

// Bytes handed out by the heap now, in MiB (0 without glibc).
double HeapUsedMb() {
#if defined(__GLIBC__)
  const struct mallinfo2 heap = mallinfo2();
  return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
#else
  return 0.0;
#endif
}

std::shared_ptr<Texture2D> Stripes(Color a, Color b) {
  auto t = std::make_shared<Texture2D>(256, 256, 4);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) t->SetPixel(x, y, ((x + y) / 16) % 2 ? a : b);
  t->SetWrapMode(TextureWrapMode::Repeat);
  return t;
}

// A garment-like sheet: a bent plane with a "cut" and a "resize" shape.
std::shared_ptr<Mesh> Garment(int segX, int segY, bool bendNormals = false) {
  auto m = primitives::Plane(1.0f, 1.4f, segX, segY);
  std::vector<Vec3> v = m->vertices();
  for (Vec3& p : v) p.z = 0.15f * std::cos(p.x * 3.0f);
  m->SetVertices(v);
  m->RecalculateNormals();
  std::vector<Vec3> cut, resize, cutN;
  for (const Vec3& p : v) {
    cut.push_back({0, p.y < 0 ? 0.3f * (-p.y) : 0.0f, 0});
    resize.push_back({p.x * 0.3f, 0, 0});
    cutN.push_back(bendNormals ? Vec3(0, 0.2f * p.x, 0) : Vec3(0, 0, 0));
  }
  m->AddBlendShape("cut", cut, cutN);
  m->AddBlendShape("resize", resize);
  return m;
}

struct BusyScene {
  std::vector<SkinnedMeshRenderer*> garments;
};

BusyScene Build(int meshes, int garments) {
  BusyScene s;
  auto& camGo = GameObject::Create("Main Camera");
  camGo.tag = "MainCamera";
  camGo.transform().SetPosition({0, 0, -14});
  auto& cam = camGo.AddComponent<Camera>();
  cam.fieldOfView = 50.0f;
  auto& sun = GameObject::Create("Sun");
  sun.transform().SetEulerAngles({45, 30, 0});
  sun.AddComponent<Light>();

  std::vector<std::shared_ptr<Material>> mats;
  const Color palette[] = {Color::FromBytes(230, 90, 60), Color::FromBytes(60, 140, 220),
                           Color::FromBytes(240, 220, 120), Color::FromBytes(120, 200, 140)};
  for (int i = 0; i < 4; ++i) {
    auto m = Material::Create(shaders::kLit);
    m->SetTexture("_BaseMap", Stripes(palette[i], Color::white()));
    mats.push_back(m);
  }
  auto cube = primitives::Cube(0.6f);
  auto sphere = primitives::Sphere(0.35f, 12, 24);
  for (int i = 0; i < meshes; ++i) {
    auto& go = GameObject::Create("prop");
    const float x = float(i % 15) - 7.0f, y = float(i / 15) * 0.9f - 9.0f;
    go.transform().SetPosition({x * 0.75f, y, 4.0f + float(i % 3)});
    go.transform().SetEulerAngles({float(i * 13 % 90), float(i * 29 % 180), 0});
    go.AddComponent<MeshFilter>().sharedMesh = (i % 2) ? cube : sphere;
    go.AddComponent<MeshRenderer>().SetSharedMaterial(mats[size_t(i % 4)]);
  }
  auto cloth = Material::Create(shaders::kLit);
  cloth->SetTexture("_BaseMap", Stripes(Color::FromBytes(200, 80, 160), Color::FromBytes(250, 240, 230)));
  cloth->SetCullMode(CullMode::Off);
  for (int i = 0; i < garments; ++i) {
    auto& go = GameObject::Create("garment");
    go.transform().SetPosition({float(i % 10) - 4.5f, float(i / 10) * 1.7f - 3.5f, 0.0f});
    auto& skin = go.AddComponent<SkinnedMeshRenderer>();
    skin.SetSharedMesh(Garment(30, 40));  // 1271 vertices each, its own shapes
    skin.SetSharedMaterial(cloth);
    s.garments.push_back(&skin);
  }
  return s;
}

void BM_FrameBusyScene(benchmark::State& state) {
  auto window = bench::OpenOffscreenWindow(state);
  if (!window) return;
  Application& app = *window;
  {
    HeadlessRunner runner;
    SetLogEcho(false);
    auto rs = app.InstallRenderer(runner.engine());
    BusyScene scene = Build(300, 50);
    runner.Step(3);  // uploads
    app.device()->Finish();
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      const float w = 50.0f + 50.0f * std::sin(float(frame++) * 0.1f);
      for (SkinnedMeshRenderer* g : scene.garments) {
        g->SetBlendShapeWeight(0, w);
        g->SetBlendShapeWeight(1, 100.0f - w);
      }
      runner.Step();
      app.SwapBuffers();
      app.device()->Finish();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      frames.push_back(ms);
      state.SetIterationTime(ms / 1000.0);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
    state.counters["draw_calls"] = rs->lastFrameStats().drawCalls;
    state.counters["triangles"] = rs->lastFrameStats().triangles;
    SetLogEcho(true);
  }
}
BENCHMARK(BM_FrameBusyScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

// Frames of the busy scene as a headless run could pace them, per frame of wall time: argument
// 0 waits for each frame to finish before the next is updated (what Application::SwapBuffers
// does headless, the baseline); argument 1 lets a frame draw while the next is updated and
// waits one frame behind (GlDevice::EndFrame). heap_mb: how much more the heap holds after the
// frames than before them; the software rasteriser keeps each frame in flight's binned
// geometry until it reuses that frame's storage.
void BM_HeadlessFramePacing(benchmark::State& state) {
  auto window = bench::OpenOffscreenWindow(state);
  if (!window) return;
  Application& app = *window;
  const bool oneInFlight = state.range(0) != 0;
  {
    HeadlessRunner runner;
    SetLogEcho(false);
    auto rs = app.InstallRenderer(runner.engine());
    BusyScene scene = Build(300, 50);
    runner.Step(3);
    app.device()->Finish();
    const double heapBefore = HeapUsedMb();
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      const float w = 50.0f + 50.0f * std::sin(float(frame++) * 0.1f);
      for (SkinnedMeshRenderer* g : scene.garments) {
        g->SetBlendShapeWeight(0, w);
        g->SetBlendShapeWeight(1, 100.0f - w);
      }
      runner.Step();
      if (oneInFlight)
        app.device()->EndFrame();
      else
        app.device()->Finish();
    }
    app.device()->Finish();  // the last frame is part of the run
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["frame_ms"] = frame > 0 ? ms / frame : 0.0;
    state.counters["heap_mb"] = HeapUsedMb() - heapBefore;
    SetLogEcho(true);
  }
}
BENCHMARK(BM_HeadlessFramePacing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(120);

// One morph of a 5,000-vertex mesh with two shapes in use; argument 1: one shape also bends
// the normals (which then need renormalising).
void BM_BlendShapeMorph5k(benchmark::State& state) {
  HeadlessRunner runner;
  auto mesh = Garment(99, 49, state.range(0) != 0);  // 100 x 50 = 5,000 vertices
  if (mesh->vertexCount() != 5000) {
    state.SkipWithError("mesh is not 5,000 vertices");
    return;
  }
  auto& go = GameObject::Create("garment");
  auto& skin = go.AddComponent<SkinnedMeshRenderer>();
  skin.SetSharedMesh(mesh);
  skin.bakedMesh();
  float w = 0.0f;
  for (auto _ : state) {
    w = w >= 100.0f ? 0.0f : w + 1.0f;
    skin.SetBlendShapeWeight(0, w);
    skin.SetBlendShapeWeight(1, 100.0f - w);
    benchmark::DoNotOptimize(skin.bakedMesh()->vertices().data());
  }
  state.counters["vertices"] = mesh->vertexCount();
}
BENCHMARK(BM_BlendShapeMorph5k)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // A benchmark started by hand still renders without a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

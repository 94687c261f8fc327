// GPU memory of textures that outlive scenes (content caches: portraits, swatches, fabrics) over
// many scene loads: each load shows a different handful of a large cache, as the days do. Prints
// per load the live GL texture copies, their MiB and the process's resident MiB, and reports the
// first frame after a load (which uploads what the scene shows again) against a settled frame.
//
//   SDL_VIDEODRIVER=offscreen ./texture_cache_bench

#include <benchmark/benchmark.h>

#include "bench/support/offscreen_window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <unistd.h>
#include <vector>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0.0;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A cache entry: 256x256 with its own colours, so no two uploads are alike.
std::shared_ptr<Texture2D> Swatch(int i) {
  auto t = std::make_shared<Texture2D>(256, 256, 4);
  const Color a = Color::FromBytes(std::uint8_t(40 + i * 7), std::uint8_t(200 - i * 3), 90);
  const Color b = Color::FromBytes(250, std::uint8_t(i * 11), std::uint8_t(120 + i));
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) t->SetPixel(x, y, ((x / 32 + y / 32 + i) % 2) ? a : b);
  return t;
}

void BM_CachedTexturesOverSceneLoads(benchmark::State& state) {
  auto app = bench::OpenOffscreenWindow(state);
  if (!app) return;
  Screen::width = app->drawableWidth();
  Screen::height = app->drawableHeight();
  constexpr int kCache = 120, kShown = 16, kLoads = 30, kFramesPerLoad = 20;
  std::vector<std::shared_ptr<Texture2D>> cache;
  for (int i = 0; i < kCache; ++i) cache.push_back(Swatch(i));
  std::mt19937 rng(3);
  std::vector<int> shown;
  SceneManager::RegisterScene(60, "swatch wall", [&] {
    auto& camGo = GameObject::Create("cam");
    camGo.transform().SetPosition({0, 0, -4});
    auto& cam = camGo.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 2.0f;
    for (int k = 0; k < int(shown.size()); ++k) {
      auto& quad = GameObject::Create("swatch");
      quad.transform().SetPosition({-1.5f + float(k % 4), -1.5f + float(k / 4), 0});
      quad.transform().localScale = {0.9f, 0.9f, 1};
      quad.AddComponent<MeshFilter>().sharedMesh = primitives::Quad();
      auto mat = Material::Create(shaders::kUnlit);
      mat->SetTexture("_BaseMap", cache[size_t(shown[size_t(k)])]);
      quad.AddComponent<MeshRenderer>().SetSharedMaterial(mat);
    }
  });

  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    HeadlessRunner runner;
    auto rs = app->InstallRenderer(runner.engine());
    GlDevice& gpu = *rs->device();
    std::set<int> everShown;
    std::vector<double> firstMs, settledMs;
    int maxCopies = 0;
    double firstRss = 0.0, lastRss = 0.0;
    for (int load = 0; load < kLoads; ++load) {
      // Each load shows a few favourites and the rest drawn from the whole cache.
      shown.clear();
      for (int k = 0; k < kShown; ++k) shown.push_back(k < 4 ? k : int(rng() % kCache));
      everShown.insert(shown.begin(), shown.end());
      runner.engine().LoadSceneNow(60);
      for (int f = 0; f < kFramesPerLoad; ++f) {
        const auto t0 = Clock::now();
        runner.Step();
        gpu.Finish();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        (f == 0 ? firstMs : settledMs).push_back(ms);
      }
      const GlDevice::TextureStats t = gpu.textureStats();
      maxCopies = std::max(maxCopies, t.count);
      lastRss = ResidentMb();
      if (load == 9) firstRss = lastRss;
      std::printf("load %2d: %3d GL textures, %6.2f MiB; %3zu shown so far; rss %.1f MiB\n", load + 1, t.count,
                  double(t.bytes) / (1024.0 * 1024.0), everShown.size(), lastRss);
    }
    std::sort(firstMs.begin(), firstMs.end());
    std::sort(settledMs.begin(), settledMs.end());
    state.counters["gl_textures_max"] = maxCopies;
    state.counters["ever_shown"] = double(everShown.size());
    state.counters["rss_load10_mb"] = firstRss;
    state.counters["rss_last_mb"] = lastRss;
    state.counters["first_frame_ms_p50"] = firstMs[firstMs.size() / 2];
    state.counters["settled_frame_ms_p50"] = settledMs[settledMs.size() / 2];
    state.SetIterationTime(1.0);
  }
  SceneManager::RegisterScene(60, "empty", [] {});
}
BENCHMARK(BM_CachedTexturesOverSceneLoads)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

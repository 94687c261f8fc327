// Cost of a UI screen of 200 widgets (a rounded button each, with a label), laid out by a grid
// on a 1080x1920 canvas: the CPU side (layout, meshes, the canvas batch) in its usual cases, a
// pointer raycast, and whole frames through the GL backend (offscreen driver).
//
//   SDL_VIDEODRIVER=offscreen ./ui_bench

#include <benchmark/benchmark.h>

#include "bench/support/offscreen_window.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

struct Screen200 {
  Canvas* canvas = nullptr;
  GameObject* grid = nullptr;
  std::vector<Text*> labels;
};

Screen200 Build() {
  Screen200 s;
  GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
  s.canvas = &root.AddComponent<Canvas>();
  root.AddComponent<CanvasScaler>();
  GameObject& grid = GameObject::CreateWith<RectTransform>("Grid", &root.transform());
  auto& rt = static_cast<RectTransform&>(grid.transform());
  rt.StretchToParent();
  auto& layout = grid.AddComponent<GridLayoutGroup>();
  layout.cellSize = {250, 70};
  layout.spacing = {12, 8};
  layout.padding = {12, 12, 12, 12};
  s.grid = &grid;
  for (int i = 0; i < 200; ++i) {
    GameObject& cell = GameObject::CreateWith<RectTransform>("Item", &grid.transform());
    auto& img = cell.AddComponent<UIImage>();
    img.sprite = Sprites::RoundedRect(18);
    img.type = UIImage::Type::Sliced;
    img.color = Color(0.9f, 0.88f, 0.95f);
    GameObject& label = GameObject::CreateWith<RectTransform>("Label", &cell.transform());
    static_cast<RectTransform&>(label.transform()).StretchToParent();
    Text& t = label.AddComponent<Text>();
    t.text = "Item <color=purple>" + std::to_string(i) + "</color> linen";
    t.fontSize = 30;
    t.alignment = TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    s.labels.push_back(&t);
  }
  return s;
}

void Update() {
  UISystem& ui = UISystem::Get();
  ui.UpdateLayout();
  ui.UpdateBatches();
}

void Counters(benchmark::State& state, const Screen200& s) {
  state.counters["vertices"] = double(s.canvas->batch().vertices.size());
  state.counters["commands"] = double(s.canvas->batch().commands.size());
  state.counters["graphics"] = double(s.canvas->items().size());
}

// Nothing changed since the last frame: layout pass and change checks only.
void BM_UiSteadyFrame(benchmark::State& state) {
  Screen::width = 1080;
  Screen::height = 1920;
  HeadlessRunner runner;
  Screen200 s = Build();
  runner.Step(2);
  for (auto _ : state) Update();
  Counters(state, s);
}
BENCHMARK(BM_UiSteadyFrame)->Unit(benchmark::kMicrosecond);

// One label changes: one text layout and mesh, one batch.
void BM_UiOneLabelChanged(benchmark::State& state) {
  Screen::width = 1080;
  Screen::height = 1920;
  HeadlessRunner runner;
  Screen200 s = Build();
  runner.Step(2);
  int n = 0;
  for (auto _ : state) {
    s.labels[size_t(n % 200)]->text = (n & 1) ? "Sold <color=red>out</color>" : "In stock";
    ++n;
    Update();
  }
  Counters(state, s);
}
BENCHMARK(BM_UiOneLabelChanged)->Unit(benchmark::kMicrosecond);

// Every label changes: the whole screen laid out and built again (glyphs already in the atlas).
void BM_UiEverythingRebuilt(benchmark::State& state) {
  Screen::width = 1080;
  Screen::height = 1920;
  HeadlessRunner runner;
  Screen200 s = Build();
  runner.Step(2);
  int n = 0;
  for (auto _ : state) {
    const std::string tail = (n++ & 1) ? "</color> linen" : "</color> denim";
    for (size_t i = 0; i < s.labels.size(); ++i)
      s.labels[i]->text = "Item <color=purple>" + std::to_string(i) + tail;
    Update();
  }
  Counters(state, s);
}
BENCHMARK(BM_UiEverythingRebuilt)->Unit(benchmark::kMicrosecond);

// The grid moves (a scroll): no mesh is rebuilt, the batch is.
void BM_UiScrolled(benchmark::State& state) {
  Screen::width = 1080;
  Screen::height = 1920;
  HeadlessRunner runner;
  Screen200 s = Build();
  runner.Step(2);
  auto& rt = static_cast<RectTransform&>(s.grid->transform());
  int n = 0;
  for (auto _ : state) {
    rt.anchoredPosition.y = float(n++ % 100);
    Update();
  }
  Counters(state, s);
}
BENCHMARK(BM_UiScrolled)->Unit(benchmark::kMicrosecond);

// The window changes between two sizes: new canvas scale, new glyph sizes (cached after the
// first two frames), every mesh again.
void BM_UiScreenResized(benchmark::State& state) {
  Screen::width = 1080;
  Screen::height = 1920;
  HeadlessRunner runner;
  Screen200 s = Build();
  runner.Step(2);
  int n = 0;
  for (auto _ : state) {
    Screen::width = (n & 1) ? 1080 : 720;
    Screen::height = (n++ & 1) ? 1920 : 1280;
    Update();
  }
  Counters(state, s);
  Screen::width = 1080;
  Screen::height = 1920;
}
BENCHMARK(BM_UiScreenResized)->Unit(benchmark::kMicrosecond);

// Which graphic is under a pointer (what every press and "is the pointer over UI" costs).
void BM_UiRaycast(benchmark::State& state) {
  Screen::width = 1080;
  Screen::height = 1920;
  HeadlessRunner runner;
  Screen200 s = Build();
  runner.Step(2);
  UISystem& ui = UISystem::Get();
  for (auto _ : state) benchmark::DoNotOptimize(ui.Raycast({540.0f, 1000.0f}).isValid());
  Counters(state, s);
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

// Whole engine frames with the screen drawn through GL; argument 1: every label changes.
void BM_UiFrameGl(benchmark::State& state) {
  auto window = bench::OpenOffscreenWindow(state);
  if (!window) return;
  Application& app = *window;
  HeadlessRunner runner;
  SetLogEcho(false);
  auto rs = app.InstallRenderer(runner.engine());
  Screen200 s = Build();
  runner.Step(3);
  app.device()->Finish();
  std::vector<double> frames;
  int n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (state.range(0)) {
      const std::string tail = (n++ & 1) ? "</color> linen" : "</color> denim";
      for (size_t i = 0; i < s.labels.size(); ++i)
        s.labels[i]->text = "Item <color=purple>" + std::to_string(i) + tail;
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
  state.counters["overlay_commands"] = rs->lastFrameStats().overlayCommands;
  Counters(state, s);
  SetLogEcho(true);
}
BENCHMARK(BM_UiFrameGl)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

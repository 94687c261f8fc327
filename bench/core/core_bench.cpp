// Costs of the frame loop: component updates and routines.

#include <benchmark/benchmark.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"

using namespace engine;

namespace {

struct Spinner : Component {
  float angle = 0.0f;
  void Update() override { angle += 1.0f; }
};

struct Waiter : Component {
  Routine Loop() {
    for (;;) co_await NextFrame{};
  }
  Routine Once() { co_await WaitForSeconds{0.001f}; }
};

// One frame of 1,000 objects with one updating component each; reported per component update.
void BM_FrameOf1000Updates(benchmark::State& state) {
  SetLogEcho(false);
  HeadlessRunner runner;
  for (int i = 0; i < 1000; ++i) GameObject::Create("o").AddComponent<Spinner>();
  runner.Step();
  for (auto _ : state) runner.Step();
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["ns_per_update"] = benchmark::Counter(
      double(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf1000Updates);

// A frame that resumes 1,000 running routines.
void BM_Resume1000Routines(benchmark::State& state) {
  SetLogEcho(false);
  HeadlessRunner runner;
  auto& w = GameObject::Create("w").AddComponent<Waiter>();
  for (int i = 0; i < 1000; ++i) w.StartCoroutine(w.Loop());
  runner.Step();
  for (auto _ : state) runner.Step();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Resume1000Routines);

// Starting 1,000 routines that each wait once, and the frame that finishes them.
void BM_Start1000Routines(benchmark::State& state) {
  SetLogEcho(false);
  HeadlessRunner runner;
  auto& w = GameObject::Create("w").AddComponent<Waiter>();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) w.StartCoroutine(w.Once());
    runner.Step();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Start1000Routines);

}  // namespace

BENCHMARK_MAIN();

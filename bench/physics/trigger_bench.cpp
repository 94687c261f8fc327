// One physics stage: every trigger against every collider of the scene.

#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/game_object.h"
#include "engine/core/headless_runner.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

void BM_TriggerStep(benchmark::State& state) {
  HeadlessRunner runner;
  // A fixed seed gives each run the same starting layout.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> d(-10.0f, 10.0f);
  const int triggers = int(state.range(0));
  const int colliders = int(state.range(1));
  for (int i = 0; i < triggers; ++i) {
    GameObject& go = GameObject::Create("zone");
    go.transform().localPosition = Vec3(d(rng), d(rng), d(rng));
    go.AddComponent<BoxCollider>(Vec3(3.0f)).isTrigger = true;
  }
  // Pointers to the balls' transforms, one per ball, so the loop can move them without a lookup;
  // the balls must outlive it.
  std::vector<Transform*> movers;
  for (int i = 0; i < colliders; ++i) {
    GameObject& go = GameObject::Create("ball");
    go.transform().localPosition = Vec3(d(rng), d(rng), d(rng));
    go.AddComponent<SphereCollider>(0.5f);
    movers.push_back(&go.transform());
  }
  // The world is stepped directly rather than through the runner, so the rest of a frame stays out
  // of the timing.
  PhysicsWorld& world = Physics::EnsureInstalled(runner.engine());
  int frame = 0;
  for (auto _ : state) {
    // Move a few colliders each frame so overlaps change.
    for (int k = 0; k < 4; ++k)
      movers[size_t((frame * 4 + k) % colliders)]->localPosition = Vec3(d(rng), d(rng), d(rng));
    // Advances the group of four: frame 0 moves balls 0 to 3, frame 1 balls 4 to 7, and with 100
    // balls frame 25 starts over at 0.
    ++frame;
    world.Step();
    benchmark::DoNotOptimize(world.overlapCount());
  }
}
// That is 400 trigger and ball pairs, then 6,400.
BENCHMARK(BM_TriggerStep)->Args({4, 100})->Args({16, 400});

}  // namespace
}  // namespace engine

// Cost of the character side of a day's load: assembling the level's model and building her
// from appearance values, drawing one round portrait from scratch, and the character choice
// panel once the portraits exist.
//
//   ./character_bench

#include <benchmark/benchmark.h>

#include <cstdint>

#include "content/art/character_parts.h"
#include "content/templates/templates.h"
#include "content/ui/avatar_panel.h"
#include "content/ui/ui_builder.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "game/character/character_builder.h"

using namespace engine;

namespace {

void BM_AssembleAndBuildModel(benchmark::State& state) {
  SetLogEcho(false);
  HeadlessRunner runner;
  for (auto _ : state) {
    GameObject& root = GameObject::Create("Model");
    auto& builder = root.AddComponent<game::CharacterBuilder>();
    content::BuildModelCharacter(root.transform(), builder);
    builder.BuildCharacter();
    DestroyImmediate(root);
  }
}
BENCHMARK(BM_AssembleAndBuildModel)->Unit(benchmark::kMicrosecond);

void BM_RebuildFromZeros(benchmark::State& state) {
  SetLogEcho(false);
  HeadlessRunner runner;
  GameObject& root = GameObject::Create("Model");
  auto& builder = root.AddComponent<game::CharacterBuilder>();
  content::BuildModelCharacter(root.transform(), builder);
  for (auto _ : state) {
    builder.SetBuild({});
    builder.BuildCharacter();
  }
}
BENCHMARK(BM_RebuildFromZeros)->Unit(benchmark::kMicrosecond);

// A new backdrop each time, so the portrait is drawn rather than taken from the cache (the meshes
// and textures it reads are made on the first call and kept). The benchmark library calls this
// function again for every run, so the colour count lives outside it: restarting it would repeat
// the first run's colours and time only cache lookups.
void BM_PortraitFromScratch(benchmark::State& state) {
  static std::uint32_t n = 0;
  for (auto _ : state) {
    ++n;
    const Color backdrop = Color::FromBytes(int(n & 255u), int((n >> 8) & 255u), int((n >> 16) & 255u));
    benchmark::DoNotOptimize(content::CharacterPortrait(3, 3, 5, backdrop, int(state.range(0))));
  }
}
BENCHMARK(BM_PortraitFromScratch)->Arg(128)->Arg(192)->Unit(benchmark::kMillisecond);

void BM_AvatarPanel(benchmark::State& state) {
  SetLogEcho(false);
  HeadlessRunner runner;
  Canvas& canvas = content::ui::MakeCanvas("UI", nullptr);
  for (auto _ : state) {
    content::AvatarPanel panel = content::BuildAvatarPanel(canvas.transform());
    DestroyImmediate(*panel.panel);
  }
}
BENCHMARK(BM_AvatarPanel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

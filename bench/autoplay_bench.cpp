// The built-in player's share of a frame: its gunnery on real fields of a game
// it has played itself, from a quiet stretch to the crowded swarm and the boss.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "autoplay/gunner.h"
#include "frame_replay.h"
#include "run.h"

namespace voq {
namespace {

constexpr uint32_t kSeed = 1;

// The built-in player's own game, `frames` frames in.
std::unique_ptr<Run> PlayUntil(int32_t frames) {
  return bench::PlayBuiltInGame(kSeed, bench::kDefaultPreset, frames);
}

void BM_PlanGunnery(benchmark::State& state) {
  const auto run = PlayUntil(static_cast<int32_t>(state.range(0)));
  if (!run->loop.Playing) {
    state.SkipWithError("the game ended before the measured frame");
    return;
  }
  int32_t enemies = 0, shots = 0;
  for (const auto& e : run->game.Enemies)
    enemies += e.Kind != -1 ? 1 : 0;
  for (const auto& s : run->game.Shots)
    shots += s.Kind != -1 ? 1 : 0;
  state.counters["enemies"] = enemies;
  state.counters["shots"] = shots;
  for (auto _ : state) {
    benchmark::DoNotOptimize(autoplay::PlanGunnery(*run));
  }
}

// A quiet wave, the single enemies, the kind-1 swarm, the boss's second sweep.
BENCHMARK(BM_PlanGunnery)
    ->Arg(1500)
    ->Arg(3000)
    ->Arg(4200)
    ->Arg(8000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace voq

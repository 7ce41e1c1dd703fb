// What the whole-frame benchmarks share: the seed and display presets they
// play with, and the replay of one frame from a snapshot.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "run.h"
#include "shell/main_loop.h"

namespace voq::bench {

inline constexpr uint32_t kSeed = 20240601;

// The display settings of the title menu's default and heaviest presets.
inline constexpr render::DisplaySettings kDefaultPreset = {0, 1, 1, 8, 2};
inline constexpr render::DisplaySettings kHeaviestPreset = {0, 3, 1, 64, 6};

// Reports how many enemies, effects and particles the measured frame starts with.
inline void CountLive(benchmark::State& state, const Run& run) {
  int32_t enemies = 0, effects = 0, particles = 0;
  for (const auto& e : run.game.Enemies)
    enemies += e.Kind != -1 ? 1 : 0;
  for (const auto& e : run.fx.EffectTable)
    effects += e.Kind != -1 ? 1 : 0;
  for (const auto& p : run.fx.ParticleTable)
    particles += p.Life > 0 ? 1 : 0;
  state.counters["enemies"] = enemies;
  state.counters["effects"] = effects;
  state.counters["particles"] = particles;
}

// Replays the snapshot's next frame, counting what is live in it; the copy
// back is not timed.
inline void RunFrameFrom(benchmark::State& state, const Run& snapshot) {
  CountLive(state, snapshot);
  auto run = MakeRun();
  *run = snapshot;
  for (auto _ : state) {
    shell::RunFrame(*run);
    benchmark::DoNotOptimize(run->render.BackBuffer.data());
    state.PauseTiming();
    *run = snapshot;
    state.ResumeTiming();
  }
}

}  // namespace voq::bench

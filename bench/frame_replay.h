// What the whole-frame benchmarks share: the seed and display presets they
// play with, a game the built-in player has played, and the replay of one
// frame from a snapshot.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>

#include "autoplay/autoplay.h"
#include "game/game.h"
#include "loop/main_loop.h"
#include "run.h"

namespace voq::bench {

inline constexpr uint32_t kSeed = 20240601;

// The display settings of the title menu's default and heaviest presets.
inline constexpr render::DisplaySettings kDefaultPreset = {render::BackgroundStyle::Clear,
                                                           render::ParticleStyle::Dots,
                                                           render::SpriteStyle::Additive, 8, 2};
inline constexpr render::DisplaySettings kHeaviestPreset = {render::BackgroundStyle::Clear,
                                                            render::ParticleStyle::GlowStreaks,
                                                            render::SpriteStyle::Additive, 64, 6};

// A new game that the built-in player plays for `frames` frames, or until it
// ends; eachFrame(run, i) sees the run after frame i.
template <typename EachFrame>
std::unique_ptr<Run> PlayBuiltInGame(uint32_t seed, const render::DisplaySettings& display,
                                     int32_t frames, EachFrame eachFrame) {
  auto run = MakeRun();
  run->seed = seed;
  loop::FormCreate(*run);
  run->render.Display = display;
  run->loop.Playing = true;
  game::NewGame(*run);
  autoplay::AutoplayState player{};
  for (int32_t i = 0; i < frames && run->loop.Playing; ++i) {
    autoplay::DriveAutoplay(*run, player);
    loop::RunFrame(*run);
    eachFrame(static_cast<const Run&>(*run), i);
  }
  return run;
}

inline std::unique_ptr<Run> PlayBuiltInGame(uint32_t seed, const render::DisplaySettings& display,
                                            int32_t frames) {
  return PlayBuiltInGame(seed, display, frames, [](const Run&, int32_t) {});
}

// Reports how many enemies, effects and particles the measured frame starts with.
inline void CountLive(benchmark::State& state, const Run& run) {
  int32_t enemies = 0, effects = 0, particles = 0;
  for (const auto& e : run.game.Enemies)
    enemies += e.Kind != -1 ? 1 : 0;
  for (const auto& e : run.effects.EffectTable)
    effects += e.Kind != -1 ? 1 : 0;
  for (const auto& p : run.effects.ParticleTable)
    particles += p.Life > 0 ? 1 : 0;
  state.counters["enemies"] = enemies;
  state.counters["effects"] = effects;
  state.counters["particles"] = particles;
}

// The floor a frame is held against: one plain copy of the frame buffer, as
// BM_CopyFrame makes it, the best of a few hundred timed once per run.
inline double CopyFrameSeconds() {
  static const double seconds = [] {
    constexpr size_t kBytes = render::kBackBufferBytes;
    auto from = std::make_unique<uint8_t[]>(kBytes);
    auto to = std::make_unique<uint8_t[]>(kBytes);
    std::memset(from.get(), 7, kBytes);
    double best = 1.0;
    for (int32_t i = 0; i < 500; ++i) {
      const auto start = std::chrono::steady_clock::now();
      std::memcpy(to.get(), from.get(), kBytes);
      benchmark::DoNotOptimize(to.get());
      benchmark::ClobberMemory();
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      best = std::min(best, took.count());
    }
    return best;
  }();
  return seconds;
}

// Replays the snapshot's next frame, counting what is live in it and how
// many frame copies its time would buy; the copy back is not timed.
inline void RunFrameFrom(benchmark::State& state, const Run& snapshot) {
  CountLive(state, snapshot);
  auto run = MakeRun();
  *run = snapshot;
  std::chrono::duration<double> framesTook{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    loop::RunFrame(*run);
    benchmark::DoNotOptimize(run->render.BackBuffer.data());
    framesTook += std::chrono::steady_clock::now() - start;
    state.PauseTiming();
    *run = snapshot;
    state.ResumeTiming();
  }
  // How far the frame is from the floor: its time in frame copies.
  const double frameSeconds = framesTook.count() / static_cast<double>(state.iterations());
  state.counters["xCopyFrame"] = frameSeconds / CopyFrameSeconds();
}

}  // namespace voq::bench

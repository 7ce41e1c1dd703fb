// Whole gameplay frames: every step from the clock to the status lines, on the
// real sprite sheet. Each iteration replays the same frame from a snapshot, so
// the figures compare settings and builds, not luck.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

#include "base/random.h"
#include "effects/effect_tables.h"
#include "frame_replay.h"
#include "game/game.h"
#include "loop/main_loop.h"
#include "run.h"

namespace voq {
namespace {

using bench::kDefaultPreset;
using bench::kHeaviestPreset;
using bench::RunFrameFrom;

constexpr int32_t kWarmUpFrames = 1500;  // well into the scripted waves
constexpr int32_t kBusyEnemies = 20;

// A game that the built-in player has played for a while.
std::unique_ptr<Run> MakeMidGame(const render::DisplaySettings& display) {
  return bench::PlayBuiltInGame(bench::kSeed, display, kWarmUpFrames);
}

// Twenty enemies spread over the field, an HEB that bursts on the first of them
// this frame, and every particle slot alive with a trail.
void MakeBusy(Run& run) {
  constexpr std::array<int32_t, 6> kinds = {1, 3, 4, 5, 8, 10};
  int32_t placed = 0;
  for (auto& e : run.game.Enemies) {
    if (placed == kBusyEnemies) e.Kind = -1;
    if (e.Kind != -1) ++placed;
  }
  for (int32_t slot = 0; placed < kBusyEnemies && slot < game::kBossSlot; ++slot) {
    game::ObjectRecord& e = run.game.Enemies[static_cast<size_t>(slot)];
    if (e.Kind != -1) continue;
    const int32_t kind = kinds[static_cast<size_t>(placed) % kinds.size()];
    e = {(16 + 48 * (placed % 5)) * 64, (40 + 50 * (placed / 5)) * 64, 1024, 16, kind, 0, 500};
    ++placed;
  }
  const game::ObjectRecord& target = run.game.Enemies[0];
  run.game.Shots[game::kHebSlot] = {target.X, target.Y, 3072, 0, 40, 0, 0};

  const int32_t trail = run.render.Display.TrailSetting / 2;
  for (int32_t i = 0; i < effects::kParticleSpawnSlots; ++i) {
    effects::Particle& p = run.effects.ParticleTable[static_cast<size_t>(i)];
    p = effects::Particle{};
    p.X = (8 + base::Random(run.rng, 304)) * 64;
    p.Y = (8 + base::Random(run.rng, 304)) * 64;
    p.Angle = base::Random(run.rng, 4096);
    p.Speed = 64 + base::Random(run.rng, 128);
    p.Life = 100;
    p.Gravity = 4;
    p.TrailLength = trail;
    p.StartColor = {255, 255, 0};
    p.EndColor = {255, 0, 0};
    p.FadeFrames = p.FadeLeft = 64;
    p.DimStep = 4;
  }
}

void BM_MidGameFrame(benchmark::State& state, render::DisplaySettings display) {
  const auto snapshot = MakeMidGame(display);
  if (!snapshot->loop.Playing) {
    state.SkipWithError("the warm-up game ended early");
    return;
  }
  RunFrameFrom(state, *snapshot);
}

void BM_BusyFrame(benchmark::State& state, render::DisplaySettings display) {
  auto snapshot = MakeMidGame(display);
  if (!snapshot->loop.Playing) {
    state.SkipWithError("the warm-up game ended early");
    return;
  }
  MakeBusy(*snapshot);
  auto check = MakeRun();
  *check = *snapshot;
  loop::RunFrame(*check);
  if (check->game.HebBlastTimer != 31) {
    state.SkipWithError("the HEB did not burst in the measured frame");
    return;
  }
  RunFrameFrom(state, *snapshot);
}

BENCHMARK_CAPTURE(BM_MidGameFrame, default_preset, kDefaultPreset)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MidGameFrame, heaviest_preset, kHeaviestPreset)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusyFrame, default_preset, kDefaultPreset)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusyFrame, heaviest_preset, kHeaviestPreset)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace voq

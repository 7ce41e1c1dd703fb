// The heaviest frames of the boss fight and of its end: the barrage at its
// thickest, the burst of the destruction scene and the frame after it, and the
// staff roll's sparks. Each iteration replays one frame from a snapshot.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "frame_replay.h"
#include "game/boss.h"
#include "game/game.h"
#include "loop/loop_state.h"
#include "loop/main_loop.h"
#include "present/ending.h"
#include "run.h"

namespace voq {
namespace {

using bench::kDefaultPreset;
using bench::kHeaviestPreset;
using bench::RunFrameFrom;

std::unique_ptr<Run> MakeStartedRun(const render::DisplaySettings& display) {
  auto run = MakeRun();
  run->seed = bench::kSeed;
  loop::FormCreate(*run);
  game::NewGame(*run);
  run->render.Display = display;
  return run;
}

void RunFrames(Run& run, int32_t frames) {
  for (int32_t i = 0; i < frames; ++i)
    loop::RunFrame(run);
}

// The destruction scene of a won game, stopped before tick `tick`.
std::unique_ptr<Run> MakeDestructionBefore(const render::DisplaySettings& display, int32_t tick) {
  auto run = MakeStartedRun(display);
  run->game.BossPhase = true;
  loop::ChangeScene(run->loop, loop::Scene::BossDestruction);
  RunFrames(*run, tick - 1);
  return run;
}

void BM_DestructionBurst(benchmark::State& state, render::DisplaySettings display) {
  RunFrameFrom(state, *MakeDestructionBefore(display, 200));
}

void BM_DestructionAfterBurst(benchmark::State& state, render::DisplaySettings display) {
  RunFrameFrom(state, *MakeDestructionBefore(display, 201));
}

// The fifth barrage cycle in mid-stream, with nobody at the gun and a shield that
// cannot run out, so the frame is the boss's alone.
void BM_BarrageFrame(benchmark::State& state, render::DisplaySettings display) {
  auto run = MakeStartedRun(display);
  run->loop.Playing = true;
  game::GameState& g = run->game;
  g.GameTime = 6000;
  loop::RunFrame(*run);  // the boss phase begins
  g.BossBarrageUnlocked = true;
  g.BossStage = 8;
  g.BossRetreat = 1;  // the next frame starts the barrage
  g.Shield = 100000;
  loop::RunFrame(*run);
  g.BossStep = 5;
  RunFrames(*run, 600);  // charged and streaming
  if (g.BossStage != 9 || !run->loop.Playing) {
    state.SkipWithError("the barrage did not start");
    return;
  }
  RunFrameFrom(state, *run);
}

// The staff roll as its longest line crosses row 256 and throws off its sparks.
void BM_EndingSparksFrame(benchmark::State& state, render::DisplaySettings display) {
  auto run = MakeStartedRun(display);
  loop::ChangeScene(run->loop, loop::Scene::Ending);
  constexpr int32_t kLongestLine = 14;
  RunFrames(*run, present::CreditStart[kLongestLine] + 311 - 253 - 1);
  RunFrameFrom(state, *run);
}

BENCHMARK_CAPTURE(BM_DestructionBurst, default_preset, kDefaultPreset)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DestructionBurst, heaviest_preset, kHeaviestPreset)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DestructionAfterBurst, default_preset, kDefaultPreset)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DestructionAfterBurst, heaviest_preset, kHeaviestPreset)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BarrageFrame, default_preset, kDefaultPreset)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BarrageFrame, heaviest_preset, kHeaviestPreset)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EndingSparksFrame, default_preset, kDefaultPreset)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EndingSparksFrame, heaviest_preset, kHeaviestPreset)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace voq

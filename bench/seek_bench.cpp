// A jump anywhere in a long replay: the run put back at the nearest kept
// copy and the log's frames run unseen to the target. The log is 20,000
// frames (six minutes and forty seconds) of the built-in player from the
// intro on, games, reports and title included.
#include <benchmark/benchmark.h>

#include <memory>

#include "autoplay/autoplay.h"
#include "loop/main_loop.h"
#include "replay/replay_seeker.h"

namespace voq::bench {
namespace {

constexpr int64_t kLogFrames = 20000;
constexpr uint32_t kSeed = 20240601;

std::unique_ptr<Run> StartedRun() {
  auto run = MakeRun();
  run->seed = kSeed;
  loop::FormCreate(*run);
  loop::StartLoop(*run);
  return run;
}

replay::InputReplay RecordLog() {
  auto run = StartedRun();
  autoplay::AutoplayState player{};
  replay::InputReplay log;
  for (int64_t frame = 1; frame <= kLogFrames; ++frame) {
    autoplay::DriveAutoplay(*run, player);
    const replay::InputSample sample = replay::SampleInput(run->loop.Input);
    if (log.Entries.empty() || !(log.Entries.back().State == sample)) {
      log.Entries.push_back({frame, sample});
    }
    loop::RunFrame(*run);
  }
  return log;
}

// The log played through once, as a viewer that has shown it: its copies kept.
struct PlayedReplay {
  std::unique_ptr<Run> run = StartedRun();
  replay::InputReplay replay = RecordLog();
  replay::ReplaySeeker seeker;
  PlayedReplay() {
    seeker.Begin(*run);
    replay::SeekReplay(*run, replay, seeker, kLogFrames);
  }
  int64_t SeekTo(int64_t target) { return replay::SeekReplay(*run, replay, seeker, target); }
};

// Jumps between targets spread over the whole log, each a seek from where
// the last one left the run, as a viewer scrubbing back and forth does.
void BM_SeekInALongReplay(benchmark::State& state) {
  PlayedReplay played;
  int64_t target = 0;
  for (auto _ : state) {
    target = (target + 7919) % kLogFrames;  // a prime stride: every part of the log
    benchmark::DoNotOptimize(played.SeekTo(target));
  }
  state.counters["copies"] = static_cast<double>(played.seeker.KeptCount());
  state.counters["spacing"] = static_cast<double>(played.seeker.Spacing());
}
BENCHMARK(BM_SeekInALongReplay)->Unit(benchmark::kMillisecond);

// The longest jump there is: to the frame before a kept copy, from the one
// before it.
void BM_SeekWorstCase(benchmark::State& state) {
  PlayedReplay played;
  const int64_t target = kLogFrames - 1;
  for (auto _ : state)
    benchmark::DoNotOptimize(played.SeekTo(target));
  state.counters["rerun"] = static_cast<double>(target % played.seeker.Spacing());
}
BENCHMARK(BM_SeekWorstCase)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace voq::bench

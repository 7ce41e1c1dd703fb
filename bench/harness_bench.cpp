// What a headless run adds around the game's own frame: the state-dump line
// with its frame hash, the window picture a screenshot starts from, and whole
// headless frames of the built-in player with and without a dump.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "app/session.h"
#include "loop/headless_platform.h"
#include "replay/state_dump.h"
#include "run.h"
#include "window/picture.h"

namespace voq::bench {
namespace {

void BM_StateDumpLine(benchmark::State& state) {
  auto run = MakeRun();
  std::array<char, replay::kDumpLineCapacity> line;
  for (auto _ : state) {
    benchmark::DoNotOptimize(replay::FormatStateDump(*run, 1, line));
  }
}
BENCHMARK(BM_StateDumpLine);

void BM_ComposeWindowPicture(benchmark::State& state) {
  auto run = MakeRun();
  auto picture = std::make_unique<window::WindowPicture>();
  for (auto _ : state) {
    window::ComposeWindowPicture(run->render.BackBuffer.data(), *picture);
    benchmark::DoNotOptimize(picture->data());
  }
}
BENCHMARK(BM_ComposeWindowPicture);

// Whole headless runs of the built-in player from the intro through its
// games; the figure per iteration divided by the frames is one frame's cost.
void BM_HeadlessAutoplay(benchmark::State& state) {
  constexpr int64_t kFrames = 3000;
  const bool dump = state.range(0) != 0;
  for (auto _ : state) {
    settings::CommandLine options;
    options.Headless = true;
    options.Autoplay = true;
    options.Frames = kFrames;
    if (dump) options.DumpPath = "/dev/null";
    loop::HeadlessPlatform platform;
    app::Session session(options, 1, nullptr, false);
    std::string error;
    if (!session.Prepare(error)) state.SkipWithError(error.c_str());
    session.CreateRun(platform, nullptr);
    benchmark::DoNotOptimize(session.Play());
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(kFrames),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeadlessAutoplay)->Arg(0)->Arg(1)->ArgNames({"dump"})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace voq::bench

// What a headless run adds around the game's own frame: the state-dump line
// with its frame hash, the window picture a screenshot starts from, and whole
// headless frames of the built-in player with and without a dump.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "run.h"
#include "shell/headless_platform.h"
#include "shell/picture.h"
#include "shell/session.h"
#include "shell/state_dump.h"

namespace voq::shell {
namespace {

void BM_StateDumpLine(benchmark::State& state) {
  auto run = MakeRun();
  std::array<char, kDumpLineCapacity> line;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatStateDump(*run, 1, line));
  }
}
BENCHMARK(BM_StateDumpLine);

void BM_ComposeWindowPicture(benchmark::State& state) {
  auto run = MakeRun();
  auto picture = std::make_unique<WindowPicture>();
  for (auto _ : state) {
    ComposeWindowPicture(run->render.BackBuffer.data(), *picture);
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
    CommandLine options;
    options.Headless = true;
    options.Autoplay = true;
    options.Frames = kFrames;
    if (dump) options.DumpPath = "/dev/null";
    HeadlessPlatform platform;
    Session session(options, 1, nullptr, false);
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
}  // namespace voq::shell

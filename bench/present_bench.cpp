// What the window costs the CPU each frame in the default presenter: the
// playfield converted and scaled into a window-sized buffer by the same code
// that writes the window surface; the whole window for the frames after a
// resize or expose; and a frame of play, found and drawn as the window does.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "frame_replay.h"
#include "loop/input_handlers.h"
#include "loop/main_loop.h"
#include "render/render_state.h"
#include "run.h"
#include "window/client_area.h"
#include "window/frame_changes.h"
#include "window/window_scaler.h"

namespace voq::bench {
namespace {

struct BenchWindow {
  explicit BenchWindow(int32_t scale)
      : pixels(static_cast<size_t>(window::kClientWidth * scale) * (window::kClientHeight * scale)),
        frame(render::kBackBufferBytes) {
    window = {pixels.data(), window::kClientWidth * scale, window::kClientWidth * scale,
              window::kClientHeight * scale, window::PixelFormat32{}};
    layout = window::ComputeWindowLayout(window.Width, window.Height);
    std::mt19937 random(1);
    for (uint8_t& byte : frame)
      byte = static_cast<uint8_t>(random());
    window::DrawWholeWindow(window, layout, frame.data());
  }

  std::vector<uint32_t> pixels;
  std::vector<uint8_t> frame;
  window::WindowPixels window;
  window::WindowLayout layout;
};

// One frame's presentation at its most: every playfield pixel changed,
// 320x320 frame pixels each a scale x scale block. Bytes: what is written to the window.
void PresentScale(benchmark::State& state, int32_t scale) {
  BenchWindow bench(scale);
  window::FrameChanges all;
  window::MarkWholeFrameChanged(all);
  for (auto _ : state) {
    window::DrawFrameChanges(bench.window, bench.layout, bench.frame.data(), all);
    benchmark::DoNotOptimize(bench.pixels.data());
    benchmark::ClobberMemory();
  }
  const int64_t written = int64_t{render::kScreenWidth} * render::kScreenHeight * scale * scale * 4;
  state.SetBytesProcessed(state.iterations() * written);
}

void BM_PresentScale2(benchmark::State& state) {
  PresentScale(state, 2);
}

void BM_PresentScale3(benchmark::State& state) {
  PresentScale(state, 3);
}

void BM_PresentWholeWindow(benchmark::State& state) {
  BenchWindow bench(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    window::DrawWholeWindow(bench.window, bench.layout, bench.frame.data());
    benchmark::DoNotOptimize(bench.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bench.pixels.size() * 4));
}

using Frame = std::array<uint8_t, render::kBackBufferBytes>;

// Two frames in a row of the built-in player's game, well into its waves.
std::array<std::unique_ptr<Frame>, 2> PlayedFrames() {
  std::array<std::unique_ptr<Frame>, 2> frames;
  bench::PlayBuiltInGame(bench::kSeed, bench::kDefaultPreset, 1500, [&](const Run& run, int32_t i) {
    frames[static_cast<size_t>(i % 2)] = std::make_unique<Frame>(run.render.BackBuffer);
  });
  return frames;
}

// What the window does with a frame of play: find what changed since the
// frame shown and draw only that, at scale 1, the two played frames taking
// turns. With cold = 1 the caches are flushed first, untimed, as a frame's
// sleep among other programs leaves them, all but the frame just drawn.
void BM_PresentPlayedFrame(benchmark::State& state) {
  const auto frames = PlayedFrames();
  if (frames[0] == nullptr || frames[1] == nullptr) {
    state.SkipWithError("the game ended early");
    return;
  }
  BenchWindow bench(1);
  auto shown = std::make_unique<Frame>(*frames[1]);
  window::FrameChanges changes;
  std::vector<uint8_t> flush(size_t{48} << 20);
  auto drawn = std::make_unique<Frame>();
  size_t turn = 0;
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      for (size_t i = 0; i < flush.size(); i += 64)
        flush[i] = static_cast<uint8_t>(flush[i] + 1);
      std::memcpy(drawn->data(), frames[turn]->data(), drawn->size());  // just drawn: in the cache
      benchmark::ClobberMemory();
      state.ResumeTiming();
    }
    const uint8_t* frame = cold ? drawn->data() : frames[turn]->data();
    window::FindFrameChanges(frame, shown->data(), changes);
    window::DrawFrameChanges(bench.window, bench.layout, frame, changes);
    benchmark::DoNotOptimize(bench.pixels.data());
    benchmark::ClobberMemory();
    turn ^= 1;
  }
}

BENCHMARK(BM_PresentScale2);
BENCHMARK(BM_PresentScale3);
BENCHMARK(BM_PresentWholeWindow)->ArgName("scale")->Arg(2);
BENCHMARK(BM_PresentPlayedFrame)->ArgName("cold")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentPlayedFrame)
    ->ArgName("cold")
    ->Arg(1)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace voq::bench

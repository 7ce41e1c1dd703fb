// What the window costs the CPU each frame in the default presenter: the
// playfield converted and scaled into a window-sized buffer by the same code
// that writes the window surface; the whole window for the frames after a
// resize or expose.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "render/render_state.h"
#include "shell/input_handlers.h"
#include "shell/window_scaler.h"

namespace voq::shell {
namespace {

struct BenchWindow {
  explicit BenchWindow(int32_t scale)
      : pixels(static_cast<size_t>(kClientWidth * scale) * (kClientHeight * scale)),
        frame(render::kBackBufferBytes) {
    window = {pixels.data(), kClientWidth * scale, kClientWidth * scale, kClientHeight * scale,
              PixelFormat32{}};
    layout = ComputeWindowLayout(window.Width, window.Height);
    std::mt19937 random(1);
    for (uint8_t& byte : frame)
      byte = static_cast<uint8_t>(random());
    DrawWholeWindow(window, layout, frame.data());
  }

  std::vector<uint32_t> pixels;
  std::vector<uint8_t> frame;
  WindowPixels window;
  WindowLayout layout;
};

// One frame's presentation at its most: every playfield pixel changed,
// 320x320 frame pixels each a scale x scale block. Bytes: what is written to the window.
void PresentScale(benchmark::State& state, int32_t scale) {
  BenchWindow bench(scale);
  FrameChanges all;
  MarkWholeFrameChanged(all);
  for (auto _ : state) {
    DrawFrameChanges(bench.window, bench.layout, bench.frame.data(), all);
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
    DrawWholeWindow(bench.window, bench.layout, bench.frame.data());
    benchmark::DoNotOptimize(bench.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bench.pixels.size() * 4));
}

BENCHMARK(BM_PresentScale2);
BENCHMARK(BM_PresentScale3);
BENCHMARK(BM_PresentWholeWindow)->ArgName("scale")->Arg(2);

}  // namespace
}  // namespace voq::shell

// The renderer's hot paths: each blitter, fills, lines, text, every screen
// filter over the whole picture, and a plain copy of the frame as the floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "assets/assets.h"
#include "base/random.h"
#include "render/blit.h"
#include "render/screen_filter.h"
#include "render/sprite_rects.h"
#include "render/sprite_sheet.h"
#include "render/text.h"

namespace voq::render {
namespace {

using base::Random;
using base::Rng;
using base::SeedRandom;

// A renderer with a noisy sheet (about a quarter of it pure black, so the
// masked copy has holes to skip) and a noisy frame.
std::unique_ptr<RenderState> MakeBenchRenderer() {
  auto r = std::make_unique<RenderState>();
  Rng rng;
  SeedRandom(rng, 1);
  auto pixels = std::make_unique<uint8_t[]>(kSheetBytes);
  for (int32_t i = 0; i < kSheetPixels; ++i) {
    const bool black = Random(rng, 4) == 0;
    for (int32_t c = 0; c < 3; ++c) {
      pixels[static_cast<size_t>(i * 3 + c)] = black ? 0 : static_cast<uint8_t>(Random(rng, 256));
    }
  }
  LoadSpriteSheet(*r, pixels.get());
  FillClampTable(*r);
  for (uint8_t& v : r->BackBuffer)
    v = static_cast<uint8_t>(Random(rng, 256));
  r->Display = {render::BackgroundStyle::Clear, render::ParticleStyle::Dots,
                render::SpriteStyle::Additive, 8, 2};
  return r;
}

// Draws a w x h copy at a spread of positions, a few of them cut at the edges.
template <typename Copy>
void RunSheetCopy(benchmark::State& state, int32_t w, int32_t h, Copy copy) {
  auto r = MakeBenchRenderer();
  int32_t i = 0;
  for (auto _ : state) {
    const int32_t x = (i * 37) % 340 - 10;
    const int32_t y = (i * 53) % 340 - 10;
    copy(*r, 64, 112, w, h, x, y);
    ++i;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}

void BM_BlitMasked32(benchmark::State& state) {
  RunSheetCopy(state, 32, 32, BlitMasked);
}
void BM_BlitAdd32(benchmark::State& state) {
  RunSheetCopy(state, 32, 32, BlitAdd);
}
void BM_BlitAddMaskRGBGlyph(benchmark::State& state) {
  RunSheetCopy(state, 8, 8,
               [](RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                  int32_t y) { BlitAddMaskRGB(r, sx, sy, w, h, x, y, 0xFF, 0x80, 0xFF); });
}
void BM_BlitMaskedBoss96(benchmark::State& state) {
  RunSheetCopy(state, 96, 96, BlitMasked);
}

// The masked copy on the game's own art: the player's shots and every enemy
// kind, spread over the field as in a busy wave, some cut at the edges.
void BM_BlitMaskedGameArt(benchmark::State& state) {
  auto r = MakeBenchRenderer();
  LoadSpriteSheet(*r, assets::SpriteSheetPixels().Data);
  constexpr int32_t kFirst = 1, kLast = 15;  // shots 1..4, enemies 5..15 (16 is the boss)
  int64_t pixels = 0;
  int32_t i = 0;
  for (auto _ : state) {
    for (int32_t id = kFirst; id <= kLast; ++id, ++i) {
      const SpriteRect& s = SpriteRects[static_cast<size_t>(id)];
      BlitMasked(*r, s.X, s.Y, s.W, s.H, (i * 37) % 340 - 10, (i * 53) % 340 - 10);
      pixels += s.W * s.H;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(pixels);
}

void BM_BlitAddScaled(benchmark::State& state) {
  auto r = MakeBenchRenderer();
  const auto size = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    BlitAddScaled(*r, 64, 112, 32, 32, 144, 144, size, size);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * std::min(size, 320) * std::min(size, 320));
}

void BM_DrawTextLine(benchmark::State& state) {
  auto r = MakeBenchRenderer();
  for (auto _ : state) {
    DrawText(*r, 0, 20, "sc 0000012340   hi 0000100000 count:1234");
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 40);
}

void BM_FillRectFullScreen(benchmark::State& state) {
  auto r = MakeBenchRenderer();
  const bool additive = state.range(0) != 0;
  for (auto _ : state) {
    FillRect(*r, 0, 0, 320, 320, 3, 2, 1, additive);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBackBufferBytes);
}

void BM_ShadeRectFullScreen(benchmark::State& state) {
  auto r = MakeBenchRenderer();
  for (auto _ : state) {
    ShadeRect(*r, 0, 0, 320, 320, 8, 8, 8, false);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBackBufferBytes);
}

void BM_DrawLine320(benchmark::State& state) {
  auto r = MakeBenchRenderer();
  int32_t y = 0;
  for (auto _ : state) {
    DrawLine(*r, 0, y, 319, 319 - y, 96, 96, 96, true);
    y = (y + 1) % 320;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 320);
}

void BM_DrawGradientLine320(benchmark::State& state) {
  auto r = MakeBenchRenderer();
  int32_t y = 0;
  for (auto _ : state) {
    DrawGradientLine(*r, 0, y, 319, y, 0, 128, 0, 0, 0, 64, true);
    y = (y + 1) % 320;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 320);
}

// A screenful of particle streaks as the heaviest preset draws them: 1024
// additive lines of 32 to 96 points in every direction, fading to black,
// some of them cut by an edge.
void BM_ParticleStreaks(benchmark::State& state) {
  struct Streak {
    int32_t X0, Y0, X1, Y1, Red, Green, Blue;
  };
  constexpr int32_t kStreaks = 1024;
  auto streaks = std::make_unique<Streak[]>(kStreaks);
  Rng rng;
  SeedRandom(rng, 3);
  int64_t points = 0;
  for (int32_t i = 0; i < kStreaks; ++i) {
    const int32_t length = 32 + Random(rng, 65);
    const int32_t dx = Random(rng, 2 * length + 1) - length;
    const int32_t dy = (Random(rng, 2) == 0 ? -1 : 1) * (length - std::abs(dx) / 2);
    const int32_t x0 = 8 + Random(rng, 304), y0 = 8 + Random(rng, 304);
    streaks[static_cast<size_t>(i)] = {x0, y0, x0 + dx, y0 + dy, 255, Random(rng, 256), 0};
    points += std::max(std::abs(dx), std::abs(dy)) + 1;
  }
  auto r = MakeBenchRenderer();
  for (auto _ : state) {
    for (int32_t i = 0; i < kStreaks; ++i) {
      const Streak& s = streaks[static_cast<size_t>(i)];
      DrawGradientLine(*r, s.X0, s.Y0, s.X1, s.Y1, s.Red, s.Green, s.Blue, 0, 0, 0, true);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * points);
}

void BM_PutPixelAdditive(benchmark::State& state) {
  auto r = MakeBenchRenderer();
  int32_t i = 0;
  for (auto _ : state) {
    PutPixel(*r, (i * 7) % 330 - 5, (i * 13) % 330 - 5, 40, 80, 120, true);
    ++i;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

// One filter over the whole screen, again and again; the vector path is
// the one the game takes where the target has it.
void RunScreenFilter(benchmark::State& state, FilterPath path) {
  auto r = MakeBenchRenderer();
  const auto mode = ScreenFilter{static_cast<int32_t>(state.range(0))};
  for (auto _ : state) {
    ApplyScreenFilterBy(path, *r, mode, 0, kScreenHeight);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBackBufferBytes);
}

void BM_ScreenFilter(benchmark::State& state) {
  RunScreenFilter(state, FilterPath::Vector);
}
// The same filters by their portable path, which targets without SSE2 take.
void BM_ScreenFilterPortable(benchmark::State& state) {
  RunScreenFilter(state, FilterPath::Portable);
}

void EveryFilterMode(benchmark::internal::Benchmark* b) {
  b->ArgName("mode");
  for (const ScreenFilter mode :
       {ScreenFilter::Clear, ScreenFilter::Halve, ScreenFilter::Smear, ScreenFilter::Blur,
        ScreenFilter::QuarterBlurWrap, ScreenFilter::DarkQuarterBlurWrap, ScreenFilter::BlurWrap,
        ScreenFilter::BrightBlurWrap, ScreenFilter::BlurLow7Bits, ScreenFilter::Warning,
        ScreenFilter::ClearRows, ScreenFilter::Fire})
    b->Arg(static_cast<int32_t>(mode));
}

// The memory floor: one plain copy of the whole frame.
void BM_CopyFrame(benchmark::State& state) {
  auto from = std::make_unique<uint8_t[]>(kBackBufferBytes);
  auto to = std::make_unique<uint8_t[]>(kBackBufferBytes);
  std::memset(from.get(), 7, kBackBufferBytes);
  for (auto _ : state) {
    std::memcpy(to.get(), from.get(), kBackBufferBytes);
    benchmark::DoNotOptimize(to.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBackBufferBytes);
}

// The same copy as a loop of 64-bit words: on some machines the C library's
// memcpy takes a slow path for a buffer of this size, and this shows what
// moving the bytes through the cache costs.
void BM_CopyFrameByWords(benchmark::State& state) {
  constexpr size_t kWords = kBackBufferBytes / sizeof(uint64_t);
  auto from = std::make_unique<uint64_t[]>(kWords);
  auto to = std::make_unique<uint64_t[]>(kWords);
  for (auto _ : state) {
    for (size_t i = 0; i < kWords; ++i) {
      to[i] = from[i];
      benchmark::DoNotOptimize(to[i]);  // keeps the loop from becoming a memcpy call
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBackBufferBytes);
}

BENCHMARK(BM_BlitMasked32);
BENCHMARK(BM_BlitAdd32);
BENCHMARK(BM_BlitAddMaskRGBGlyph);
BENCHMARK(BM_BlitMaskedBoss96);
BENCHMARK(BM_BlitMaskedGameArt);
BENCHMARK(BM_BlitAddScaled)->Arg(64)->Arg(304);
BENCHMARK(BM_DrawTextLine);
BENCHMARK(BM_FillRectFullScreen)->ArgName("additive")->Arg(0)->Arg(1);
BENCHMARK(BM_ShadeRectFullScreen);
BENCHMARK(BM_DrawLine320);
BENCHMARK(BM_DrawGradientLine320);
BENCHMARK(BM_ParticleStreaks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PutPixelAdditive);
BENCHMARK(BM_ScreenFilter)->Apply(EveryFilterMode);
BENCHMARK(BM_ScreenFilterPortable)->Apply(EveryFilterMode);
BENCHMARK(BM_CopyFrame);
BENCHMARK(BM_CopyFrameByWords);

}  // namespace
}  // namespace voq::render

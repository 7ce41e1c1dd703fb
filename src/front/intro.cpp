#include "front/intro.h"

#include <cmath>

#include "base/angle.h"
#include "base/random.h"
#include "front/round_half_even.h"
#include "render/blit.h"
#include "render/screen_filter.h"
#include "render/text.h"
#include "run.h"

namespace voq::front {

namespace {

constexpr int32_t kLastIntroTick = 400;   // tick 401 hands over to the title
constexpr int32_t kContentEndTick = 364;  // from here the band stays black
constexpr int32_t kFadeInTicks = 64;
constexpr int32_t kFadeOutStartTick = 300;
constexpr int32_t kFadeStep = 4;  // darkening per tick of the fades

constexpr int32_t kBandTop = 138;
constexpr int32_t kBandRows = 45;   // rows 138..182 are cleared and blurred
constexpr int32_t kShadeRows = 44;  // the fades cover rows 138..181
using render::ScreenFilter;

// The rotating figure: 8 rings of 10 lines around the centre of the screen.
constexpr int32_t kFigureTimeBase = 585;
constexpr int32_t kFigureRings = 8;
constexpr int32_t kLinesPerRing = 10;
constexpr int32_t kFigureCentre = 160;

// The ghost credit jitters around pixel (70..73, 156..163), its brighter copy
// around (71..72, 158..161); the clean credit sits still in cell (9, 20).
constexpr int32_t kCleanCreditColumn = 9;
constexpr int32_t kCleanCreditRow = 20;

// Glitch lines: dark red verticals between rows 139 and 181, or a grey horizontal.
constexpr int32_t kGlitchTop = 139;
constexpr int32_t kGlitchBottom = 181;

// A colour from the sine table, 32..96.
int32_t SineShade(int32_t angle) {
  return (base::SineTable[static_cast<uint32_t>(angle) & base::kAngleMask] / 1024 + 128) / 2;
}

void DrawFigure(Run& run, int32_t tick) {
  const int32_t t = tick + kFigureTimeBase;
  for (int32_t k = 1; k <= kFigureRings; ++k) {
    const double a = t * k * 0.015 - 0.05;
    const double b = t * k * 0.005 - 0.05;
    for (int32_t j = 0; j < kLinesPerRing; ++j) {
      const int32_t c1 = SineShade(t + j);
      const int32_t c2 = SineShade(t + k + j);
      const int32_t x0 = kFigureCentre + 4 * RoundHalfToEven(32 * std::sin(j / 7.0 + a));
      const int32_t y0 = kFigureCentre + RoundHalfToEven(32 * std::cos((j / 6.0 + a) * 0.6454)) / 2;
      const int32_t x1 = kFigureCentre + 3 * RoundHalfToEven(64 * std::sin(j / 6.0 + b));
      const int32_t y1 = kFigureCentre + RoundHalfToEven(64 * std::cos((j / 5.0 + b) * 0.6454)) / 3;
      const int32_t blue = 16 * k - 1;
      render::DrawGradientLine(run.render, x0, y0, x1, y1, c2, 128 - c1, blue, 128 - c2, c1, blue,
                               true);
    }
  }
}

// The ghost credit: two jittering grey copies of the 2001 line.
void DrawGhostCredit(Run& run) {
  int32_t y = 156 + base::Random(run.rng, 8);
  int32_t x = 70 + base::Random(run.rng, 4);
  render::DrawTextRGB(run.render, x, y, IntroCredit2001, 128, 128, 128);
  y = 158 + base::Random(run.rng, 4);
  x = 71 + base::Random(run.rng, 2);
  render::DrawTextRGB(run.render, x, y, IntroCredit2001, 192, 192, 192);
}

void DrawGlitch(Run& run) {
  if (base::Random(run.rng, 3) < 2) {
    const int32_t x = 20 + base::Random(run.rng, 280);
    render::DrawLine(run.render, x, kGlitchTop, x, kGlitchBottom, 160, 0, 0, true);
  } else {
    const int32_t y = 150 + base::Random(run.rng, 20);
    render::DrawLine(run.render, 0, y, render::kScreenWidth - 1, y, 96, 96, 96, true);
  }
}

void DarkenBand(Run& run, int32_t v) {
  render::ShadeRect(run.render, 0, kBandTop, render::kScreenWidth, kShadeRows, v, v, v, false);
}

}  // namespace

void IntroScene(Run& run) {
  const int32_t tick = run.loop.SceneTick;
  if (tick > kLastIntroTick || run.loop.Input.MouseRight) {
    loop::ChangeScene(run.loop, loop::Scene::Title);
    return;
  }
  render::ApplyScreenFilter(run.render, ScreenFilter::ClearRows, kBandTop, kBandRows);
  if (tick < kContentEndTick) {
    DrawFigure(run, tick);
    DrawGhostCredit(run);
    render::ApplyScreenFilter(run.render, ScreenFilter::Blur, kBandTop, kBandRows);
    render::DrawText(run.render, kCleanCreditColumn, kCleanCreditRow, IntroCredit2002);
    DrawGlitch(run);
  }
  if (tick < kFadeInTicks) DarkenBand(run, 255 - kFadeStep * tick);
  if (tick > kFadeOutStartTick && tick < kContentEndTick) {
    DarkenBand(run, kFadeStep * (tick - kFadeOutStartTick));
  }
}

}  // namespace voq::front

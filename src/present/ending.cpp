#include "present/ending.h"

#include <algorithm>

#include "base/angle.h"
#include "base/random.h"
#include "base/sound.h"
#include "effects/effect_tables.h"
#include "present/playfield.h"
#include "render/screen_filter.h"
#include "render/text.h"
#include "run.h"

namespace voq::present {

// The staff roll. The handles are the team's own; the studio is the one the intro
// and the title menu credit.
const std::array<std::string_view, 16> CreditLines = {
    "     V   O   Q",
    "planner",
    "programer",
    "  kestrel.k",
    "test player",
    "  mochibee",
    "  quartzfox",
    "  hanagumo",
    "  tinplate",
    "  dusk.runner",
    "   ",
    "special thanks to",
    "  every pilot who came back",
    "  ",
    "thank you for your playing",
    "voqworks studio  2002",
};

const std::array<int, 16> CreditStart = {
    120, 400, 432, 464, 764, 796, 828, 860, 892, 924, 956, 1256, 1288, 1320, 1352, 1700,
};

namespace {

constexpr int32_t kClosingLine = 15;

// The timeline, in scene ticks, after the staff roll (kStaffRollTicks).
constexpr int32_t kEndingTicks = 2200;
constexpr int32_t kShakeFrom = 2000;  // the closing line alone until then,
constexpr int32_t kMeltFrom = 2020;   // shaking in fire until then, melting after
constexpr int32_t kLineTicks = 310;   // a line climbs from row 311 to row 2
constexpr int32_t kLineStartRow = 311;

constexpr int32_t kRollTrailSetting = 4;  // short trails for the sparks; kept after the scene

constexpr int32_t kTextX = 80;
constexpr int32_t kClosingY = 160;

// Rows where a line fades: in at the bottom, out near the top.
constexpr int32_t kFadeOutBelow = 64;
constexpr int32_t kFadeInAbove = 296;
constexpr int32_t kMistAbove = 256;  // below this row the lines rise out of the mist
constexpr int32_t kSparkRow = 256;   // lines throw off sparks crossing it
constexpr int32_t kSparkBand = 248;

constexpr int32_t kFireBandTop = 148;  // the closing line's fire band, rows 148..187
constexpr int32_t kFireBandRows = 40;
constexpr int32_t kHazeRows = 280;  // the heaviest presets haze the picture over it

using render::ScreenFilter;

constexpr int32_t kPointerCentre = 16;  // from the pointer's cell to the glow's centre

void FreeTheField(Run& run) {
  for (game::ObjectRecord& shot : run.game.Shots)
    shot.Kind = game::kFreeKind;
  for (game::ObjectRecord& enemy : run.game.Enemies)
    enemy.Kind = game::kFreeKind;
  effects::ClearEffects(run);  // particles of the boss's end keep flying
}

void RedrawField(Run& run) {
  render::ApplyScreenFilter(run.render, ScreenFilter::Clear, 0, 0);
  effects::UpdateEffects(run);
  DrawPlayfield(run);
}

void PaintGlow(Run& run) {
  const loop::InputState& in = run.loop.Input;
  if (!in.MouseLeft) return;
  const int32_t kind =
      run.loop.FrameCounter % 2 == 0 ? effects::kGlowKind : effects::kOtherGlowKind;
  const int32_t x = base::SubPixels(in.MouseX + kPointerCentre);
  const int32_t y = base::SubPixels(in.MouseY + kPointerCentre);
  effects::SpawnEffect(run, kind, x, y, 0, 0, 0);
}

int32_t BrightnessAt(int32_t y) {
  if (y < kFadeOutBelow) return 4 * y;
  if (y > kFadeInAbove) return 16 * (kLineStartRow + 1 - y);
  return 255;
}

// A reddish shadow one pixel down and right, the line itself over it.
void DrawShadowedLine(Run& run, int32_t y, std::string_view text, int32_t b) {
  const auto bright = static_cast<uint8_t>(b);
  const auto half = static_cast<uint8_t>(b / 2);
  render::DrawTextRGB(run.render, kTextX + 1, y + 1, text, bright, half, half);
  render::DrawTextRGB(run.render, kTextX, y, text, bright, bright, bright);
}

void FilterRows(Run& run, ScreenFilter mode, int32_t firstRow, int32_t wanted) {
  const int32_t rows = std::min(wanted, render::kScreenHeight - 1 - firstRow);
  if (rows > 0) render::ApplyScreenFilter(run.render, mode, firstRow, rows);
}

// Where the text lit row 256 white, sparks fly off to both sides and a teal drop falls.
void ThrowSparks(Run& run) {
  const auto& buffer = run.render.BackBuffer;
  for (int32_t px = 0; px < render::kScreenWidth; ++px) {
    const size_t blue = static_cast<size_t>(kSparkRow * render::kScreenWidth + px) * 3;
    if (buffer[blue] != 255) continue;
    const int32_t x = base::SubPixels(px);
    // A white spark to the left, then one to the right, each at its own speed.
    effects::ParticleSpec spark = {.X = x,
                                   .Y = 16384,
                                   .Angle = base::kAngleLeft,
                                   .Speed = 0,
                                   .Start = {255, 255, 255},
                                   .End = {255, 0, 0},
                                   .FadeFrames = 8,
                                   .DimStep = 32,
                                   .Gravity = 0,
                                   .Life = 16};
    spark.Speed = base::Random(run.rng, 80);
    effects::SpawnParticle(run, spark);
    spark.Angle = base::kAngleRight;
    spark.Speed = base::Random(run.rng, 80);
    effects::SpawnParticle(run, spark);
    effects::SpawnParticle(run, {.X = x,
                                 .Y = 16448,
                                 .Angle = 664,
                                 .Speed = 32,
                                 .Start = {0, 128, 128},
                                 .End = {0, 0, 128},
                                 .FadeFrames = 32,
                                 .DimStep = 4,
                                 .Gravity = 0,
                                 .Life = 8});
  }
}

void DrawCreditLine(Run& run, int32_t y, std::string_view text) {
  DrawShadowedLine(run, y, text, BrightnessAt(y));
  if (y > kMistAbove) {
    FilterRows(run, ScreenFilter::Blur, y - 1, 10);
    FilterRows(run, ScreenFilter::Smear, y, 8);
  } else if (y > kSparkBand) {
    ThrowSparks(run);
    render::ApplyScreenFilter(run.render, ScreenFilter::Blur, kSparkRow + 1, y - kSparkBand);
  }
}

void RollCredits(Run& run, int32_t t) {
  run.render.Display.TrailSetting = kRollTrailSetting;
  RedrawField(run);
  PaintGlow(run);
  for (size_t i = 0; i < CreditLines.size(); ++i) {
    const int32_t since = t - CreditStart[i];
    if (since >= 0 && since < kLineTicks)
      DrawCreditLine(run, kLineStartRow - since, CreditLines[i]);
  }
}

void DrawClosingLine(Run& run) {
  RedrawField(run);
  const int32_t amount = run.render.Display.ParticleAmount;
  if (amount == 6 || amount == 8)
    render::ApplyScreenFilter(run.render, ScreenFilter::Blur, 0, kHazeRows);
  render::DrawTextRGB(run.render, kTextX + 1, kClosingY + 1, CreditLines[kClosingLine], 255, 128,
                      128);
  render::DrawTextRGB(run.render, kTextX, kClosingY, CreditLines[kClosingLine], 255, 255, 255);
}

// The picture stays; the band burns and the line's shadow shakes in it.
void ShakeClosingLine(Run& run) {
  render::ApplyScreenFilter(run.render, ScreenFilter::Fire, kFireBandTop, kFireBandRows);
  const int32_t dy = base::Random(run.rng, 6);
  const int32_t dx = base::Random(run.rng, 6);
  render::DrawTextRGB(run.render, kTextX - 3 + dx, kClosingY - 3 + dy, CreditLines[kClosingLine],
                      255, 128, 128);
  render::DrawTextRGB(run.render, kTextX, kClosingY, CreditLines[kClosingLine], 255, 255, 255);
}

}  // namespace

void EndingStep(Run& run) {
  const int32_t t = run.loop.SceneTick;
  if (t > kEndingTicks || run.loop.Input.MouseRight) {
    loop::ChangeScene(run.loop, loop::Scene::AllClearReport);
    return;
  }
  if (t == 1) {
    FreeTheField(run);
    base::PlayMusic(run.sound, base::Music::Ending);
  }
  if (t <= kStaffRollTicks) {
    RollCredits(run, t);
  } else if (t < kShakeFrom) {
    DrawClosingLine(run);
  } else if (t < kMeltFrom) {
    ShakeClosingLine(run);
  } else {
    // Nothing is redrawn: the last picture blurs away.
    render::ApplyScreenFilter(run.render, ScreenFilter::Blur, kFireBandTop, kFireBandRows);
  }
}

}  // namespace voq::present

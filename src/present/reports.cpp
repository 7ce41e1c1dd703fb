#include "present/reports.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "base/angle.h"
#include "base/random.h"
#include "base/sound.h"
#include "base/units.h"
#include "effects/effect_tables.h"
#include "game/enemies.h"
#include "game/game.h"
#include "present/playfield.h"
#include "render/blit.h"
#include "render/pad_number.h"
#include "render/screen_filter.h"
#include "render/text.h"
#include "run.h"

namespace voq::present {

namespace {

constexpr int32_t kLastTick = 2000;      // the report gives way to the title after this
constexpr int32_t kSkipGuardTicks = 50;  // scene 8 ignores the right button before this tick
using render::ScreenFilter;

// The game-over timeline, in scene ticks.
constexpr int32_t kBurnFirstTick = 31;
constexpr int32_t kBurnLastTick = 119;
constexpr int32_t kGameOverFirstTick = 121;
constexpr int32_t kGameOverLastTick = 299;
constexpr int32_t kReportFirstTick = 300;
constexpr int32_t kFadeTicks = 256;  // a quarter of the screen darkens by 8 each tick
constexpr int32_t kFadeBandRows = 80;
constexpr int32_t kReportFadeStep = 8;
constexpr int32_t kFlashEvery = 8;
constexpr int32_t kFlashDrop = 4;
constexpr int32_t kHitSoundEvery = 3;
constexpr int32_t kSparkY = base::SubPixels(319);  // one pixel above the bottom edge
constexpr int32_t kSparkAngle = base::kAngleUp;
constexpr int32_t kSparkSpread = 64;

// Values of the finished game that the statistics lines show.
enum class Stat { Shield, HebPower, Kills, ShotsFired, ShotsMissed, HebFired, HebMissed, Layer };

enum class LineKind {
  Fixed,         // the text alone
  AllClearOnly,  // the text alone, in scene 8 only
  Statistic,     // the label and a padded number; scene 8 may add a bonus column
  Score,
  Rank,
};

struct ReportLine {
  int32_t ShownAfter;  // drawn while t is greater than this
  int32_t Col, Row;
  LineKind Kind;
  std::string_view Text;
  Stat Value = Stat::Shield;
  int32_t Layer = 0;        // which LayerBonusCount entry, for Stat::Layer
  int32_t Pad = 0;          // columns the number is right-aligned in
  int32_t BonusFactor = 0;  // scene 8's bonus column: the value times this (0: no column)
};

constexpr std::array<ReportLine, 21> kReportLines = {{
    {10, 2, 10, LineKind::Fixed, "result report"},
    {15, 5, 12, LineKind::Statistic, "   shield: ", Stat::Shield, 0, 8, 10000},
    {20, 5, 13, LineKind::Statistic, "HEB Power: ", Stat::HebPower, 0, 8, 50},
    {25, 5, 14, LineKind::Statistic, "shootdown: ", Stat::Kills, 0, 8, 100},
    {30, 5, 15, LineKind::AllClearOnly, "  special:            1000000"},
    {35, 2, 22, LineKind::Fixed, "combat report"},
    {40, 5, 24, LineKind::Statistic, "      use shot: ", Stat::ShotsFired, 0, 5},
    {45, 5, 25, LineKind::Statistic, "     miss shot: ", Stat::ShotsMissed, 0, 5},
    {50, 5, 26, LineKind::Statistic, "       use heb: ", Stat::HebFired, 0, 5},
    {55, 5, 27, LineKind::Statistic, "      miss heb: ", Stat::HebMissed, 0, 5},
    {60, 5, 29, LineKind::Statistic, "layer bonus  x2: ", Stat::Layer, 0, 4},
    {65, 5, 30, LineKind::Statistic, "layer bonus  x4: ", Stat::Layer, 1, 4},
    {70, 5, 31, LineKind::Statistic, "layer bonus  x6: ", Stat::Layer, 2, 4},
    {70, 5, 32, LineKind::Statistic, "layer bonus  x8: ", Stat::Layer, 3, 4},
    {75, 5, 33, LineKind::Statistic, "layer bonus x10: ", Stat::Layer, 4, 4},
    {80, 5, 34, LineKind::Statistic, "layer bonus x12: ", Stat::Layer, 5, 4},
    {85, 5, 35, LineKind::Statistic, "layer bonus x14: ", Stat::Layer, 6, 4},
    {90, 5, 36, LineKind::Statistic, "layer bonus x16: ", Stat::Layer, 7, 4},
    {95, 13, 5, LineKind::Score, "score:"},
    {100, 20, 6, LineKind::Rank, ""},
    {105, 10, 39, LineKind::Fixed, "push right trigger to skip..."},
}};
constexpr const ReportLine& kSkipHint = kReportLines.back();
static_assert(kSkipHint.Text.starts_with("push right trigger"));

constexpr std::array<std::string_view, front::kRankedSlots + 1> kRankTexts = {
    "rank is 1st", "rank is 2nd", "rank is 3rd", "rank is 4th",  "rank is 5th",    "rank is 6th",
    "rank is 7th", "rank is 8th", "rank is 9th", "rank is 10th", "out of rank...",
};

constexpr std::array<std::string_view, 9> kBlankPads = {
    "", " ", "  ", "   ", "    ", "     ", "      ", "       ", "        ",
};

// Light bar i brightens in colour i mod 4: dark red, green, blue, grey.
constexpr std::array<std::array<int32_t, 3>, 4> kLightBarColors = {{
    {28, 0, 0},
    {0, 24, 0},
    {0, 0, 32},
    {24, 24, 24},
}};
constexpr int32_t kMovingLightBars = kLightBars - 1;  // the last bar is started but never shown
constexpr int32_t kLightBarStart = 160;
constexpr int32_t kLightBarEnd = 320;
constexpr int32_t kLightBarWidth = 4;

int32_t StatValue(const game::GameState& g, const ReportLine& line) {
  switch (line.Value) {
    case Stat::Shield:
      return g.Shield;
    case Stat::HebPower:
      return g.HebPower;
    case Stat::Kills:
      return g.Kills;
    case Stat::ShotsFired:
      return g.ShotsFired;
    case Stat::ShotsMissed:
      return g.ShotsMissed;
    case Stat::HebFired:
      return g.HebFired;
    case Stat::HebMissed:
      return g.HebMissed;
    case Stat::Layer:
      return g.LayerBonusCount[line.Layer];
  }
  return 0;
}

std::string_view RankText(int32_t rank) {
  if (rank < 0 || rank >= static_cast<int32_t>(kRankTexts.size())) rank = front::kOutOfRank;
  return kRankTexts[rank];
}

// Builds the line's text; false when the line has nothing to show in this scene.
bool ComposeReportLine(const Run& run, const ReportLine& line, bool allClear,
                       render::TextBuffer& out) {
  render::ClearText(out);
  switch (line.Kind) {
    case LineKind::AllClearOnly:
      if (!allClear) return false;
      [[fallthrough]];
    case LineKind::Fixed:
      render::AppendText(out, line.Text);
      return true;
    case LineKind::Statistic: {
      const int32_t value = StatValue(run.game, line);
      render::AppendText(out, line.Text);
      render::PadNumber(out, kBlankPads[line.Pad], value);
      if (allClear && line.BonusFactor != 0) {
        render::AppendText(out, "  ");
        render::PadNumber(out, kBlankPads[line.Pad], value * line.BonusFactor);
      }
      return true;
    }
    case LineKind::Score:
      render::AppendText(out, line.Text);
      render::AppendNumber(out, run.game.GameScore);
      render::AppendText(out, "0");  // scores read ten times their stored value
      return true;
    case LineKind::Rank:
      render::AppendText(out, RankText(run.report.ReportRank));
      return true;
  }
  return false;
}

void DrawReportLine(Run& run, const ReportLine& line, int32_t t, bool allClear) {
  if (t <= line.ShownAfter) return;
  render::TextBuffer text;
  if (ComposeReportLine(run, line, allClear, text)) {
    render::DrawText(run.render, line.Col, line.Row, text.View());
  }
}

// The lines of the report revealed by t, one after another.
void DrawReportTexts(Run& run, int32_t t, bool allClear) {
  for (const ReportLine& line : kReportLines)
    DrawReportLine(run, line, t, allClear);
}

bool LeaveOnRequest(Run& run) {
  if (run.loop.SceneTick <= kLastTick && !run.loop.Input.MouseRight) return false;
  loop::ChangeScene(run.loop, loop::Scene::Title);
  return true;
}

// The base burns: the shield glow pulses, sparks fly up from the bottom and
// the enemies keep moving over the wreck.
void BurnBase(Run& run, int32_t tick) {
  game::GameState& g = run.game;
  if (tick % kFlashEvery == 0) g.ShieldFlash = 16 + base::Random(run.rng, 16);
  g.ShieldFlash = std::max(0, g.ShieldFlash - kFlashDrop);
  if (run.render.Display.ParticleMode != render::ParticleStyle::Off) {
    for (int32_t i = 0; i < 2; ++i) {
      const int32_t x = base::Random(run.rng, base::kFieldLimit);
      effects::SpawnSpark(run, x, kSparkY, kSparkAngle, kSparkSpread);
    }
  }
  game::AdvanceGameClock(run);
  game::UpdateEnemies(run);
  effects::UpdateEffects(run);
  render::ApplyScreenFilter(run.render, ScreenFilter::Clear, 0, 0);
  DrawPlayfield(run);
  if (tick % kHitSoundEvery == 0) base::PlaySfx(run.sound, base::Sfx::HitShield);
}

// The field stands still under a red and a blue copy of the words, a light grey one on top.
void ShowGameOver(Run& run) {
  game::AdvanceGameClock(run);
  effects::UpdateEffects(run);
  render::ApplyScreenFilter(run.render, ScreenFilter::Clear, 0, 0);
  DrawPlayfield(run);
  render::DrawTextRGB(run.render, 120, 153, "game  over", 255, 0, 0);
  render::DrawTextRGB(run.render, 121, 153, "game  over", 0, 0, 255);
  render::DrawTextRGB(run.render, 120, 152, "game  over", 192, 192, 192);
}

void FadeIntoReport(Run& run, int32_t t) {
  if (t < kFadeTicks) {
    render::ShadeRect(run.render, 0, kFadeBandRows * (t % 4), 320, kFadeBandRows, kReportFadeStep,
                      kReportFadeStep, kReportFadeStep, false);
  }
  DrawReportTexts(run, t, false);
}

// Direction first, then speed, then orientation: the order the generator is drawn in.
void LaunchLightBar(Run& run, LightBar& bar) {
  const int32_t sign = 2 * base::Random(run.rng, 2) - 1;
  const int32_t speed = 1 + base::Random(run.rng, 6);
  bar.Velocity = sign * speed;
}

void StartLightBars(Run& run) {
  for (LightBar& bar : run.report.LightBars) {
    LaunchLightBar(run, bar);
    bar.Position = kLightBarStart;
    bar.Horizontal = base::Random(run.rng, 2);
  }
}

void MoveAndDrawLightBars(Run& run) {
  for (int32_t i = 0; i < kMovingLightBars; ++i) {
    LightBar& bar = run.report.LightBars[i];
    bar.Position += bar.Velocity;
    if (bar.Position > kLightBarEnd || bar.Position < 0) {
      LaunchLightBar(run, bar);
      bar.Position = bar.Velocity < 0 ? kLightBarEnd : 0;
      bar.Horizontal = base::Random(run.rng, 2);
    }
    const std::array<int32_t, 3>& c = kLightBarColors[i % 4];
    if (bar.Horizontal == 1) {
      render::ShadeRect(run.render, 0, bar.Position, 320, kLightBarWidth, c[0], c[1], c[2], true);
    } else {
      render::ShadeRect(run.render, bar.Position, 0, kLightBarWidth, 320, c[0], c[1], c[2], true);
    }
  }
}

}  // namespace

// The lines' ticks count from the fade into the report.
int32_t GameOverSkipHintTick() {
  return kReportFirstTick + kSkipHint.ShownAfter + 1;
}

int32_t AllClearSkipHintTick() {
  return kSkipHint.ShownAfter + 1;
}

void GameOverReportStep(Run& run) {
  const int32_t tick = run.loop.SceneTick;
  if (LeaveOnRequest(run)) return;
  if (tick >= kBurnFirstTick && tick <= kBurnLastTick) {
    BurnBase(run, tick);
  } else if (tick >= kGameOverFirstTick && tick <= kGameOverLastTick) {
    ShowGameOver(run);
  } else if (tick >= kReportFirstTick) {
    FadeIntoReport(run, tick - kReportFirstTick);
  }
}

void AllClearReportStep(Run& run) {
  const int32_t tick = run.loop.SceneTick;
  if (tick == 1) {
    StartLightBars(run);
    base::PlayMusic(run.sound, base::Music::Stop);
  }
  // A button still held from the boss fight must not skip the report.
  if (tick < kSkipGuardTicks) run.loop.Input.MouseRight = false;
  if (LeaveOnRequest(run)) return;
  if (tick < 2) return;
  render::ApplyScreenFilter(run.render, ScreenFilter::Clear, 0, 0);
  DrawReportTexts(run, tick, true);
  if (tick > 2) MoveAndDrawLightBars(run);
}

}  // namespace voq::present

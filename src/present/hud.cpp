#include "present/hud.h"

#include "base/units.h"
#include "game/game.h"
#include "render/blit.h"
#include "render/pad_number.h"
#include "render/text.h"
#include "run.h"

namespace voq::present {

namespace {

using base::kFree;
constexpr std::string_view kScorePad = "000000000";
constexpr std::string_view kShownTimesTen = "0";  // scores are shown ten times their stored value

constexpr int32_t kHebReady = game::kHebCost;  // the gauge shows ready from a throw's cost up
constexpr int32_t kCountdownAlarm = 500;       // below this the countdown blinks red
constexpr int32_t kBossBarLimit = 256;         // a boss Hp at or above this means it cannot be hurt
constexpr int32_t kShieldTrackX = 232;
constexpr int32_t kShieldTrackWidth = 80;
constexpr int32_t kShieldBarRight = kShieldTrackX + kShieldTrackWidth;
constexpr int32_t kImpactDotRow = 19;

void DrawScoreLine(render::RenderState& r, int32_t col, std::string_view label, int32_t score) {
  render::TextBuffer text;
  render::ClearText(text);
  render::AppendText(text, label);
  render::PadNumber(text, kScorePad, score);
  render::AppendText(text, kShownTimesTen);
  render::DrawText(r, col, 0, text.View());
}

void DrawCombo(Run& run) {
  const game::GameState& g = run.game;
  render::TextBuffer text;
  render::ClearText(text);
  render::AppendText(text, "COMBO:");
  render::AppendNumber(text, g.Combo);
  render::AppendText(text, kShownTimesTen);
  render::DrawText(run.render, 2, 1, text.View());
  const int32_t t = g.ComboTimer;
  render::FillRect(run.render, 0, 8, t, 8, 192 - t, 80 + t, 128 + t, true);
}

void DrawHebGauge(Run& run) {
  const int32_t power = run.game.HebPower;
  const int32_t p = power / 8;
  if (power < kHebReady) {
    render::DrawText(run.render, 0, 2, "  wait  ");
    render::FillRect(run.render, 0, 16, p / 4, 8, 128, p / 2, p / 2, true);
  } else {
    render::DrawText(run.render, 0, 2, " - ok - ");
    render::FillRect(run.render, 0, 16, p / 4, 8, 32, 128, p - 64, true);
  }
}

void DrawStageCountdown(Run& run) {
  const int32_t r = game::kNormalPhaseFrames - run.game.GameTime;
  render::TextBuffer text;
  render::ClearText(text);
  render::AppendText(text, "count:");
  render::AppendNumber(text, r);
  render::DrawText(run.render, 30, 1, text.View());
  if (r < kCountdownAlarm) render::FillRect(run.render, 240, 8, 80, 8, 8 * (r % 32), 0, 0, true);
}

// Between stages the boss holds a huge Hp; its grey bar is clipped at the right edge.
void DrawBossStrength(Run& run) {
  render::DrawText(run.render, 30, 1, "count:boss");
  const int32_t h = run.game.Enemies[game::kBossSlot].Hp;
  if (h < kBossBarLimit) {
    render::FillRect(run.render, 240, 8, h, 8, 128, h, 255, true);
  } else {
    render::FillRect(run.render, 240, 8, h, 8, 128, 128, 128, true);
  }
}

// The shield grows to the left from x = 312 and turns from red to green as it fills;
// incoming impacts run along the same track toward it.
void DrawShieldTrack(Run& run) {
  const game::GameState& g = run.game;
  render::DrawText(run.render, 28, 2, "p");
  render::FillRect(run.render, kShieldTrackX, 16, kShieldTrackWidth, 8, 0, 32, 64, true);
  const int32_t s = g.Shield;
  render::FillRect(run.render, kShieldBarRight - s, 16, s, 8, 255 - 2 * s, 2 * s, s, true);
  render::DrawText(run.render, 39, 2, "d");
  for (const game::ImpactRecord& impact : g.Impacts) {
    if (impact.Kind == kFree) continue;
    render::PutPixel(run.render, kShieldTrackX + impact.Progress / 64, kImpactDotRow, 255, 255, 255,
                     false);
  }
}

}  // namespace

void DrawHud(Run& run) {
  game::GameState& g = run.game;
  if (g.HighScore < g.GameScore) g.HighScore = g.GameScore;
  DrawScoreLine(run.render, 10, "sc ", g.GameScore);
  DrawScoreLine(run.render, 24, "hi ", g.HighScore);
  DrawCombo(run);
  DrawHebGauge(run);
  if (g.BossPhase) {
    DrawBossStrength(run);
  } else {
    DrawStageCountdown(run);
  }
  DrawShieldTrack(run);
}

}  // namespace voq::present

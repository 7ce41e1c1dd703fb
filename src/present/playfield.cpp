#include "present/playfield.h"

#include "base/random.h"
#include "base/units.h"
#include "game/boss.h"
#include "game/enemies.h"
#include "present/effects.h"
#include "render/blit.h"
#include "render/screen_filter.h"
#include "render/text.h"
#include "run.h"

namespace voq::present {

namespace {

using base::kFree;
constexpr int32_t kEnemySpriteOffset =
    game::kSpriteRectOffset - 1;  // DrawSpriteNext adds one more: kind k is entry k + 4
constexpr int32_t kLastEffectSlot = effects::kEffectSlots - 1;

using render::ScreenFilter;

constexpr int32_t kStarColourBase = 128;  // stars twinkle in 128..255 per channel

// The aiming guide runs from the pointer's centre to the gun at the bottom centre.
constexpr int32_t kGuideFromPointer = 8;
constexpr int32_t kGuideGunX = 168;
constexpr int32_t kGuideGunY = 328;

// The boss warning: a 64-row band that opens over its first 32 frames and
// closes on row 160 over its last 31, with the texts in between.
constexpr int32_t kWarningStart = game::kBossWarningFrames;  // the banner opens as the timer starts
constexpr int32_t kWarningOpenUntil = 289;
constexpr int32_t kWarningCloseFrom = 31;
constexpr int32_t kWarningTop = 128;
constexpr int32_t kWarningRows = 64;
constexpr int32_t kWarningCentre = 160;
constexpr int32_t kWarningTextFirst = 279;  // the texts show while 40 < t < 280
constexpr int32_t kWarningTextLast = 41;

constexpr int32_t kShieldGlowBase = 256;

void DrawBackground(Run& run) {
  const bool trails = run.render.Display.BackgroundMode == render::BackgroundStyle::Trails;
  const ScreenFilter mode = trails ? ScreenFilter::Halve : ScreenFilter::Clear;
  render::ApplyScreenFilter(run.render, mode, 0, render::kScreenHeight);
}

void DrawStarField(Run& run) {
  effects::EffectsState& fx = run.effects;
  for (int32_t i = 0; i < effects::kStars; ++i) {
    const auto s = static_cast<size_t>(i);
    fx.StarY[s] = (fx.StarY[s] + fx.StarSpeed[s]) % render::kScreenHeight;
    const int32_t green = kStarColourBase + base::Random(run.rng, 128);
    const int32_t blue = kStarColourBase + base::Random(run.rng, 128);
    const int32_t red = kStarColourBase + base::Random(run.rng, 128);
    render::PutPixel(run.render, fx.StarX[s], fx.StarY[s], red, green, blue, false);
  }
}

void DrawPlayerShots(Run& run) {
  for (int32_t i = 0; i < game::kPlainShotSlots; ++i) {
    const game::ObjectRecord& s = run.game.Shots[static_cast<size_t>(i)];
    if (s.Kind != kFree) render::DrawSprite(run.render, s.X, s.Y, s.Kind + s.Frame, false);
  }
}

void DrawEnemies(Run& run) {
  for (const game::ObjectRecord& e : run.game.Enemies) {
    if (e.Kind != kFree) render::DrawSpriteNext(run.render, e.X, e.Y, e.Kind + kEnemySpriteOffset);
  }
}

void DrawHeb(Run& run) {
  const game::ObjectRecord& heb = run.game.Shots[game::kHebSlot];
  if (heb.Kind != kFree) render::DrawSprite(run.render, heb.X, heb.Y, heb.Kind + heb.Frame, true);
}

// Six full-width bands around the burst row: red ones that widen, a green and a
// thin blue one at the centre, all fading out over 32 frames.
void DrawHebBlastBands(Run& run) {
  game::GameState& g = run.game;
  if (g.HebBlastTimer <= 0) return;
  --g.HebBlastTimer;
  const int32_t n = g.HebBlastTimer;
  const int32_t k = 32 - n;
  const int32_t y0 = g.HebBlastY;
  const int32_t c = 4 * n;
  render::RenderState& r = run.render;
  const int32_t w = render::kScreenWidth;
  render::FillRect(r, 0, y0 - 4 * k, w, 8 * k, c, 0, 0, true);
  render::FillRect(r, 0, y0 - 3 * k, w, 6 * k, c, 0, 0, true);
  render::FillRect(r, 0, y0 - 2 * k, w, 4 * k, c, 0, 0, true);
  render::FillRect(r, 0, y0 - k, w, 2 * k, 0, c, 0, true);
  render::FillRect(r, 0, y0 - n / 2, w, n, 0, c, 0, true);
  render::FillRect(r, 0, y0 - 4, w, 8, 0, 0, c, true);
}

// The line from the pointer to the gun whose gun end fades from white through
// cyan and magenta to blue while the guide timer runs down from 3072.
void DrawAimingGuide(Run& run) {
  const int32_t timer = run.game.CursorGuideTimer;
  if (timer <= 0 || !run.loop.Playing) return;
  const int32_t v = timer / 4;
  const int32_t e = v % 256;
  int32_t red = 0, green = 0, blue = 255;
  switch (v / 256) {
    case 0:
      red = e;
      break;
    case 1:
      red = 255 - e;
      green = e;
      break;
    case 2:
      red = e;
      green = 255;
      break;
    default:
      return;
  }
  const loop::InputState& in = run.loop.Input;
  render::DrawGradientLine(run.render, in.MouseX + kGuideFromPointer, in.MouseY + kGuideFromPointer,
                           kGuideGunX, kGuideGunY, 0, 0, 64, red, green, blue, true);
}

struct RowBand {
  int32_t Top, Count;
};

RowBand WarningBand(int32_t t) {
  if (t >= kWarningOpenUntil && t <= kWarningStart) return {kWarningTop, 2 * (kWarningStart - t)};
  if (t >= 1 && t <= kWarningCloseFrom) return {kWarningCentre - t, 2 * t};
  return {kWarningTop, kWarningRows};
}

void DrawBossWarning(Run& run) {
  game::GameState& g = run.game;
  const int32_t t = g.BossWarningTimer;
  if (t <= 0) return;
  const RowBand band = WarningBand(t);
  render::ApplyScreenFilter(run.render, ScreenFilter::Warning, band.Top, band.Count);
  if (t >= kWarningTextLast && t <= kWarningTextFirst) {
    render::DrawText(run.render, 16, 17, "warning!");
    render::DrawText(run.render, 9, 19, "voq  is aproching fast");
    render::DrawText(run.render, 16, 22, "warning!");
  }
  --g.BossWarningTimer;
}

// A red glow rising from the bottom edge, taller and fainter as the flash runs out.
void DrawShieldGlow(Run& run) {
  const int32_t v = run.game.ShieldFlash;
  if (v < 1 || v > 32) return;
  render::FillRect(run.render, 0, kShieldGlowBase + 2 * v, render::kScreenWidth, 2 * (33 - v),
                   4 * v, 0, 0, true);
}

}  // namespace

void DrawPlayfield(Run& run) {
  const bool playing = run.loop.Playing;
  if (playing) {
    DrawBackground(run);
    DrawStarField(run);
  }
  DrawParticles(run);
  DrawPlayerShots(run);
  // The boss's engine flames lie behind it; otherwise those slots are ordinary effects.
  const bool bossPhase = run.game.BossPhase;
  if (bossPhase) DrawEffects(run, effects::kEngineFlameFirstSlot, kLastEffectSlot, false);
  DrawEnemies(run);
  DrawEffects(run, 0, bossPhase ? effects::kEngineFlameFirstSlot - 1 : kLastEffectSlot, true);
  DrawHeb(run);
  DrawHebBlastBands(run);
  DrawAimingGuide(run);
  DrawBossWarning(run);
  DrawFloatingTexts(run);
  DrawShieldGlow(run);
}

}  // namespace voq::present

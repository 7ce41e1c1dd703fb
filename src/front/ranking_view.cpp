#include "front/ranking_view.h"

#include <array>
#include <cmath>
#include <string_view>

#include "base/angle.h"
#include "base/random.h"
#include "base/sound.h"
#include "base/units.h"
#include "effects/effect_tables.h"
#include "front/round_half_even.h"
#include "game/game.h"
#include "present/playfield.h"
#include "render/blit.h"
#include "render/pad_number.h"
#include "render/screen_filter.h"
#include "render/text.h"
#include "run.h"

namespace voq::front {

namespace {

using base::SubPixels;
constexpr int32_t kBurstPeriod = 128;  // ticks between fireworks bursts
constexpr int32_t kBurstKinds = 8;     // 0 and 7 are the same burst

// The scene's own look, whatever preset the title chose.
constexpr render::ParticleStyle kViewParticleMode = render::ParticleStyle::GlowDots;
constexpr int32_t kViewTrailSetting = 16;

using effects::kSparkKind;
constexpr int32_t kCursorOffset = 16;  // the cursor point is 16 pixels below-right of the pointer
constexpr int32_t kOrbitCentre = 160;
constexpr int32_t kOrbitRadius = 64;

// The bottom row is picked by any pointer row of 34 cells (pixel 272) or more.
constexpr int32_t kBottomRowCell = 34;
constexpr int32_t kBottomRowY = 296;
constexpr int32_t kRowLines = 8;
constexpr int32_t kExitX = 280;
constexpr std::string_view kExitCaption = "exit";

struct Place {
  std::string_view Label;
  int32_t ShownAfterTick;
  int32_t Column, Row;
};

// The scores line up in column 18; the first place stands apart on its dark band.
constexpr std::array<Place, kRankedSlots> kPlaces = {{
    {"1st   ", 10, 12, 5},
    {"2nd   ", 14, 12, 11},
    {"3rd   ", 16, 12, 13},
    {"4th   ", 18, 12, 15},
    {"5th   ", 20, 12, 17},
    {"6th   ", 22, 12, 19},
    {"7th   ", 24, 12, 21},
    {"8th   ", 26, 12, 23},
    {"9th   ", 28, 12, 25},
    {"10th   ", 30, 11, 27},
}};

// A fresh Random(n), drawn anew wherever the fireworks use it.
int32_t R(Run& run, int32_t n) {
  return base::Random(run.rng, n);
}

// The bursts spawn their sparks as ParticleSpecs written in order: pixel
// position, flight, start and end colours, fade, dim step, gravity, life.

// Bursts 0 and 7: a yellow shell high in the middle, three colours of sparks per round.
void BurstShell(Run& run) {
  constexpr effects::Rgb kYellow = {255, 255, 0};
  for (int32_t round = 0; round <= 100; ++round) {
    int32_t angle = base::RandomAngle(run.rng);
    int32_t speed = R(run, 32) + 8;
    effects::SpawnParticle(
        run, {SubPixels(160), SubPixels(80), angle, speed, kYellow, {255, 128, 0}, 64, 4, 4, 128});
    angle = base::RandomAngle(run.rng);
    speed = R(run, 32) + 32;
    effects::SpawnParticle(
        run, {SubPixels(160), SubPixels(80), angle, speed, kYellow, {0, 128, 255}, 64, 4, 5, 128});
    angle = base::RandomAngle(run.rng);
    speed = R(run, 32);
    effects::SpawnParticle(
        run, {SubPixels(160), SubPixels(80), angle, speed, kYellow, {0, 255, 0}, 64, 4, 6, 128});
  }
}

// Bursts 1..3: one colour rising out of black at a random spot of the middle.
void BurstSingleColour(Run& run, const effects::Rgb& colour) {
  const int32_t x = 110 + R(run, 100);
  for (int32_t i = 0; i <= 300; ++i) {
    const int32_t angle = base::RandomAngle(run.rng);
    const int32_t speed = R(run, 64) + 64;
    const int32_t fade = R(run, 32) + 32;
    const int32_t life = R(run, 32) + 64;
    effects::SpawnParticle(
        run, {SubPixels(x), SubPixels(120), angle, speed, {0, 0, 0}, colour, fade, 16, 3, life});
  }
}

// Burst 4, one of its two jets: from an edge, spread over a quarter turn.
void BurstJet(Run& run, int32_t x, int32_t aim, const effects::Rgb& start,
              const effects::Rgb& end) {
  for (int32_t i = 0; i <= 200; ++i) {
    const int32_t y = 80 + R(run, 60);
    const int32_t angle = base::JitterAngle(run.rng, aim, 1024);
    const int32_t speed = R(run, 64) + 64;
    const int32_t fade = R(run, 32) + 32;
    const int32_t life = R(run, 32) + 128;
    effects::SpawnParticle(
        run, {SubPixels(x), SubPixels(y), angle, speed, start, end, fade, 16, 6, life});
  }
}

// Burst 5, one of its three clusters, each at a spot of its own.
void BurstCluster(Run& run, int32_t x, int32_t y, const effects::Rgb& colour) {
  for (int32_t i = 0; i <= 100; ++i) {
    const int32_t angle = base::RandomAngle(run.rng);
    const int32_t speed = R(run, 32) + 32;
    const int32_t fade = R(run, 32) + 32;
    const int32_t life = R(run, 32) + 64;
    effects::SpawnParticle(
        run, {SubPixels(x), SubPixels(y), angle, speed, {0, 0, 0}, colour, fade, 16, 4, life});
  }
}

// Burst 6, one of its three rings from the centre.
struct Ring {
  effects::Rgb Start, End;
  int32_t FadeBase, Dim, LifeBase;
};

void BurstRing(Run& run, const Ring& ring) {
  for (int32_t i = 0; i <= 200; ++i) {
    const int32_t angle = base::RandomAngle(run.rng);
    const int32_t speed = R(run, 128) + 32;
    const int32_t fade = R(run, 32) + ring.FadeBase;
    const int32_t life = R(run, 32) + ring.LifeBase;
    effects::SpawnParticle(run, {SubPixels(160), SubPixels(120), angle, speed, ring.Start, ring.End,
                                 fade, ring.Dim, 3, life});
  }
}

void SpawnBurst(Run& run) {
  switch (R(run, kBurstKinds)) {
    case 1:
      BurstSingleColour(run, {255, 0, 0});
      break;
    case 2:
      BurstSingleColour(run, {0, 255, 0});
      break;
    case 3:
      BurstSingleColour(run, {0, 0, 255});
      break;
    case 4:
      BurstJet(run, 300, 2048, {0, 255, 0}, {0, 128, 255});
      BurstJet(run, 20, 0, {0, 0, 255}, {0, 255, 128});
      break;
    case 5: {
      int32_t x = 110 + R(run, 100);
      int32_t y = 60 + R(run, 100);
      BurstCluster(run, x, y, {255, 0, 0});
      x = 60 + R(run, 200);
      y = 80 + R(run, 100);
      BurstCluster(run, x, y, {0, 255, 0});
      x = 60 + R(run, 200);
      y = 80 + R(run, 100);
      BurstCluster(run, x, y, {0, 0, 255});
      break;
    }
    case 6:
      BurstRing(run, {{255, 255, 255}, {255, 0, 0}, 0, 2, 128});
      BurstRing(run, {{255, 255, 0}, {0, 255, 0}, 64, 4, 192});
      BurstRing(run, {{255, 255, 255}, {0, 0, 255}, 32, 1, 160});
      break;
    default:  // 0 and 7
      BurstShell(run);
      break;
  }
}

// The first frame: a quiet stage with nothing of a game left on it.
void SetUpStage(Run& run) {
  game::NewGame(run);
  for (auto& shot : run.game.Shots)
    shot.Kind = game::kFreeKind;
  for (auto& enemy : run.game.Enemies)
    enemy.Kind = game::kFreeKind;
  effects::ClearEffects(run);
  base::PlayMusic(run.sound, base::Music::Ranking);
}

void SpawnGlow(Run& run, int32_t kind, int32_t cx, int32_t cy, bool drifting) {
  const int32_t angle = base::RandomAngle(run.rng);
  if (drifting) {
    const int32_t speed = R(run, 64) + 64;
    effects::SpawnEffect(run, kind, SubPixels(cx), SubPixels(cy), angle, speed, 0);
  } else {
    effects::SpawnEffect(run, kind, SubPixels(cx), SubPixels(cy), angle, 0, -2);
  }
}

// Glows at the cursor, a grey stream from a point circling the centre, and
// sparks thrown from the cursor away from that point.
void SpawnCursorEffects(Run& run) {
  const int32_t cx = run.loop.Input.MouseX + kCursorOffset;
  const int32_t cy = run.loop.Input.MouseY + kCursorOffset;
  SpawnGlow(run, effects::kGlowKind, cx, cy, true);
  SpawnGlow(run, effects::kOtherGlowKind, cx, cy, true);
  SpawnGlow(run, effects::kGlowKind, cx, cy, false);
  SpawnGlow(run, effects::kOtherGlowKind, cx, cy, false);

  const base::Step orbit = base::AngleStep(run.loop.SceneTick, kOrbitRadius);
  const int32_t ox = kOrbitCentre + orbit.Dx;
  const int32_t oy = kOrbitCentre + orbit.Dy;
  const int32_t away = base::DirectionTo(cx, cy, ox, oy);
  const double dx = ox - cx;
  const double dy = oy - cy;
  const int32_t reach = 2 * RoundHalfToEven(std::sqrt(dx * dx + dy * dy));

  const int32_t angle = base::RandomAngle(run.rng);
  const int32_t speed = R(run, 256) + 64;
  effects::SpawnParticle(run, {.X = SubPixels(ox),
                               .Y = SubPixels(oy),
                               .Angle = angle,
                               .Speed = speed,
                               .Start = {0, 0, 0},
                               .End = {192, 192, 192},
                               .FadeFrames = 64,
                               .DimStep = 1,
                               .Gravity = 0,
                               .Life = 256});
  for (const int32_t delay : {-7, -5, -3, -1}) {
    const int32_t sparkAngle = base::JitterAngle(run.rng, away, 256);
    const int32_t sparkSpeed = R(run, 128) + reach;
    effects::SpawnEffect(run, kSparkKind, SubPixels(cx), SubPixels(cy), sparkAngle, sparkSpeed,
                         delay);
  }
}

void DrawTable(Run& run) {
  render::TextBuffer line;
  for (int32_t slot = 0; slot < kRankedSlots; ++slot) {
    const Place& place = kPlaces[slot];
    if (run.loop.SceneTick <= place.ShownAfterTick) continue;
    render::ClearText(line);
    render::AppendText(line, place.Label);
    render::PadNumber(line, "000000000", run.ranking.RankingTable[slot].Score);
    render::AppendText(line, "0");  // scores read ten times larger
    render::DrawText(run.render, place.Column, place.Row, line.View());
  }
}

void DrawBottomRow(Run& run, bool selected) {
  if (!selected) {
    render::DrawTextRGB(run.render, kExitX, kBottomRowY, kExitCaption, 255, 255, 255);
    render::DrawTextRGB(run.render, 0, kBottomRowY, "retrun to title", 128, 128, 128);
    return;
  }
  render::DrawTextRGB(run.render, kExitX, kBottomRowY, kExitCaption, 255, 128, 255);
  render::DrawTextRGB(run.render, 0, kBottomRowY, "retrun to title", 255, 255, 128);
  for (int32_t y = kBottomRowY; y < kBottomRowY + kRowLines; ++y) {
    render::DrawGradientLine(run.render, 319, y, 320 - R(run, 320), y, 0, 128, 0, 0, 0, 0, true);
  }
  for (int32_t y = kBottomRowY; y < kBottomRowY + kRowLines; ++y) {
    render::DrawGradientLine(run.render, 0, y, R(run, 320), y, 0, 0, 255, 0, 0, 0, true);
  }
}

}  // namespace

bool IsRankingExitRowAt(int32_t mouseY) {
  return mouseY / 8 >= kBottomRowCell;
}

// Half the caption's width in, on the lower of its two middle pixel rows.
MenuPoint RankingExitCentre() {
  const auto width = static_cast<int32_t>(kExitCaption.size()) * render::kCellSize;
  return {kExitX + width / 2, kBottomRowY + kRowLines / 2};
}

void RankingViewScene(Run& run) {
  render::ApplyScreenFilter(run.render, render::ScreenFilter::Clear, 0, 0);
  if (run.loop.SceneTick == 1) SetUpStage(run);
  if (run.loop.SceneTick % kBurstPeriod == 0) SpawnBurst(run);

  run.render.Display.ParticleMode = kViewParticleMode;
  run.render.Display.TrailSetting = kViewTrailSetting;
  effects::UpdateEffects(run);
  present::DrawPlayfield(run);
  SpawnCursorEffects(run);

  render::DrawTextRGB(run.render, 0, 8, "voq ranking database", 255, 255, 255);
  render::ShadeRect(run.render, 0, 36, render::kScreenWidth, 16, 160, 160, 64, false);
  DrawTable(run);

  const bool selected = IsRankingExitRowAt(run.loop.Input.MouseY);
  DrawBottomRow(run, selected);
  if (selected && run.loop.Input.MouseLeft) loop::ChangeScene(run.loop, loop::Scene::Title);
}

}  // namespace voq::front

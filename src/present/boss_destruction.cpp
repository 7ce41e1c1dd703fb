#include "present/boss_destruction.h"

#include <array>

#include "base/angle.h"
#include "base/random.h"
#include "base/sound.h"
#include "effects/effect_tables.h"
#include "game/boss.h"
#include "game/destruction.h"
#include "game/enemies.h"
#include "game/game.h"
#include "present/playfield.h"
#include "render/blit.h"
#include "render/screen_filter.h"
#include "run.h"

namespace voq::present {

namespace {

// The timeline, in scene ticks.
constexpr int32_t kDestructionTicks = 350;
constexpr int32_t kShudderUntil = 180;  // sparks and wreckage on ticks 1..179
constexpr int32_t kGlowFrom = 100;      // the glow swells on ticks 101..199
constexpr int32_t kBurstTick = 200;
constexpr int32_t kFlashUntil = 210;  // the flash on ticks 201..209
constexpr int32_t kVanishTick = 208;
constexpr int32_t kAfterglowUntil = 338;  // the afterglow on ticks 211..337

using effects::kFireKind;
constexpr int32_t kDoubleScale = 512;

// The burst: double-size explosions fanning out around pixel (160..172, 60..68).
constexpr int32_t kBurstExplosions = 225;
constexpr int32_t kBurstX = 10240, kBurstY = 3840;
constexpr int32_t kBurstFan = 170;  // angle step between neighbouring explosions
constexpr int32_t kBurstSparks = 1001;
constexpr int32_t kSparkDraws = 4;  // the burst's own for each spark, before the spark's

// The glow: the soft white ball, sprite entry 39, near pixel (168, 68).
constexpr int32_t kGlowSprite = 39;
constexpr int32_t kGlowX = 9728, kGlowY = 3328;
using render::kNaturalScale;
constexpr int32_t kStreakX = 160, kStreakY = 64;
constexpr int32_t kBandRow = 64;  // the flash and the afterglow centre on this row

using render::ScreenFilter;

// Each shudder plays one of the three lightest explosions.
constexpr std::array kShudderSounds = {base::Sfx::Destroy1, base::Sfx::Destroy2,
                                       base::Sfx::Destroy3};

game::ObjectRecord& BossOf(Run& run) {
  return run.game.Enemies[game::kBossSlot];
}

// Everything the fight left behind goes; only the boss stays, at home.
void SetTheStage(Run& run) {
  game::FreeObjectTables(run);
  game::ObjectRecord& boss = BossOf(run);
  boss.Kind = game::KindNumber(game::EnemyKind::Boss);
  boss.X = game::kBossHomeX;
  boss.Y = game::kBossHomeY;
  boss.Frame = 0;
  boss.Hp = game::kBossUntouchableHp;
}

// The boss shudders: a spark falls from its middle and wreckage flies off it.
void Shudder(Run& run) {
  game::ObjectRecord& boss = BossOf(run);
  base::Rng& rng = run.rng;
  game::SpawnBossSpark(run);
  // Nothing moves the boss here; its course only steers the wreckage.
  const int32_t home = base::DirectionTo(game::kBossHomeX, game::kBossHomeY, boss.X, boss.Y);
  boss.Angle = base::JitterAngle(rng, home, 64);
  boss.Speed = 16 + base::Random(rng, 32);
  game::DestroyEffect(run, boss.X, boss.Y, boss.Kind, boss.Angle, boss.Speed);
  base::PlaySfx(run.sound, kShudderSounds[static_cast<size_t>(
                               base::Random(rng, static_cast<int32_t>(kShudderSounds.size())))]);
}

// Each explosion's and each spark's draws are made at once: there are over
// a thousand of them, and one after another they would wait on each other.
void Burst(Run& run) {
  for (int32_t i = 0; i < kBurstExplosions; ++i) {
    base::RandomDraws<5> draws(run.rng);
    const int32_t angle = base::JitterAngle(draws, kBurstFan * i, 150);
    const int32_t speed = 32 + base::Random(draws, 128);
    const int32_t frame = -base::Random(draws, 16);  // staggered starts
    const int32_t y = kBurstY + base::Random(draws, 512);
    const int32_t x = kBurstX + base::Random(draws, 768);
    effects::SpawnScaledEffect(run, kFireKind, x, y, angle, speed, frame, kDoubleScale,
                               kDoubleScale);
  }
  for (int32_t i = 0; i < kBurstSparks; ++i) {
    if (effects::ParticleTableFull(run.effects)) {
      // The rest would all be dropped unspawned: only their own draws remain.
      base::SkipRandom(run.rng, static_cast<uint32_t>(kSparkDraws * (kBurstSparks - i)));
      break;
    }
    base::RandomDraws<kSparkDraws> draws(run.rng);
    const int32_t spread = 200 + base::Random(draws, 200);
    const int32_t y = kBurstY + base::Random(draws, 512);
    const int32_t x = kBurstX + base::Random(draws, 512);
    const int32_t angle = base::RandomAngle(draws);
    effects::SpawnSpark(run, x, y, angle, spread);
  }
  base::PlaySfx(run.sound, base::Sfx::DestroyBoss);
  base::PlaySfx(run.sound, base::Sfx::Destroy5);
}

void Vanish(Run& run) {
  BossOf(run).Kind = game::kFreeKind;
  base::PlaySfx(run.sound, base::Sfx::DestroyBoss);
}

// A white ball swells at the top while a streak grows out to both sides.
void DrawSwellingGlow(Run& run, int32_t t) {
  render::RenderState& r = run.render;
  const int32_t s = kNaturalScale + 20 * (t - kGlowFrom);
  render::DrawEffectSprite(r, kGlowX, kGlowY, kGlowSprite, 0, s, s);
  render::DrawGradientLine(r, kStreakX, kStreakY, t + 120, kStreakY, 255, 255, 255, 0, 0, 0, true);
  render::DrawGradientLine(r, kStreakX, kStreakY, 200 - t, kStreakY, 255, 255, 255, 0, 0, 0, true);
}

// The ball flickers at random sizes inside bands of light that open around row 64.
void DrawFlash(Run& run, int32_t t) {
  render::RenderState& r = run.render;
  const int32_t k = t - kBurstTick;
  const int32_t a = kNaturalScale + 22 * (t - 150) + base::Random(run.rng, 1024);
  const int32_t b = kNaturalScale + 22 * (t - 150) + base::Random(run.rng, 1024);
  render::DrawEffectSprite(r, kGlowX, kGlowY, kGlowSprite, 0, a, b);
  const int32_t w = render::kScreenWidth;
  for (int32_t n = 1; n <= 4; ++n)
    render::ShadeRect(r, 0, kBandRow - n * k, w, 2 * n * k, 64, 64, 64, true);
  render::ShadeRect(r, 0, kBandRow, w, 2, 128, 128, 128, true);
}

// A thin band of light that dies away.
void DrawAfterglow(Run& run, int32_t t) {
  render::RenderState& r = run.render;
  const int32_t m = kAfterglowUntil - t;
  const int32_t c = m / 2;
  const int32_t w = render::kScreenWidth;
  render::ShadeRect(r, 0, kBandRow - 2, w, 6, c, c, c, true);
  render::ShadeRect(r, 0, kBandRow - 1, w, 4, c, c, c, true);
  render::ShadeRect(r, 0, kBandRow, w, 2, m, m, m, true);
}

}  // namespace

void BossDestructionStep(Run& run) {
  const int32_t t = run.loop.SceneTick;
  if (t > kDestructionTicks) {
    loop::ChangeScene(run.loop, loop::Scene::Ending);
    return;
  }
  if (t == 1) SetTheStage(run);
  if (t < kShudderUntil) Shudder(run);
  if (t == kBurstTick) Burst(run);
  if (t == kVanishTick) Vanish(run);
  // The world behind keeps moving: the clock, the effects, the playfield.
  game::AdvanceGameClock(run);
  effects::UpdateEffects(run);
  render::ApplyScreenFilter(run.render, ScreenFilter::Clear, 0, 0);
  DrawPlayfield(run);
  if (t > kGlowFrom && t < kBurstTick) DrawSwellingGlow(run, t);
  if (t > kBurstTick && t < kFlashUntil) DrawFlash(run, t);
  if (t > kFlashUntil && t < kAfterglowUntil) DrawAfterglow(run, t);
}

}  // namespace voq::present

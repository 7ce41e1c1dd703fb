#include "game/boss.h"

#include "game/enemies.h"
#include "present/effects.h"
#include "render/angle.h"
#include "render/random.h"
#include "render/sprite_rects.h"
#include "run.h"

namespace voq::game {

namespace {

constexpr int32_t kLaunchSlots = kBossSlot;  // slots 0..62; the boss's own is never handed out
constexpr int32_t kSpriteRectOffset = 4;
constexpr int32_t kRingKind = 11;
constexpr int32_t kJets = 2;
constexpr int32_t kParticlesPerJet = 4;

int32_t FirstLaunchSlot(const GameState& game) {
  for (int32_t slot = 0; slot < kLaunchSlots; ++slot) {
    if (game.Enemies[static_cast<size_t>(slot)].Kind == kFreeKind) return slot;
  }
  return -1;
}

}  // namespace

void SpawnEnemy(Run& run, int32_t kind, int32_t x, int32_t y, int32_t angle, int32_t speed,
                int32_t hp) {
  GameState& game = run.game;
  const int32_t slot = FirstLaunchSlot(game);
  if (slot < 0) return;
  ObjectRecord& enemy = game.Enemies[static_cast<size_t>(slot)];
  const render::SpriteRect& rect =
      render::SpriteRects[static_cast<size_t>(kind + kSpriteRectOffset)];
  enemy.X = x - rect.W * 32;
  enemy.Y = y - rect.H * 32;
  enemy.Kind = kind;
  enemy.Angle = angle;
  enemy.Frame = 0;
  enemy.Speed =
      speed == kTableValue ? SpeedTable[static_cast<size_t>(kind + game.SpeedRow - 1)] : speed;
  enemy.Hp = hp == kTableValue ? HpTable[static_cast<size_t>(kind + game.HpRow - 1)] : hp;
  // The warp-in ring drifts backward at the speed as asked for, -1 included.
  present::SpawnEffect(run, kRingKind, x, y, render::AddAngle(angle, 2047), speed, 0);
  for (int32_t jet = 0; jet < kJets; ++jet) {
    const int32_t jetAngle = render::JitterAngle(run.rng, angle, 16);
    for (int32_t i = 0; i < kParticlesPerJet; ++i) {
      const int32_t jetSpeed = render::Random(run.rng, 32) + 32 * i;
      present::SpawnParticle(run, x, y, jetAngle, jetSpeed, 255, 255, 255, 255, 0, 0, 32, 8,
                             present::kDefaultMarker, present::kDefaultMarker);
    }
  }
}

void UpdateBoss(Run&) {
  // The boss's stages come here: its entry, sweeps, rocket rain, dashes, barrage and the
  // final explosion. Until then the boss phase runs its clock and music with an empty sky.
}

}  // namespace voq::game

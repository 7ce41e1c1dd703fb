#include "game/impacts.h"

#include <algorithm>

#include "base/angle.h"
#include "base/random.h"
#include "base/sound.h"
#include "base/units.h"
#include "effects/effect_tables.h"
#include "game/enemies.h"
#include "game/weapons.h"
#include "run.h"

namespace voq::game {

namespace {

using base::kSubPixels;
using base::SubPixels;
// The boss falling on the base does this much damage; an enemy's damage
// grows by one point a hit point for each step of this much speed.
constexpr int32_t kBossImpactDamage = 100;
constexpr int32_t kSpeedPerDamage = 16;
constexpr int32_t kFallDistance = SubPixels(80);  // below the field
constexpr int32_t kShieldFlashFrames = 48;
constexpr int32_t kShieldFlashFade = 4;
constexpr int32_t kGunCentreX = SubPixels(152);
constexpr int32_t kGunCentreY = kGunY;
constexpr int32_t kGunExplosionFrames = 64;

void TurnEnemiesIntoImpacts(GameState& game) {
  for (ObjectRecord& enemy : game.Enemies) {
    if (enemy.Kind == kFreeKind || enemy.Y / kSubPixels < kImpactRow) continue;
    // The ring has 63 places; an impact still falling where the next one goes never lands.
    game.Impacts[static_cast<size_t>(game.ImpactNext)] = {enemy.X, 0, enemy.Speed,
                                                          ImpactDamage(enemy), enemy.Kind};
    enemy.Kind = kFreeKind;
    game.ImpactNext = (game.ImpactNext + 1) % kImpactRing;
  }
}

void StrikeShield(Run& run, ImpactRecord& impact) {
  GameState& game = run.game;
  impact.Kind = kFreeKind;
  game.Shield -= impact.Damage;
  game.ShieldFlash = kShieldFlashFrames;
  // The shield's loss is the HEB's gain.
  game.HebPower = std::min(game.HebPower + impact.Damage, kHebPowerMax);
  base::PlaySfx(run.sound, base::Sfx::HitShield);
}

void DropImpacts(Run& run) {
  for (ImpactRecord& impact : run.game.Impacts) {
    if (impact.Kind == kFreeKind) continue;
    impact.Progress += impact.Speed;
    if (impact.Progress > kFallDistance) StrikeShield(run, impact);
  }
}

// The gun goes up in fire, rings and sparks, unfolding upward over 64 frames.
void ExplodeGun(Run& run) {
  constexpr int32_t kinds[] = {effects::kRingKind, effects::kFireKind, effects::kSparkKind};
  constexpr int32_t speedRanges[] = {48, 32, 24};
  for (int32_t i = 0; i < kGunExplosionFrames; ++i) {
    for (size_t k = 0; k < 3; ++k) {
      const int32_t angle = base::JitterAngle(run.rng, base::kAngleUp, 2048);
      const int32_t speed = base::Random(run.rng, speedRanges[k]);
      effects::SpawnEffect(run, kinds[k], kGunCentreX, kGunCentreY, angle, speed, -i);
    }
  }
}

void EndGame(Run& run) {
  ExplodeGun(run);
  run.loop.Playing = false;
  loop::ChangeScene(run.loop, loop::Scene::GameOverReport);
  for (ObjectRecord& shot : run.game.Shots)
    shot.Kind = kFreeKind;
  base::PlayMusic(run.sound, base::Music::Stop);
}

}  // namespace

int32_t ImpactDamage(const ObjectRecord& enemy) {
  if (IsKind(enemy, EnemyKind::Boss)) return kBossImpactDamage;
  return enemy.Speed / kSpeedPerDamage * enemy.Hp + enemy.Kind;
}

void UpdateImpacts(Run& run) {
  GameState& game = run.game;
  TurnEnemiesIntoImpacts(game);
  DropImpacts(run);
  // A game already won earlier in this frame is not lost by a late strike.
  if (run.loop.Playing && game.Shield <= 0) EndGame(run);
  if (game.Shield < 0) game.Shield = 0;
  game.ShieldFlash = std::max(game.ShieldFlash - kShieldFlashFade, 0);
}

}  // namespace voq::game

/*
 * Settles a frame's hits between shots and enemies and pays for what is destroyed. ResolveHits
 * takes each occupied enemy slot through ShootEnemy, which uses up the shots that touch it and
 * notes sounds and a HEB hit in one shared HitPass. The sounds follow, then BurstHeb damages the
 * enemies that are left, and ApplyLimits caps the counters raised on the way. Shot kills and burst
 * kills both end in PayOut, which frees the slot or, for the boss, keeps it, so the enemy's kind
 * must be used before that call.
 */
#include "game/hits.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "base/angle.h"
#include "base/random.h"
#include "base/sound.h"
#include "base/units.h"
#include "effects/effect_tables.h"
#include "game/boss.h"
#include "game/destruction.h"
#include "game/enemies.h"
#include "game/weapons.h"
#include "run.h"

namespace voq::game {

// Edges are inclusive, so rectangles that only touch do overlap. Left must not exceed right, nor
// top bottom.
bool RectsOverlap(int32_t aLeft, int32_t aTop, int32_t aRight, int32_t aBottom, int32_t bLeft,
                  int32_t bTop, int32_t bRight, int32_t bBottom) {
  // Per axis: either edge of a within b, or b within a.
  const auto spansOverlap = [](int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
    // The third test catches b lying inside a: with a 0..10 and b 3..5, neither edge of a is
    // within b.
    return (b1 <= a1 && a1 <= b2) || (b1 <= a2 && a2 <= b2) || (a1 <= b1 && b2 <= a2);
  };
  return spansOverlap(aLeft, aRight, bLeft, bRight) && spansOverlap(aTop, aBottom, bTop, bBottom);
}

namespace {

using base::kFieldLimit;
using base::kSubPixels;
using base::SubPixels;
constexpr int32_t kLayerHeight = base::SubPixels(16);
// Taken from the table's size, so a longer or shorter LayerMultiplier needs no change here.
constexpr auto kLastLayer = static_cast<int32_t>(LayerMultiplier.size()) - 1;
constexpr int32_t kHebPowerPerKill = 2;
using effects::kFireKind;
using effects::kSparkKind;
constexpr int32_t kNoKind = -1;
constexpr int32_t kBlastFrames = 32;

struct Box {
  int32_t Left, Top, Right, Bottom;
};

struct Point {
  int32_t X, Y;
};

// The hit box in whole pixels. Kind 1 at X 6400 stands at pixel 100, and its table row {4, 3, 11,
// 10} gives 104..111 across. The division rounds toward zero, so a Y of -32 counts as pixel 0.
Box EnemyBox(const ObjectRecord& enemy) {
  const HitBox& box = HitBoxTable[static_cast<size_t>(enemy.Kind + 1)];
  const int32_t x = enemy.X / kSubPixels;
  const int32_t y = enemy.Y / kSubPixels;
  return {x + box.Left, y + box.Top, x + box.Right, y + box.Bottom};
}

Point BoxCentre(const Box& box) {
  return {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
}

// The HEB is tested with this same square, although its burst reaches much further.
Box ShotBox(const ObjectRecord& shot) {
  const int32_t x = shot.X / kSubPixels;
  const int32_t y = shot.Y / kSubPixels;
  return {x, y, x + kShotBoxSize, y + kShotBoxSize};
}

bool BoxesOverlap(const Box& a, const Box& b) {
  return RectsOverlap(a.Left, a.Top, a.Right, a.Bottom, b.Left, b.Top, b.Right, b.Bottom);
}

// The score never wraps: a run long enough to pass the int32 range stops at its top.
void AddScore(GameState& game, int64_t amount) {
  // Summed in 64 bits, since the addition could overflow before the cap is applied.
  const int64_t sum = static_cast<int64_t>(game.GameScore) + amount;
  game.GameScore =
      static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

// Position is in pixels. The buffer holds the x and up to three digits without a terminating zero,
// so the length comes from where to_chars stopped: 16 gives "x16", length 3.
void ShowMultiplier(Run& run, int32_t x, int32_t y, int32_t multiplier) {
  char text[4] = {'x'};
  const auto written = std::to_chars(text + 1, text + sizeof text, multiplier);
  effects::SpawnFloatingText(run, x, y,
                             std::string_view(text, static_cast<size_t>(written.ptr - text)));
}

// Pays for the enemy in `slot`, destroyed with its hit-box centre at `centre` (pixels).
void PayOut(Run& run, int32_t slot, Point centre) {
  GameState& game = run.game;
  ObjectRecord& enemy = game.Enemies[static_cast<size_t>(slot)];
  int32_t y = SubPixels(centre.Y);
  // An enemy can be hit while its centre is above the field; the clamp keeps the multiplier text
  // from being placed above the top.
  if (y < 0) y = 0;
  if (y > kFieldLimit) y = kFieldLimit - 1;
  const int32_t multiplier = LayerMultiplierAt(y);
  if (multiplier > 1) {
    ShowMultiplier(run, centre.X, y / kSubPixels, multiplier);
    // Multipliers run in steps of two, so x2 counts in slot 0 and x16 in slot 7, the last. A
    // larger one would write past the array.
    game.LayerBonusCount[static_cast<size_t>(multiplier / 2 - 1)] += 1;
  }
  const int32_t score = ScoreTable[static_cast<size_t>(enemy.Kind)];
  AddScore(game, static_cast<int64_t>(score) * multiplier);
  // The combo is paid as it stood before this kill. A kind 5 enemy at x4 with a combo of 30 pays
  // 120 * 4 + 30 * 4 = 600, and only then does the combo rise by 12 to 42.
  AddScore(game, static_cast<int64_t>(game.Combo) * multiplier);
  game.Combo = std::min(game.Combo + score / 10, kComboMax);
  // May pass its maximum here; ApplyLimits cuts it back at the end of ResolveHits.
  game.ComboTimer += kComboTimerPerKill;
  game.Kills += 1;
  if (game.BossPhase && slot == kBossSlot) {
    // The boss keeps its slot and flies home before its next stage.
    enemy.Hp = 1;
    game.BossRetreat = kBossRetreatFrames;
  } else {
    enemy.Kind = kFreeKind;
    enemy.Frame = 0;
  }
}

void SpawnHitSpark(Run& run, const ObjectRecord& shot) {
  effects::SpawnEffect(run, kSparkKind, shot.X + 768, shot.Y + 768, shot.Angle, 120, 0);
  // Negating the angle reverses the vertical part of the flight and keeps the horizontal one, so
  // the particle bounces back from the enemy.
  const int32_t angle = base::JitterAngle(run.rng, -shot.Angle, 512);
  const int32_t speed = 160 + base::Random(run.rng, 100);
  effects::SpawnParticle(run, {.X = shot.X + 384,
                               .Y = shot.Y + 384,
                               .Angle = angle,
                               .Speed = speed,
                               .Start = {0, 255, 255},
                               .End = {255, 128, 0},
                               .FadeFrames = 32,
                               .DimStep = 8,
                               .Gravity = effects::kRandomGravity,
                               .Life = effects::kStandardLife});
}

// One pass covers all enemies, so later slots overwrite what earlier ones noted: only the last
// destroyed kind gets its explosion sound.
struct HitPass {
  bool HebBurst = false;
  int32_t LastDestroyedKind = kNoKind;
  bool HitSound = false;
};

// Shots in slot order against one enemy; the first shot that takes its last hit point ends it.
void ShootEnemy(Run& run, int32_t slot, HitPass& pass) {
  GameState& game = run.game;
  ObjectRecord& enemy = game.Enemies[static_cast<size_t>(slot)];
  const Box box = EnemyBox(enemy);
  for (int32_t s = 0; s < kShotSlots; ++s) {
    ObjectRecord& shot = game.Shots[static_cast<size_t>(s)];
    if (shot.Kind == kFreeKind || !BoxesOverlap(box, ShotBox(shot))) continue;
    SpawnHitSpark(run, shot);
    // A shot is spent on the first enemy slot it touches. Only Kind changes, which lets BurstHeb
    // still read the HEB's position after its slot is free.
    shot.Kind = kFreeKind;
    game.ComboTimer += kComboTimerPerHit;
    if (s == kHebSlot) {
      pass.HebBurst = true;
      // A hit takes one back from the miss count, so a shot has to be counted as missed before it
      // lands.
      game.HebMissed -= 1;
    } else {
      game.ShotsMissed -= 1;
    }
    pass.HitSound = true;
    enemy.Hp -= 1;
    if (enemy.Hp > 0) continue;
    // The kind and the effect come before PayOut, which overwrites Kind with the free mark.
    pass.LastDestroyedKind = enemy.Kind;
    DestroyEffect(run, enemy.X, enemy.Y, enemy.Kind, enemy.Angle, enemy.Speed);
    PayOut(run, slot, BoxCentre(box));
    game.HebPower += kHebPowerPerKill;
    // The explosion replaces the hit sound, including one noted for an earlier enemy; a later
    // enemy that is hit and survives turns it on again.
    pass.HitSound = false;
    // Shots not yet tested stay in flight and can still hit enemies in later slots.
    return;
  }
}

// Only the first Count entries are meant to be played; the rest are filler.
struct SoundSet {
  int32_t Count;
  std::array<base::Sfx, 5> Effects;
};

using enum base::Sfx;

// Bigger kinds layer more of the five explosion sounds; the boss has its own.
constexpr std::array<SoundSet, 13> kDestructionSounds = {{
    {0, {}},
    {1, {Destroy1}},                                          // 1
    {1, {Destroy1}},                                          // 2
    {1, {Destroy2}},                                          // 3
    {1, {Destroy2}},                                          // 4
    {2, {Destroy1, Destroy2}},                                // 5
    {2, {Destroy1, Destroy4}},                                // 6
    {2, {Destroy1, Destroy2}},                                // 7
    {2, {Destroy2, Destroy4}},                                // 8
    {2, {Destroy2, Destroy4}},                                // 9
    {4, {Destroy1, Destroy2, Destroy3, Destroy4}},            // 10
    {5, {Destroy1, Destroy2, Destroy3, Destroy4, Destroy5}},  // 11
    {1, {DestroyBoss}},                                       // 12
}};

void PlayDestructionSound(Run& run, int32_t kind) {
  // Also turns away kNoKind, the value left when no shot destroyed anything.
  if (kind < 1 || kind > kEnemyKinds) return;
  const SoundSet& set = kDestructionSounds[static_cast<size_t>(kind)];
  for (int32_t i = 0; i < set.Count; ++i)
    base::PlaySfx(run.sound, set.Effects[static_cast<size_t>(i)]);
}

// A full particle table drops the bursts' particles; their numbers are still
// drawn, and with no call between the draws they stay in a register. Once
// the table is full at the start of a round it stays full, spawns never
// freeing a slot, so the remaining rounds come to their draws alone and the
// generator leaps over them.
void SpawnBurstParticles(Run& run, int32_t bx, int32_t by) {
  constexpr uint32_t kRoundDraws = 6;  // an angle and a speed for each streak and the ring
  const int32_t rounds = run.render.Display.ParticleAmount * 32;
  for (int32_t i = 0; i < rounds; ++i) {
    if (effects::ParticleTableFull(run.effects)) {
      // With 64 rounds and the table full at round 10, 54 rounds of 6 draws are left, so 324
      // numbers are skipped. A draw added to or removed from the round must change kRoundDraws
      // too, or the random sequence would depend on how full the table is.
      base::SkipRandom(run.rng, kRoundDraws * static_cast<uint32_t>(rounds - i));
      return;
    }
    // A horizontal streak to both sides...
    for (const int32_t direction : {0, 2048}) {
      const int32_t angle = base::JitterAngle(run.rng, direction, 512);
      const int32_t speed = 96 + base::Random(run.rng, 80);
      // Tested after the draws, so that a dropped streak uses up the same numbers as a spawned
      // one.
      if (effects::ParticleTableFull(run.effects)) continue;
      effects::SpawnParticle(run, {.X = bx,
                                   .Y = by,
                                   .Angle = angle,
                                   .Speed = speed,
                                   .Start = {255, 255, 0},
                                   .End = {255, 0, 0},
                                   .FadeFrames = 64,
                                   .DimStep = 4,
                                   .Gravity = effects::kRandomGravity,
                                   .Life = effects::kStandardLife});
    }
    // ...and a ring.
    const int32_t angle = base::RandomAngle(run.rng);
    const int32_t speed = 80 + base::Random(run.rng, 48);
    if (effects::ParticleTableFull(run.effects)) continue;
    effects::SpawnParticle(run, {.X = bx,
                                 .Y = by,
                                 .Angle = angle,
                                 .Speed = speed,
                                 .Start = {255, 0, 255},
                                 .End = {0, 255, 0},
                                 .FadeFrames = 64,
                                 .DimStep = 4,
                                 .Gravity = effects::kRandomGravity,
                                 .Life = effects::kStandardLife});
  }
}

// A burst kill has no composition of its own: fire and sparks scaled by the kind.
void ShatterEnemy(Run& run, int32_t kind, Point centre) {
  const int32_t cx = SubPixels(centre.X);
  const int32_t cy = SubPixels(centre.Y);
  // Kind 5 gets five rounds of one fire and one spark, then 5 * 5 + 1 = 26 sparks below.
  for (int32_t i = 1; i <= kind; ++i) {
    for (const int32_t effect : {kFireKind, kSparkKind}) {
      const int32_t x = cx - 64 + base::Random(run.rng, 128);
      const int32_t y = cy - 64 + base::Random(run.rng, 128);
      const int32_t angle = base::RandomAngle(run.rng);
      const int32_t speed = base::Random(run.rng, effect == kFireKind ? 128 : 64);
      effects::SpawnEffect(run, effect, x, y, angle, speed, -i);
    }
  }
  // Sparks into a full table are dropped: only their angle and spread are drawn.
  constexpr uint32_t kDroppedSparkDraws = 2;
  const int32_t sparks = kind * 5 + 1;
  for (int32_t i = 0; i < sparks; ++i) {
    if (effects::ParticleTableFull(run.effects)) {
      // The same leap as in SpawnBurstParticles: full at spark 10 of 26, the other 16 skip 32
      // draws.
      base::SkipRandom(run.rng, kDroppedSparkDraws * static_cast<uint32_t>(sparks - i));
      return;
    }
    const int32_t angle = base::RandomAngle(run.rng);
    const int32_t spread = 32 + base::Random(run.rng, 80);
    effects::SpawnSpark(run, cx, cy, angle, spread);
  }
}

// Every enemy on the field takes damage, heavily within 64 pixels of the HEB's top-left.
void BurstHeb(Run& run) {
  GameState& game = run.game;
  const ObjectRecord& heb = game.Shots[kHebSlot];
  const int32_t hx = heb.X / kSubPixels;
  const int32_t hy = heb.Y / kSubPixels;
  const int32_t bx = SubPixels(hx + kHebHalf);
  const int32_t by = SubPixels(hy + kHebHalf);
  SpawnBurstParticles(run, bx, by);
  base::PlaySfx(run.sound, base::Sfx::HebHit);
  game.HebBlastY = by / kSubPixels;
  game.HebBlastTimer = kBlastFrames;
  // Goes by occupied slots alone, so enemies still waiting above the field are hit as well. Slots
  // freed by shots earlier in the frame are passed over and not paid twice.
  for (int32_t slot = 0; slot < kEnemySlots; ++slot) {
    ObjectRecord& enemy = game.Enemies[static_cast<size_t>(slot)];
    if (enemy.Kind == kFreeKind) continue;
    const Point centre = BoxCentre(EnemyBox(enemy));
    // Measured from the HEB's top-left to the enemy's hit-box centre, while the particles start
    // from the HEB's middle. 64 bits keep the squares from overflowing.
    const int64_t dx = centre.X - hx;
    const int64_t dy = centre.Y - hy;
    // The comparison only picks the damage, and the chosen amount is subtracted. An offset of 48
    // by 36 pixels is 60 away, so it takes the near damage.
    enemy.Hp -= dx * dx + dy * dy <= kBurstNearSquared ? kBurstNearDamage : kBurstFarDamage;
    if (enemy.Hp > 0) continue;
    ShatterEnemy(run, enemy.Kind, centre);
    // Pays score and combo like a shot kill, but without the HEB charge that ShootEnemy adds.
    PayOut(run, slot, centre);
  }
}

// Has to run after both the shots and the burst, because they raise these counters without a cap.
void ApplyLimits(GameState& game) {
  game.ComboTimer = std::min(game.ComboTimer, kComboTimerMax);
  game.HebPower = std::min(game.HebPower, kHebPowerMax);
  game.MaxCombo = std::max(game.MaxCombo, game.Combo);
}

}  // namespace

int32_t LayerMultiplierAt(int32_t y) {
  // y is in sub-pixels: pixel row 40 is 2560, and 2560 / 1024 gives layer 2. Rows above the field
  // count as the first layer, rows beyond the table as the last.
  const int32_t layer = std::clamp(y / kLayerHeight, 0, kLastLayer);
  return LayerMultiplier[static_cast<size_t>(layer)];
}

void ResolveHits(Run& run) {
  HitPass pass;
  for (int32_t slot = 0; slot < kEnemySlots; ++slot) {
    if (run.game.Enemies[static_cast<size_t>(slot)].Kind != kFreeKind) ShootEnemy(run, slot, pass);
  }
  PlayDestructionSound(run, pass.LastDestroyedKind);
  if (pass.HitSound) base::PlaySfx(run.sound, base::Sfx::ShotHit);
  // Waits until all enemies have been tested, so shots land before the burst can clear their
  // targets.
  if (pass.HebBurst) BurstHeb(run);
  ApplyLimits(run.game);
}

}  // namespace voq::game

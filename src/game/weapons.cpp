/*
 * Runs the player's gun for one gameplay frame. The combo is counted down first, then the two
 * mouse buttons may put records into the game's shot table, and last the shots in flight move, so
 * a new shot already takes its first step in the frame it is fired. Plain shots share the low
 * slots and are held back by a cooldown, while the HEB has a slot of its own and is paid for from
 * a charge.
 */
#include "game/weapons.h"

#include "base/angle.h"
#include "base/random.h"
#include "base/sound.h"
#include "base/units.h"
#include "effects/effect_tables.h"
#include "run.h"

namespace voq::game {

namespace {

using base::kSubPixels;
using base::SubPixels;
constexpr int32_t kShotFrames = 4;
constexpr int32_t kCooldownReleased = 4;  // so the first frame of a press fires at once
constexpr int32_t kHebFrames = 2;
constexpr int32_t kHebRecharge = 6;  // per frame with the left button up
constexpr int32_t kHebCentre = base::SubPixels(kHebHalf);
using base::kFieldLimit;
using base::kOuterLimit;
using effects::kRingKind;

// A timer of 1 falls to 0 and the combo still stands; only the next countdown, to -1, clears it.
void CountDownCombo(GameState& game) {
  game.ComboTimer -= 1;
  if (game.ComboTimer < 0) {
    game.Combo = 0;
    game.ComboTimer = 0;
  }
}

// The stored pointer is 8 pixels up and left of its playfield position, which suits a shot placed
// by its top-left corner: with a 16-pixel box, its centre passes over the pointer.
int32_t AimAngle(const Run& run) {
  const loop::InputState& input = run.loop.Input;
  return base::DirectionTo(SubPixels(input.MouseX), SubPixels(input.MouseY), kGunX, kGunY);
}

void Launch(ObjectRecord& slot, int32_t kind, int32_t x, int32_t angle, int32_t speed) {
  slot.X = x;
  slot.Y = kGunY;
  slot.Angle = angle;
  slot.Speed = speed;
  slot.Kind = kind;
  slot.Frame = 0;
  slot.Hp = 0;
}

void FireShot(Run& run) {
  GameState& game = run.game;
  for (int32_t i = 0; i < kPlainShotSlots; ++i) {
    ObjectRecord& slot = game.Shots[static_cast<size_t>(i)];
    if (slot.Kind == kShotKind) continue;
    Launch(slot, kShotKind, kGunX, AimAngle(run), kShotSpeed);
    game.ShotsFired += 1;
    game.ShotsMissed += 1;  // taken back when the shot hits
    base::PlaySfx(run.sound, base::Sfx::Shot);
    return;
  }
  // All sixteen in flight: the due shot is skipped.
}

void UpdateLeftButton(Run& run) {
  GameState& game = run.game;
  if (run.loop.Input.MouseLeft) {
    game.ShotCooldown += 1;
    // A fresh press counts from 4 to 5 and fires at once; held on, the count runs 1, 2, 3 and
    // fires on every third frame.
    if (game.ShotCooldown >= kShotInterval) {
      game.ShotCooldown = 0;
      FireShot(run);
    }
  } else {
    game.ShotCooldown = kCooldownReleased;
    game.HebPower += kHebRecharge;
    if (game.HebPower > kHebPowerMax) game.HebPower = kHebPowerMax;
  }
}

void UpdateRightButton(Run& run) {
  GameState& game = run.game;
  // No edge detection: a held button fires again as soon as the charge allows.
  if (!run.loop.Input.MouseRight || game.HebPower <= kHebCost) return;
  // The charge had to exceed the cost, so some is left over. The slot is not checked: an HEB still
  // in flight is replaced.
  game.HebPower -= kHebCost;
  Launch(game.Shots[kHebSlot], kHebKind, kHebX, AimAngle(run), kHebSpeed);
  game.HebFired += 1;
  game.HebMissed += 1;
  base::PlaySfx(run.sound, base::Sfx::Heb);
}

// A ring drifting backward from the HEB's centre and a spray of cyan sparks.
void LeaveHebTrail(Run& run, const ObjectRecord& heb) {
  const int32_t cx = heb.X + kHebCentre;
  const int32_t cy = heb.Y + kHebCentre;
  // Angles have 4096 steps to a turn, so 2047 more points almost straight back.
  const int32_t ringAngle = base::JitterAngle(run.rng, heb.Angle + 2047, 64);
  effects::SpawnEffect(run, kRingKind, cx, cy, ringAngle, 64, 0);
  // Even a display amount of 0 leaves two particles.
  const int32_t count = run.render.Display.ParticleAmount + 2;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t x = cx - 32 + base::Random(run.rng, 64);
    const int32_t y = cy - 48 + base::Random(run.rng, 96);
    const int32_t angle = base::JitterAngle(run.rng, heb.Angle, 128);
    const int32_t speed = 20 + base::Random(run.rng, 32);
    effects::SpawnParticle(run, {.X = x,
                                 .Y = y,
                                 .Angle = angle,
                                 .Speed = speed,
                                 .Start = {0, 255, 255},
                                 .End = {255, 255, 0},
                                 .FadeFrames = 64,
                                 .DimStep = 8,
                                 .Gravity = effects::kRandomGravity,
                                 .Life = effects::kStandardLife});
  }
}

bool IsOffField(const ObjectRecord& shot) {
  return shot.X > kFieldLimit || shot.X < kOuterLimit || shot.Y > kFieldLimit ||
         shot.Y < kOuterLimit;
}

void MoveShots(Run& run) {
  for (int32_t i = 0; i < kShotSlots; ++i) {
    ObjectRecord& shot = run.game.Shots[static_cast<size_t>(i)];
    if (shot.Kind == kFreeKind) continue;
    const base::Step step = base::AngleStep(shot.Angle, shot.Speed);
    shot.X += step.Dx;
    shot.Y += step.Dy;
    shot.Frame = (shot.Frame + 1) % kShotFrames;
    if (i == kHebSlot) {
      // The frame goes 0, 1, 0, so the trail is left on every second move, first on the HEB's
      // second.
      shot.Frame %= kHebFrames;
      if (shot.Frame == 0) LeaveHebTrail(run, shot);
    }
    // A shot that leaves the field stays counted as missed.
    if (IsOffField(shot)) shot.Kind = kFreeKind;
  }
}

}  // namespace

void UpdatePlayerWeapons(Run& run) {
  CountDownCombo(run.game);
  UpdateLeftButton(run);
  UpdateRightButton(run);
  MoveShots(run);
}

}  // namespace voq::game

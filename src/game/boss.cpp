#include "game/boss.h"

#include <algorithm>
#include <array>

#include "base/angle.h"
#include "base/random.h"
#include "base/sound.h"
#include "effects/effect_tables.h"
#include "game/destruction.h"
#include "game/enemies.h"
#include "render/sprite_rects.h"
#include "run.h"

namespace voq::game {

namespace {

using base::SubPixels;
using effects::kFireKind;
using effects::kRingKind;
using effects::kSparkKind;

constexpr int32_t kLaunchSlots = kBossSlot;  // slots 0..62; the boss's own is never handed out
constexpr int32_t kJets = 2;
constexpr int32_t kParticlesPerJet = 4;

int32_t FirstLaunchSlot(const GameState& game) {
  for (int32_t slot = 0; slot < kLaunchSlots; ++slot) {
    if (game.Enemies[static_cast<size_t>(slot)].Kind == kFreeKind) return slot;
  }
  return -1;
}

}  // namespace

void SpawnEnemy(Run& run, EnemyKind enemyKind, int32_t x, int32_t y, int32_t angle, int32_t speed,
                int32_t hp) {
  const int32_t kind = KindNumber(enemyKind);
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
  effects::SpawnEffect(run, kRingKind, x, y, base::AddAngle(angle, 2047), speed, 0);
  for (int32_t jet = 0; jet < kJets; ++jet) {
    const int32_t jetAngle = base::JitterAngle(run.rng, angle, 16);
    for (int32_t i = 0; i < kParticlesPerJet; ++i) {
      const int32_t jetSpeed = base::Random(run.rng, 32) + 32 * i;
      effects::SpawnParticle(run, {.X = x,
                                   .Y = y,
                                   .Angle = jetAngle,
                                   .Speed = jetSpeed,
                                   .Start = {255, 255, 255},
                                   .End = {255, 0, 0},
                                   .FadeFrames = 32,
                                   .DimStep = 8,
                                   .Gravity = effects::kRandomGravity,
                                   .Life = effects::kStandardLife});
    }
  }
}

namespace {

constexpr int32_t kStageSetUp = 0;
constexpr int32_t kStageWarning = 1;
constexpr int32_t kStageEntry = 2;
constexpr int32_t kStageSweepOne = 3;
constexpr int32_t kStageSweepTwo = 4;
constexpr int32_t kStagePause = 5;
constexpr int32_t kStageSweepThree = 6;
constexpr int32_t kStageRocketRain = 7;
constexpr int32_t kStageDash = 8;
constexpr int32_t kStageBarrage = 9;
constexpr int32_t kStageFinal = 10;

// Fixed points, sub-pixels: absolute, or from the boss's top-left.
constexpr int32_t kEntryX = SubPixels(112), kEntryY = SubPixels(-160);  // out of sight
constexpr int32_t kDiveStartY = SubPixels(-80);
constexpr int32_t kMuzzleDx = SubPixels(10), kMuzzleDy = SubPixels(88);
// The two engines at (14, 61) and (49, 61).
constexpr int32_t kFlameDx = SubPixels(14), kFlameGap = SubPixels(35), kFlameDy = SubPixels(61);
constexpr int32_t kSparkDx = SubPixels(55), kSparkDy = SubPixels(32);  // the middle of the hull

constexpr int32_t kStageHp = 80;
constexpr int32_t kPauseFrames = 2000;
constexpr int32_t kTimerSpent = 99999;  // a spent limit that cannot run out again this stage

// The flame slots.
constexpr int32_t kFlameSlotMask = 15;  // one of the sixteen flame slots a frame, from 255 down

constexpr int32_t kComboRainEvery = 32;

constexpr int32_t kSweepMoveFrames = 64;  // then as long standing still
constexpr int32_t kSweepShotEvery = 16;
constexpr int32_t kSweepTurns = 4;

constexpr int32_t kUnlockRainAfter = 800;
constexpr int32_t kUnlockBarrageAfter = 1400;

constexpr int32_t kRocketY = SubPixels(-128);
constexpr int32_t kRocketSpeed = 160;
constexpr int32_t kFirstRocketGap = 64;
constexpr int32_t kShortestRocketGap = 16;

constexpr int32_t kDashCell = SubPixels(80);
constexpr int32_t kDashCells = 4;
constexpr int32_t kDashSpeed = 300;
constexpr int32_t kDashBrake = 4;
constexpr int32_t kDashFrames = 23;
constexpr int32_t kDashRestFrames = 7;
constexpr int32_t kDashFireFrame = 2;

constexpr int32_t kChargeFrames = 200;
constexpr int32_t kStreamFrom = 280, kStreamUntil = 700;
constexpr int32_t kStreamEvery = 4;
constexpr int32_t kStreamSpeed = 111;
constexpr int32_t kBarrageCycle = 760;
constexpr int32_t kHeaviestStream = 8;

constexpr int32_t kFinalBonus = 100000;
constexpr int32_t kShieldBonus = 1000, kHebBonus = 5, kKillBonus = 10;

ObjectRecord& BossOf(Run& run) {
  return run.game.Enemies[kBossSlot];
}

// Stage 3's and stage 6's missile by the sweep's turn: a fan to the right, straight down,
// a fan to the left, and a quicker one down on the way back.
struct SweepShot {
  int32_t Angle, Spread, Speed;
};
constexpr std::array<SweepShot, kSweepTurns> kSweepShots = {{
    {512, 128, 96},
    {1024, 256, 96},
    {1536, 128, 96},
    {1024, 128, 128},
}};

// Stage 4's waves from a side edge, at the start of a move.
struct SideWave {
  int32_t X, Y, Angle;
  std::array<EnemyKind, 4> Kinds;
  std::array<int32_t, 4> Speeds;
  EnemyKind ExtraKind;
  int32_t ExtraSpeed;  // one more for every two still phases
};
// The side waves: a hulk pair, a maw and a twin hull, then the extra kind.
constexpr std::array<EnemyKind, 4> kSideWaveKinds = {EnemyKind::Hulk, EnemyKind::Hulk,
                                                     EnemyKind::Maw, EnemyKind::TwinHull};
constexpr SideWave kLeftWave = {.X = SubPixels(-16),
                                .Y = SubPixels(56),
                                .Angle = 512,
                                .Kinds = kSideWaveKinds,
                                .Speeds = {64, 64, 80, 96},
                                .ExtraKind = EnemyKind::Maw,
                                .ExtraSpeed = 96};
constexpr SideWave kRightWave = {.X = SubPixels(320),
                                 .Y = SubPixels(56),
                                 .Angle = 1536,
                                 .Kinds = kSideWaveKinds,
                                 .Speeds = {64, 72, 80, 96},
                                 .ExtraKind = EnemyKind::TwinHull,
                                 .ExtraSpeed = 104};
constexpr int32_t kSideWaveSpread = 256;

// The dash's course by the 80-pixel cell the boss is in, row by row: always back
// toward the middle of the field.
constexpr int32_t kDashCellCount = kDashCells * kDashCells;
constexpr std::array<int32_t, kDashCellCount> kDashAngles = {
    512,  1024, 1024, 1536,  //
    0,    3072, 3072, 2048,  //
    3584, 3072, 3072, 2560,  //
    3584, 3072, 3072, 2560,  //
};
constexpr int32_t kDashSpread = 800;

void FireMissile(Run& run, EnemyKind kind, int32_t angle, int32_t speed) {
  const ObjectRecord& boss = BossOf(run);
  SpawnEnemy(run, kind, boss.X + kMuzzleDx, boss.Y + kMuzzleDy, angle, speed, kTableValue);
}

void SteerHome(Run& run, int32_t speed) {
  ObjectRecord& boss = BossOf(run);
  boss.Angle =
      base::JitterAngle(run.rng, base::DirectionTo(kBossHomeX, kBossHomeY, boss.X, boss.Y), 64);
  boss.Speed = speed;
}

// Home again with a fresh 80 hit points, into the stage after this one.
void BeginNextStage(Run& run) {
  GameState& game = run.game;
  ObjectRecord& boss = BossOf(run);
  boss.Kind = KindNumber(EnemyKind::Boss);
  boss.X = kBossHomeX;
  boss.Y = kBossHomeY;
  boss.Frame = 0;
  boss.Hp = kStageHp;
  game.BossStage += 1;
  game.GameTime = 0;
  game.BossStep = game.BossTurn = game.BossRetreat = game.BossLevel = 0;
  game.BossStageTimer = kBossStageFrames;
  switch (game.BossStage) {
    case kStageSweepOne:
      boss.Angle = base::kAngleLeft;
      boss.Speed = 272;
      break;
    case kStageSweepTwo:
      boss.Angle = base::kAngleLeft;
      boss.Speed = 272;
      base::PlayMusic(run.sound, base::Music::Boss2);
      break;
    case kStagePause:
      // Angle and speed stay as the retreat left them; the pause stops the boss at once.
      game.BossStageTimer = kPauseFrames;
      base::PlayMusic(run.sound, base::Music::Boss3);
      break;
    case kStageSweepThree:
      boss.Angle = base::kAngleLeft;
      boss.Speed = 212;
      base::PlayMusic(run.sound, base::Music::Boss4);
      break;
    case kStageRocketRain:
      if (!game.BossRainUnlocked) game.BossStage = kStageDash;
      game.BossLevel = kFirstRocketGap;
      base::PlayMusic(run.sound, base::Music::Boss5);
      break;
    case kStageDash:
      boss.Angle = base::kAngleDown;
      boss.Speed = 8;
      base::PlayMusic(run.sound, base::Music::Boss6);
      break;
    case kStageBarrage:
      if (!game.BossBarrageUnlocked) game.BossStage = kStageFinal;
      game.BossStep = 1;  // the first stream is of kind 1
      base::PlayMusic(run.sound, base::Music::Boss7);
      break;
    default:
      boss.Angle = base::kAngleDown;
      boss.Speed = 8;
      break;
  }
}

// Sparks rain from the boss while it flies home; true while the retreat lasts.
bool RunRetreat(Run& run) {
  GameState& game = run.game;
  if (game.BossRetreat <= 0) return false;
  BossOf(run).Hp = kBossUntouchableHp;
  SpawnBossSpark(run);
  SteerHome(run, game.BossRetreat * 7 + 8);
  game.BossRetreat -= 1;
  if (game.BossRetreat == 0) BeginNextStage(run);
  return true;
}

void WriteEngineFlame(Run& run) {
  const int32_t frame = run.loop.FrameCounter;
  const int32_t slot = effects::kEffectSlots - 1 - (frame & kFlameSlotMask);
  effects::EffectSlot& flame = run.effects.EffectTable[static_cast<size_t>(slot)];
  const ObjectRecord& boss = BossOf(run);
  // Teal rings while the fight is young, more and more fire later on.
  flame.Kind = base::Random(run.rng, run.game.BossStage) < 3 ? kRingKind : kFireKind;
  flame.X = boss.X + kFlameDx + (frame & 1) * kFlameGap;
  flame.Y = boss.Y + kFlameDy;
  flame.Angle = base::RandomAngle(run.rng);
  flame.Speed = 8 + base::Random(run.rng, 8);
  flame.Frame = 0;
}

// A high combo brings small bonus enemies down from the top.
void RunComboRain(Run& run) {
  const GameState& game = run.game;
  if (game.BossStage > kStageBarrage || game.Combo < kComboMax) return;  // rains at the full combo
  if (game.GameTime % kComboRainEvery != 0) return;
  const int32_t x = SubPixels(40 + base::Random(run.rng, 240));
  const int32_t angle = base::JitterAngle(run.rng, base::kAngleDown, 400);
  SpawnEnemy(run, EnemyKind::Scout, x, SubPixels(-4), angle, kTableValue, kTableValue);
}

void RunStageTimer(GameState& game) {
  game.BossStageTimer -= 1;
  if (game.BossStageTimer < 0) {
    game.BossStageTimer = kTimerSpent;
    game.BossRetreat = kBossRetreatFrames;  // from the next frame; this frame's attack still runs
  }
}

// --- Stage steps ---

void SetUpBoss(Run& run) {
  GameState& game = run.game;
  // Whatever held the slot is gone.
  BossOf(run) = {kEntryX, kEntryY, base::kAngleDown, 0, KindNumber(EnemyKind::Boss), 0, kStageHp};
  game.BossStep = game.BossTurn = game.BossRetreat = game.BossLevel = 0;
  game.BossStage = kStageWarning;
  game.GameTime = 0;
  game.BossWarningTimer = kBossWarningFrames;
}

void WaitAboveTheField(Run& run) {
  GameState& game = run.game;
  if (game.GameTime <= kBossWarningFrames) return;
  ObjectRecord& boss = BossOf(run);
  boss.Y = kDiveStartY;
  boss.Speed = 512;  // still heading straight down
  game.BossStage = kStageEntry;
  game.GameTime = 0;
}

// Dives in, stops, then climbs back toward the top edge, braking.
void EnterTheField(Run& run) {
  GameState& game = run.game;
  ObjectRecord& boss = BossOf(run);
  const int32_t t = game.GameTime;
  if (t == 32) {
    boss.Speed = 0;
    boss.Angle = base::kAngleRight;
  }
  if (t == 64) {
    boss.Speed = 448;
    boss.Angle = base::kAngleUp;
  }
  if (t > 64) {
    boss.Speed -= 8;
    boss.Angle = base::kAngleUp;
  }
  if (t >= 104) {
    boss.Angle = base::kAngleLeft;
    boss.Speed = 256;
    game.BossStage = kStageSweepOne;
    game.GameTime = 0;
  }
}

void LaunchSideWave(Run& run, const SideWave& wave) {
  for (size_t i = 0; i < wave.Kinds.size(); ++i) {
    const int32_t angle = base::JitterAngle(run.rng, wave.Angle, kSideWaveSpread);
    SpawnEnemy(run, wave.Kinds[i], wave.X, wave.Y, angle, wave.Speeds[i], kTableValue);
  }
  for (int32_t i = 0; i < run.game.BossLevel / 2; ++i) {
    const int32_t angle = base::JitterAngle(run.rng, wave.Angle, kSideWaveSpread);
    SpawnEnemy(run, wave.ExtraKind, wave.X, wave.Y, angle, wave.ExtraSpeed, kTableValue);
  }
}

// The sweeps' cycle: 64 frames of a sideways move, then 64 standing still. Each move
// takes the next of four turns: left, right, right, left.
void CycleSweep(Run& run, int32_t moveSpeed) {
  GameState& game = run.game;
  if (game.GameTime <= kSweepMoveFrames) return;
  ObjectRecord& boss = BossOf(run);
  if (game.BossStep == 0) {
    boss.Speed = 0;
    game.BossStep = 1;
    if (game.BossStage != kStageSweepThree) game.BossLevel += 1;
  } else {
    game.BossStep = 0;
    game.BossTurn = (game.BossTurn + 1) % kSweepTurns;
    boss.Angle = game.BossTurn == 0 || game.BossTurn == 3 ? base::kAngleLeft : base::kAngleRight;
    boss.Speed = moveSpeed;
    if (game.BossStage == kStageSweepTwo && game.BossTurn == 1) LaunchSideWave(run, kLeftWave);
    if (game.BossStage == kStageSweepTwo && game.BossTurn == 3) LaunchSideWave(run, kRightWave);
  }
  game.GameTime = 0;
}

void FireSweepShot(Run& run, int32_t speedBonus) {
  const SweepShot& shot = kSweepShots[static_cast<size_t>(run.game.BossTurn)];
  const int32_t angle = base::JitterAngle(run.rng, shot.Angle, shot.Spread);
  FireMissile(run, EnemyKind::Arrowhead, angle, speedBonus + shot.Speed);
}

void SweepOne(Run& run) {
  GameState& game = run.game;
  CycleSweep(run, 256);
  if (game.BossStep == 1 && game.GameTime % kSweepShotEvery == 0)
    FireSweepShot(run, game.BossLevel);
  if (game.BossStep == 0) BossOf(run).Speed -= 4;
}

void SweepTwo(Run& run) {
  GameState& game = run.game;
  CycleSweep(run, 272);
  if (game.BossStep == 1) {
    if (game.BossTurn == 1 && game.GameTime % 32 == 0) {
      FireMissile(run, EnemyKind::Delta, base::JitterAngle(run.rng, base::kAngleDown, 256),
                  game.BossLevel + 96);
    } else if (game.BossTurn == 3 && game.GameTime % 16 == 0) {
      FireMissile(run, EnemyKind::Scout, base::JitterAngle(run.rng, base::kAngleDown, 128),
                  game.BossLevel + 128);
    }
  }
  if (game.BossStep == 0) BossOf(run).Speed -= 4;
}

void SweepThree(Run& run) {
  GameState& game = run.game;
  CycleSweep(run, 212);
  if (game.GameTime % kSweepShotEvery == 0) FireSweepShot(run, 0);
  if (game.BossStep != 1) BossOf(run).Speed -= 3;
}

// The longer the player lets the boss rest, the more of the fight is still to come.
void Pause(Run& run) {
  GameState& game = run.game;
  BossOf(run).Speed = 0;
  if (game.GameTime > kUnlockRainAfter) game.BossRainUnlocked = true;
  if (game.GameTime > kUnlockBarrageAfter) game.BossBarrageUnlocked = true;
}

void TrailRocketExhaust(Run& run, const ObjectRecord& rocket) {
  const int32_t x = rocket.X + 1024;
  const int32_t y = rocket.Y;
  if (run.game.GameTime % 2 == 0) {
    const int32_t angle = base::JitterAngle(run.rng, -rocket.Angle, 128);
    effects::SpawnEffect(run, kFireKind, x, y, angle, 256, -1);
  }
  for (int32_t i = 0; i < 2; ++i) {
    const int32_t angle = base::JitterAngle(run.rng, -rocket.Angle, 512);
    const int32_t speed = 160 + base::Random(run.rng, 100);
    effects::SpawnParticle(run, {.X = x,
                                 .Y = y,
                                 .Angle = angle,
                                 .Speed = speed,
                                 .Start = {255, 255, 0},
                                 .End = {255, 0, 0},
                                 .FadeFrames = 32,
                                 .DimStep = 8,
                                 .Gravity = effects::kRandomGravity,
                                 .Life = effects::kStandardLife});
  }
}

// Rockets fall from the top, each one a frame sooner than the last, down to 16 apart.
void RainRockets(Run& run) {
  GameState& game = run.game;
  BossOf(run).Speed = 0;
  if (game.GameTime > game.BossLevel) {
    game.BossTurn = 40 + base::Random(run.rng, 240);
    SpawnEnemy(run, EnemyKind::Rockets, SubPixels(game.BossTurn), kRocketY, base::kAngleDown,
               kRocketSpeed, kTableValue);
    game.GameTime = 0;
    game.BossLevel = std::max(game.BossLevel - 1, kShortestRocketGap);
  }
  for (const ObjectRecord& enemy : game.Enemies) {
    if (IsKind(enemy, EnemyKind::Rockets)) TrailRocketExhaust(run, enemy);
  }
}

int32_t CellOf(int32_t coordinate) {
  return std::clamp(coordinate / kDashCell, 0, kDashCells - 1);
}

void StartDash(Run& run) {
  GameState& game = run.game;
  ObjectRecord& boss = BossOf(run);
  const int32_t cell = CellOf(boss.Y) * kDashCells + CellOf(boss.X);
  boss.Angle = base::JitterAngle(run.rng, kDashAngles[static_cast<size_t>(cell)], kDashSpread);
  boss.Speed = kDashSpeed;
  game.GameTime = 0;
  game.BossStep = 1;
}

// The lower the boss stands, the fewer and heavier the missiles it drops.
void FireByHeight(Run& run) {
  const int32_t row = std::clamp(BossOf(run).Y / 64 / 80, 0, 3);
  switch (row) {
    case 0:
      FireMissile(run, EnemyKind::Scout, 724, 64);
      FireMissile(run, EnemyKind::Scout, 1024, 48);
      FireMissile(run, EnemyKind::Scout, 1324, 64);
      break;
    case 1:
      FireMissile(run, EnemyKind::Arrowhead, base::JitterAngle(run.rng, base::kAngleDown, 600), 48);
      FireMissile(run, EnemyKind::Arrowhead, base::JitterAngle(run.rng, base::kAngleDown, 600), 32);
      break;
    case 2:
      FireMissile(run, EnemyKind::Delta, base::kAngleDown, 24);
      break;
    default:
      FireMissile(run, EnemyKind::Maw, base::kAngleDown, 16);
      break;
  }
}

void Dash(Run& run) {
  GameState& game = run.game;
  ObjectRecord& boss = BossOf(run);
  switch (game.BossStep) {
    case 0:
      StartDash(run);
      break;
    case 1:
      boss.Speed -= kDashBrake;
      if (game.GameTime > kDashFrames) {
        game.GameTime = 0;
        game.BossStep = 2;
      }
      break;
    default:
      boss.Speed = 0;
      if (game.GameTime > kDashRestFrames) {
        game.GameTime = 0;
        game.BossStep = 0;
      }
      if (game.GameTime == kDashFireFrame) FireByHeight(run);
      break;
  }
}

// Particles rise into the muzzle from a wide arc below it: two blue-to-cyan, one
// green-to-white, one red-to-magenta from a narrower arc and faster. Each arrives as
// its life ends.
void SpawnChargingParticle(Run& run, int32_t mx, int32_t my) {
  const int32_t phase = run.game.GameTime % 4;
  const bool close = phase == 3;
  const int32_t angle = base::JitterAngle(run.rng, base::kAngleUp, close ? 768 : 1600);
  const int32_t speed = close ? 192 : 128;
  const base::Step from = base::AngleStep(angle, speed * 64);
  const int32_t x = mx - from.Dx;
  const int32_t y = my - from.Dy;
  if (close) {
    effects::SpawnParticle(run, {.X = x,
                                 .Y = y,
                                 .Angle = angle,
                                 .Speed = speed,
                                 .Start = {255, 0, 0},
                                 .End = {255, 0, 255},
                                 .FadeFrames = 32,
                                 .DimStep = 8,
                                 .Gravity = 0,
                                 .Life = 64});
  } else if (phase == 2) {
    effects::SpawnParticle(run, {.X = x,
                                 .Y = y,
                                 .Angle = angle,
                                 .Speed = speed,
                                 .Start = {0, 255, 0},
                                 .End = {255, 255, 255},
                                 .FadeFrames = 64,
                                 .DimStep = 8,
                                 .Gravity = 0,
                                 .Life = 64});
  } else {
    effects::SpawnParticle(run, {.X = x,
                                 .Y = y,
                                 .Angle = angle,
                                 .Speed = speed,
                                 .Start = {0, 0, 255},
                                 .End = {0, 255, 255},
                                 .FadeFrames = 64,
                                 .DimStep = 8,
                                 .Gravity = 0,
                                 .Life = 64});
  }
}

// Cycles of 761 frames: charge, then a stream of one kind, each cycle a heavier one.
void Barrage(Run& run) {
  GameState& game = run.game;
  ObjectRecord& boss = BossOf(run);
  boss.Speed = 0;
  const int32_t mx = boss.X + kMuzzleDx;
  const int32_t my = boss.Y + kMuzzleDy;
  const int32_t t = game.GameTime;
  if (t < kChargeFrames) SpawnChargingParticle(run, mx, my);
  if (t > kStreamFrom && t < kStreamUntil && t % kStreamEvery == 0) {
    const int32_t angle = base::JitterAngle(run.rng, base::kAngleDown, 300);
    SpawnEnemy(run, EnemyKind{game.BossStep}, mx, my, angle, kStreamSpeed, kTableValue);
  }
  if (t > kBarrageCycle) {
    game.GameTime = 0;
    game.BossStep = std::min(game.BossStep + 1, kHeaviestStream);
  }
}

// The last stage is over: the boss breaks up, the bonus is paid and the game is won.
void FinishFight(Run& run) {
  GameState& game = run.game;
  ObjectRecord& boss = BossOf(run);
  boss.Angle = base::kAngleDown;
  boss.Speed = 0;
  boss.Hp = kBossUntouchableHp;
  SpawnBossSpark(run);
  SteerHome(run, 8);
  DestroyEffect(run, boss.X, boss.Y, KindNumber(EnemyKind::Boss), boss.Angle, boss.Speed);
  game.GameScore += kFinalBonus + game.Shield * kShieldBonus + game.HebPower * kHebBonus +
                    game.Kills * kKillBonus;
  // The boss stays in its slot for the destruction scene.
  run.loop.Playing = false;
  loop::ChangeScene(run.loop, loop::Scene::BossDestruction);
  base::PlayMusic(run.sound, base::Music::Stop);
}

void RunStageStep(Run& run) {
  switch (run.game.BossStage) {
    case kStageSetUp:
      SetUpBoss(run);
      break;
    case kStageWarning:
      WaitAboveTheField(run);
      break;
    case kStageEntry:
      EnterTheField(run);
      break;
    case kStageSweepOne:
      SweepOne(run);
      break;
    case kStageSweepTwo:
      SweepTwo(run);
      break;
    case kStagePause:
      Pause(run);
      break;
    case kStageSweepThree:
      SweepThree(run);
      break;
    case kStageRocketRain:
      RainRockets(run);
      break;
    case kStageDash:
      Dash(run);
      break;
    case kStageBarrage:
      Barrage(run);
      break;
    default:
      FinishFight(run);
      break;
  }
}

}  // namespace

void SpawnBossSpark(Run& run) {
  const ObjectRecord& boss = BossOf(run);
  const int32_t angle = base::JitterAngle(run.rng, base::kAngleDown, 256);
  const int32_t speed = 400 + base::Random(run.rng, 300);
  effects::SpawnEffect(run, kSparkKind, boss.X + kSparkDx, boss.Y + kSparkDy, angle, speed, -2);
}

void UpdateBoss(Run& run) {
  WriteEngineFlame(run);
  // A retreating boss fires nothing and its stage clock stands still.
  if (RunRetreat(run)) return;
  RunComboRain(run);
  RunStageTimer(run.game);
  RunStageStep(run);
}

}  // namespace voq::game

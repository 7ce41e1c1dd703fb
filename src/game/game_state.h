// Everything one game keeps: the counters and timers of the fight and the
// object tables of shots, enemies (the boss in slot 63) and shield impacts.
// Positions are sub-pixels (1/64 pixel), angles 4096 to a turn.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "base/units.h"

namespace voq::game {

inline constexpr int32_t kShotSlots = 17;  // 0..15 shots, 16 the HEB
inline constexpr int32_t kShotKind = 1;
inline constexpr int32_t kHebKind = 40;

// The HEB's charge (HebPower): a new game's, what a throw costs (it needs more
// than that) and the most it holds.
inline constexpr int32_t kStartHebPower = 1280;
inline constexpr int32_t kHebCost = 1536;
inline constexpr int32_t kHebPowerMax = 2048;

inline constexpr int32_t kComboMax = 1000;  // the most Combo reaches

inline constexpr int32_t kHebSlot = 16;
inline constexpr int32_t kPlainShotSlots = kHebSlot;  // Shots 0..15; the HEB's slot follows them
inline constexpr int32_t kEnemySlots = 64;
inline constexpr int32_t kBossSlot = 63;
inline constexpr int32_t kImpactSlots = 64;  // a ring of which slots 0..62 are used
inline constexpr int32_t kImpactRing = 63;
inline constexpr int32_t kLayerBonusSlots = 8;
inline constexpr int32_t kFreeKind = base::kFree;

struct ObjectRecord {
  int32_t X, Y;   // top-left of the sprite, sub-pixels
  int32_t Angle;  // 0..4095
  int32_t Speed;  // sub-pixels per frame
  int32_t Kind;   // -1 free
  int32_t Frame;  // animation counter
  int32_t Hp;     // hit points (enemies)
};

struct ImpactRecord {
  int32_t X;         // the enemy's x, sub-pixels
  int32_t Progress;  // sub-pixels fallen since it left the field
  int32_t Speed;
  int32_t Damage;
  int32_t Kind;  // -1 free
};

struct GameState {
  int32_t GameTime;         // frames in the current phase (normal phase, then each boss stage)
  int32_t EnemyCount;       // occupied enemy slots at the last wave step
  int32_t ScriptPos;        // read index into StageScript, 0..3243
  int32_t SpeedRow, HpRow;  // row offsets 0, 12, ..., 60 into SpeedTable / HpTable
  int32_t GameScore;        // internal units; shown ten times larger
  int32_t Combo;            // 0..1000, added to every kill
  int32_t ComboTimer;       // frames the combo survives without a hit, 0..64
  int32_t MaxCombo;
  int32_t HebPower;     // HEB charge, at most 2048; one HEB costs 1536
  int32_t Shield;       // 80 at the start; 0 ends the game
  int32_t ShieldFlash;  // shield-hit glow countdown
  bool BossPhase;
  int32_t BossStage;  // 0..10
  int32_t BossStep, BossTurn, BossRetreat, BossLevel, BossStageTimer;
  int32_t BossWarningTimer;  // warning banner countdown, drawn by the playfield
  bool BossRainUnlocked, BossBarrageUnlocked;
  int32_t HighScore;         // best score shown by the HUD and the title
  int32_t HebBlastY;         // pixel row of the last HEB burst
  int32_t HebBlastTimer;     // blast-band countdown
  int32_t CursorGuideTimer;  // aiming guide countdown at the start of a game
  int32_t ImpactNext;        // next Impacts ring slot, 0..62
  int32_t Kills;
  int32_t ShotsFired, ShotsMissed, HebFired, HebMissed;
  std::array<int32_t, kLayerBonusSlots> LayerBonusCount;  // kills at x2, x4, ..., x16
  int32_t ShotCooldown;  // frames toward the next shot while the left button is held

  std::array<ObjectRecord, kShotSlots> Shots;
  std::array<ObjectRecord, kEnemySlots> Enemies;
  std::array<ImpactRecord, kImpactSlots> Impacts;
};

static_assert(std::is_trivially_copyable_v<GameState>);

}  // namespace voq::game

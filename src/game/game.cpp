/*
 * Puts a run's game state back to its starting values and keeps the clock that sets the
 * difficulty. NewGame frees the tables, resets the counters and then places the opening enemies;
 * that order matters, because placing reads the script position and row offsets and writes into
 * slots that freeing would wipe. AdvanceGameClock turns GameTime into SpeedRow and HpRow, the
 * offsets used to look up a script enemy's speed and hit points. It also starts the boss phase
 * once the normal one has run out.
 */
#include "game/game.h"

#include "base/sound.h"
#include "base/units.h"
#include "effects/effect_tables.h"
#include "game/boss.h"
#include "game/enemies.h"
#include "game/stage_script.h"
#include "run.h"

namespace voq::game {

namespace {

constexpr int32_t kOpeningFirstSlot = 8;  // the opening four take slots 8..11
constexpr int32_t kOpeningEnemies = 4;
constexpr int32_t kStartShield = 80;
constexpr int32_t kNoBlastRow = 999;
constexpr int32_t kCursorGuideFrames = 3072;
constexpr int32_t kGameTimeLimit = 1 << 30;  // past it the clock is halved
constexpr int32_t kBossPhaseRow = 36;
constexpr int32_t kFramesPerRow = 1199;  // not 1200: the sixth row gets the last six frames
constexpr int32_t kRowLength = 12;

void ResetCounters(GameState& game) {
  game.ShotCooldown = 0;
  game.GameTime = 0;
  game.EnemyCount = 0;
  game.ScriptPos = 0;
  game.SpeedRow = 0;
  game.HpRow = 0;
  game.GameScore = 0;
  game.Combo = 0;
  game.ComboTimer = 0;
  game.HebPower = kStartHebPower;
  game.HebBlastY = kNoBlastRow;
  game.HebBlastTimer = -1;
  game.Shield = kStartShield;
  game.ShieldFlash = 0;
  game.CursorGuideTimer = kCursorGuideFrames;
  game.Kills = 0;
  game.MaxCombo = 0;
  game.ShotsFired = 0;
  game.ShotsMissed = 0;
  game.HebFired = 0;
  game.HebMissed = 0;
  game.LayerBonusCount.fill(0);
  game.BossPhase = false;
  game.BossStage = 0;
  game.BossStep = 0;
  game.BossTurn = 0;
  game.BossRetreat = 0;
  game.BossWarningTimer = 0;
  game.BossRainUnlocked = false;
  game.BossBarrageUnlocked = false;
  // BossLevel and BossStageTimer are set when the boss arrives; HighScore outlives games.
}

// The opening formation goes straight into its slots, just where the script put it.
void PlaceOpeningEnemies(GameState& game) {
  // Unlike SpawnFromScript, this does not push Y above the top edge. ScriptPos ends four entries
  // on, so the waves carry on with the fifth.
  for (int32_t i = 0; i < kOpeningEnemies; ++i) {
    ObjectRecord& enemy = game.Enemies[static_cast<size_t>(kOpeningFirstSlot + i)];
    const ScriptEntry entry = ScriptEntryAt(game.ScriptPos);
    enemy.Kind = entry.Kind;
    enemy.X = base::SubPixels(entry.X);
    enemy.Y = base::SubPixels(entry.Y);
    enemy.Angle = entry.Angle();
    game.ScriptPos += kScriptEntryValues;
    enemy.Speed = SpeedTable[static_cast<size_t>(enemy.Kind + game.SpeedRow - 1)];
    enemy.Hp = HpTable[static_cast<size_t>(enemy.Kind + game.HpRow - 1)];
    enemy.Frame = 0;
  }
}

// GameTime restarts so that the new phase counts its own frames; BossPhase keeps the clock from
// calling this again.
void BeginBossPhase(Run& run) {
  GameState& game = run.game;
  game.GameTime = 0;
  game.BossStage = 0;
  game.BossStageTimer = kBossStageFrames;
  game.BossPhase = true;
  base::PlayMusic(run.sound, base::Music::Boss1);
}

}  // namespace

void FreeObjectTables(Run& run) {
  GameState& game = run.game;
  for (ObjectRecord& enemy : game.Enemies)
    enemy.Kind = kFreeKind;
  for (ObjectRecord& shot : game.Shots)
    shot.Kind = kFreeKind;
  effects::ClearEffects(run);
  effects::ClearParticles(run);
  effects::ClearFloatingTexts(run);
  game.ImpactNext = 0;
  for (ImpactRecord& impact : game.Impacts)
    impact.Kind = kFreeKind;
}

void NewGame(Run& run) {
  FreeObjectTables(run);
  ResetCounters(run.game);
  PlaceOpeningEnemies(run.game);
  run.game.EnemyCount = kOpeningEnemies;
  base::PlaySfx(run.sound, base::Sfx::StopAll);
}

void AdvanceGameClock(Run& run) {
  GameState& game = run.game;
  game.GameTime += 1;
  if (game.GameTime > kGameTimeLimit) game.GameTime /= 2;
  game.CursorGuideTimer -= 1;
  if (game.CursorGuideTimer <= 0) game.CursorGuideTimer = 0;
  // Frame 6000 still belongs to the waves and 6001 starts the boss. This comes before the rows are
  // chosen, so that same frame already uses offset 36.
  if (game.GameTime > kNormalPhaseFrames && !game.BossPhase) BeginBossPhase(run);
  if (game.BossPhase) {
    game.SpeedRow = kBossPhaseRow;
  } else {
    // The division comes first and drops the remainder: frame 2500 gives 2, so offset 24. Frames
    // 5995 to 6000 give 60, where kind 12 reads index 71, the last in the tables.
    game.SpeedRow = game.GameTime / kFramesPerRow * kRowLength;
  }
  game.HpRow = game.SpeedRow;
}

}  // namespace voq::game

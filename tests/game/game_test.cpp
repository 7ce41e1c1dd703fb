#include "game/game.h"

#include <gtest/gtest.h>

#include "effects/effect_tables.h"
#include "game/enemies.h"
#include "game/hits.h"
#include "game/impacts.h"
#include "game/weapons.h"
#include "game_fixture.h"
#include "support/print_types.h"

namespace voq::game {
namespace {

using NewGameTest = GameFixture;
using GameClockTest = GameFixture;

// Leaves every table and counter dirty, the way a finished game or scene would.
void Scribble(Run& run) {
  for (ObjectRecord& o : run.game.Enemies)
    o = {1, 2, 3, 4, 5, 6, 7};
  for (ObjectRecord& o : run.game.Shots)
    o = {1, 2, 3, 4, 1, 6, 7};
  for (ImpactRecord& i : run.game.Impacts)
    i = {1, 2, 3, 4, 5};
  for (auto& e : run.effects.EffectTable)
    e.Kind = 10;
  for (auto& p : run.effects.ParticleTable)
    p.Life = 50;
  for (auto& t : run.effects.FloatingTextTable)
    t.Timer = 20;
  GameState& g = run.game;
  g.GameTime = g.EnemyCount = g.ScriptPos = g.SpeedRow = g.HpRow = 77;
  g.GameScore = g.Combo = g.ComboTimer = g.MaxCombo = g.Shield = g.ShieldFlash = 77;
  g.BossStage = g.BossStep = g.BossTurn = g.BossRetreat = g.BossWarningTimer = 77;
  g.HebBlastY = g.HebBlastTimer = g.CursorGuideTimer = g.ImpactNext = g.Kills = 77;
  g.ShotsFired = g.ShotsMissed = g.HebFired = g.HebMissed = g.ShotCooldown = 77;
  g.LayerBonusCount.fill(77);
  g.BossPhase = g.BossRainUnlocked = g.BossBarrageUnlocked = true;
  g.BossLevel = g.BossStageTimer = g.HighScore = 77;
}

TEST_F(NewGameTest, OpensWithTheFourScriptedEnemiesInSlotsEightToEleven) {
  Scribble(*run);
  NewGame(*run);
  struct Expected {
    int32_t kind, x, speed, hp;
  };
  const Expected opening[] = {{4, 56, 24, 1}, {5, 147, 24, 2}, {6, 65, 16, 2}, {7, 235, 16, 3}};
  for (int32_t slot = 0; slot < kEnemySlots; ++slot) {
    const ObjectRecord& enemy = game().Enemies[static_cast<size_t>(slot)];
    if (slot < 8 || slot > 11) {
      EXPECT_EQ(enemy.Kind, kFreeKind) << "slot " << slot;
      continue;
    }
    const Expected& e = opening[slot - 8];
    EXPECT_EQ(enemy.Kind, e.kind);
    EXPECT_EQ(enemy.X, e.x * 64);
    EXPECT_EQ(enemy.Y, -128 * 64);  // placed as written, not pushed by the clamp height
    EXPECT_EQ(enemy.Angle, 1024);
    EXPECT_EQ(enemy.Speed, e.speed);
    EXPECT_EQ(enemy.Hp, e.hp);
    EXPECT_EQ(enemy.Frame, 0);
  }
  EXPECT_EQ(game().ScriptPos, 16);
  EXPECT_EQ(game().EnemyCount, 4);
}

TEST_F(NewGameTest, FreesEveryTableAndResetsTheCounters) {
  run->loop.Playing = false;
  run->loop.SceneId = loop::Scene::RankingView;
  Scribble(*run);
  platform.log.clear();
  NewGame(*run);
  const GameState& g = game();
  for (const ObjectRecord& shot : g.Shots)
    EXPECT_EQ(shot.Kind, kFreeKind);
  for (const ImpactRecord& impact : g.Impacts)
    EXPECT_EQ(impact.Kind, kFreeKind);
  for (const auto& e : run->effects.EffectTable)
    EXPECT_EQ(e.Kind, -1);
  for (const auto& p : run->effects.ParticleTable)
    EXPECT_EQ(p.Life, -1);
  for (const auto& t : run->effects.FloatingTextTable)
    EXPECT_EQ(t.Timer, -1);
  EXPECT_EQ(g.ImpactNext, 0);

  EXPECT_EQ(g.HebPower, 1280);  // below the HEB's cost of 1536
  EXPECT_EQ(g.Shield, 80);
  EXPECT_EQ(g.HebBlastY, 999);
  EXPECT_EQ(g.HebBlastTimer, -1);
  EXPECT_EQ(g.CursorGuideTimer, 3072);
  for (const int32_t value :
       {g.GameTime, g.SpeedRow, g.HpRow, g.GameScore, g.Combo, g.ComboTimer, g.MaxCombo,
        g.ShieldFlash, g.BossStage, g.BossStep, g.BossTurn, g.BossRetreat, g.BossWarningTimer,
        g.Kills, g.ShotsFired, g.ShotsMissed, g.HebFired, g.HebMissed, g.ShotCooldown}) {
    EXPECT_EQ(value, 0);
  }
  for (const int32_t count : g.LayerBonusCount)
    EXPECT_EQ(count, 0);
  EXPECT_FALSE(g.BossPhase);
  EXPECT_FALSE(g.BossRainUnlocked);
  EXPECT_FALSE(g.BossBarrageUnlocked);
  // What outlives a game, and what belongs to the caller.
  EXPECT_EQ(g.HighScore, 77);
  EXPECT_EQ(g.BossLevel, 77);
  EXPECT_EQ(g.BossStageTimer, 77);
  EXPECT_FALSE(run->loop.Playing);
  EXPECT_EQ(run->loop.SceneId, loop::Scene::RankingView);
  EXPECT_EQ(platform.log, std::vector<std::string>{"sfx stop"});
}

struct ClockCase {
  const char* name;
  int32_t gameTime;
  bool bossPhase;
  int32_t expectedTime;
  int32_t expectedRow;
  bool expectedBossPhase;
};

class ClockTest : public GameFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTest, AdvancesTimeAndPicksTheDifficultyRow) {
  const ClockCase& c = GetParam();
  game().GameTime = c.gameTime;
  game().BossPhase = c.bossPhase;
  game().BossStage = 5;
  AdvanceGameClock(*run);
  EXPECT_EQ(game().GameTime, c.expectedTime);
  EXPECT_EQ(game().SpeedRow, c.expectedRow);
  EXPECT_EQ(game().HpRow, c.expectedRow);
  EXPECT_EQ(game().BossPhase, c.expectedBossPhase);
  const bool bossArrived = c.expectedBossPhase && !c.bossPhase;
  if (bossArrived) {
    EXPECT_EQ(game().BossStage, 0);
    EXPECT_EQ(game().BossStageTimer, 4000);
    EXPECT_EQ(platform.log, std::vector<std::string>{"builtin MUSICBOSSDEF loop"});
  } else {
    EXPECT_EQ(game().BossStage, 5);
    EXPECT_TRUE(platform.log.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    AdvanceGameClock, ClockTest,
    ::testing::Values(ClockCase{"FirstFrame", 0, false, 1, 0, false},
                      ClockCase{"LastFrameOfRowZero", 1197, false, 1198, 0, false},
                      ClockCase{"RowsChangeEvery1199Frames", 1198, false, 1199, 12, false},
                      ClockCase{"RowTwo", 2397, false, 2398, 24, false},
                      ClockCase{"RowFour", 4795, false, 4796, 48, false},
                      ClockCase{"RowFiveForTheLastSixFrames", 5994, false, 5995, 60, false},
                      ClockCase{"LastNormalFrame", 5999, false, 6000, 60, false},
                      ClockCase{"BossPhaseBeginsOnFrame6001", 6000, false, 0, 36, true},
                      ClockCase{"BossPhaseKeepsRowThree", 7000, true, 7001, 36, true},
                      ClockCase{"HalvedPastTwoToTheThirty", 1 << 30, true, (1 << 29), 36, true}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

TEST_F(GameClockTest, CursorGuideCountsDownToZero) {
  const std::pair<int32_t, int32_t> cases[] = {{3072, 3071}, {1, 0}, {0, 0}};
  for (const auto& [before, after] : cases) {
    game().CursorGuideTimer = before;
    AdvanceGameClock(*run);
    EXPECT_EQ(game().CursorGuideTimer, after) << "from " << before;
  }
}

// The five gameplay steps and the effects, as the loop runs them, with the gun
// aimed straight up and the shield made strong enough to outlast the waves.
TEST_F(GameClockTest, NormalPhasePlaysThroughToTheBossPhase) {
  NewGame(*run);
  game().Shield = 1 << 20;
  run->loop.Input.MouseLeft = true;
  run->loop.Input.MouseX = 152;
  run->loop.Input.MouseY = 0;
  int32_t frame = 0;
  while (!game().BossPhase && frame < 7000) {
    ++frame;
    run->loop.FrameCounter = (run->loop.FrameCounter + 1) & 0xFFFF;
    AdvanceGameClock(*run);
    UpdatePlayerWeapons(*run);
    UpdateEnemies(*run);
    ResolveHits(*run);
    UpdateImpacts(*run);
    effects::UpdateEffects(*run);
    ASSERT_LE(game().EnemyCount, 20);
  }
  EXPECT_EQ(frame, 6001);
  EXPECT_TRUE(run->loop.Playing);
  EXPECT_GT(game().Kills, 0);
  EXPECT_GT(game().GameScore, 0);
  EXPECT_LT(game().ShotsMissed, game().ShotsFired);
}

// Without a shot fired every enemy reaches the base; the shield gives out long
// before the boss would come, and the game hands over to the game-over report.
TEST_F(GameClockTest, UndefendedBaseFallsBeforeTheBossArrives) {
  NewGame(*run);
  int32_t frame = 0;
  while (run->loop.Playing && frame < 6001) {
    ++frame;
    AdvanceGameClock(*run);
    UpdatePlayerWeapons(*run);
    UpdateEnemies(*run);
    ResolveHits(*run);
    UpdateImpacts(*run);
    ASSERT_GE(game().Shield, 0);
  }
  EXPECT_LT(frame, 6001);
  EXPECT_FALSE(run->loop.Playing);
  EXPECT_EQ(run->loop.SceneId, loop::Scene::GameOverReport);
  EXPECT_EQ(game().Shield, 0);
  EXPECT_EQ(game().Kills, 0);
  EXPECT_FALSE(game().BossPhase);
}

}  // namespace
}  // namespace voq::game

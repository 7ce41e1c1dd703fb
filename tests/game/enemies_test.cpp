/*
 * Drives UpdateEnemies on hand-set fields and reads the enemy table back, covering movement,
 * removal at the field's limits, the crowd count and the spawn of the next script entry. An update
 * moves and counts the enemies first and spawns afterwards, which is why the count and the chosen
 * slot reflect the field as the update found it. Positions are in 64ths of a pixel with y growing
 * downwards, and angles run 4096 to a turn: 0 is right, 1024 down, 2048 left, 3072 up. ScriptPos
 * counts single values, so each entry taken moves it by four.
 */
#include "game/enemies.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/angle.h"
#include "game/stage_script.h"
#include "game_fixture.h"

namespace voq::game {
namespace {

using EnemiesTest = GameFixture;

// One script entry in the order its values lie in StageScript. Here x and y are whole pixels and
// direction is in steps of 16 angle units, so 64 means 1024, straight down.
struct ScriptEntry {
  int32_t kind, x, y, direction;
};

// Takes an entry number, not a ScriptPos: entry 10 begins at value 40.
ScriptEntry EntryAt(int32_t index) {
  const auto value = [index](int32_t k) {
    return StageScript[static_cast<size_t>(index * kScriptEntryValues + k)];
  };
  return {value(0), value(1), value(2), value(3)};
}

// The clamp height is the height of the next kind's rectangle: kind 9 takes kind 10's
// 64 pixels, kind 12 the hit spark's 16.
TEST(ClampHeight, IsTheHeightOfTheNextRectangle) {
  const int32_t expected[] = {16, 16, 32, 48, 32, 80, 64, 64, 64, 160, 96, 16};
  for (int32_t kind = 1; kind <= kEnemyKinds; ++kind) {
    EXPECT_EQ(ClampHeight(kind), expected[kind - 1]) << "kind " << kind;
  }
}

struct CrowdCase {
  int32_t onField;
  bool spawns;
};

class WaveLimitTest : public GameFixture, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(WaveLimitTest, SpawnsOneEnemyOnlyWhileFewerThanTwentyAreOnTheField) {
  const CrowdCase& c = GetParam();
  for (int32_t slot = 0; slot < c.onField; ++slot)
    PlaceEnemy(slot, 1, 100, 100, 1);
  game().ScriptPos = 40;
  UpdateEnemies(*run);
  // The count is taken before the spawn, so from 19 it still reads 19 although 20 enemies are now
  // alive.
  EXPECT_EQ(game().EnemyCount, c.onField);
  EXPECT_EQ(CountEnemies(), c.onField + (c.spawns ? 1 : 0));
  EXPECT_EQ(game().ScriptPos, c.spawns ? 44 : 40);
  EXPECT_EQ(game().Enemies[static_cast<size_t>(c.onField)].Kind,
            c.spawns ? EntryAt(10).kind : kFreeKind);
}

INSTANTIATE_TEST_SUITE_P(UpdateEnemies, WaveLimitTest,
                         ::testing::Values(CrowdCase{0, true}, CrowdCase{19, true},
                                           CrowdCase{20, false}, CrowdCase{30, false}));

// Every entry of the level, in every row, enters out of sight above the top edge.
TEST_F(EnemiesTest, EveryScriptEntrySpawnsWithItsRowsAndClampHeight) {
  for (const int32_t row : {0, 12, 24, 36, 48, 60}) {
    for (int32_t index = 0; index < kScriptEntries; ++index) {
      // Without this the entries would pile up, slot 0 would stay taken and spawning would stop at
      // twenty.
      ClearField();
      game().ScriptPos = index * 4;
      // A row is an offset into the tables, twelve kinds wide: kind 3 in row 24 reads index 3 + 24
      // - 1 = 26.
      game().SpeedRow = game().HpRow = row;
      UpdateEnemies(*run);
      const ScriptEntry e = EntryAt(index);
      const ObjectRecord& enemy = game().Enemies[0];
      ASSERT_EQ(enemy.Kind, e.kind) << "entry " << index;
      EXPECT_EQ(enemy.X, e.x * 64);
      // The smaller y is the higher one: a kind 6 entry written at -20 would start at -80 pixels,
      // its clamp height, while one at -200 stays there.
      EXPECT_EQ(enemy.Y, std::min(e.y, -ClampHeight(e.kind)) * 64) << "entry " << index;
      EXPECT_EQ(enemy.Angle, e.direction * 16);
      EXPECT_EQ(enemy.Speed, SpeedTable[static_cast<size_t>(e.kind + row - 1)]);
      EXPECT_EQ(enemy.Hp, HpTable[static_cast<size_t>(e.kind + row - 1)]);
      EXPECT_EQ(enemy.Frame, 0);
    }
  }
}

TEST_F(EnemiesTest, ScriptStartsAgainAfterTheBossEntry) {
  // Value 3240 starts entry 810, the last; taking it sends ScriptPos back to 0 instead of on to
  // 3244.
  game().ScriptPos = 3240;
  UpdateEnemies(*run);
  EXPECT_EQ(game().Enemies[0].Kind, 12);
  EXPECT_EQ(game().Enemies[0].Y, -48 * 64);  // already above its clamp height of 16
  EXPECT_EQ(game().ScriptPos, 0);
  UpdateEnemies(*run);
  EXPECT_EQ(game().Enemies[1].Kind, EntryAt(0).kind);
  EXPECT_EQ(game().ScriptPos, 4);
}

TEST(SpeedTable, KindOneTriplesItsSpeedFromRowZeroToRowFour) {
  EXPECT_EQ(SpeedTable[0], 32);   // half a pixel a frame
  EXPECT_EQ(SpeedTable[48], 96);  // one and a half
}

// Position and speed are in 64ths of a pixel and describe the enemy before its move.
struct LimitCase {
  const char* name;
  int32_t x, y, angle, speed;
  bool removed;
};

class EnemyLimitTest : public GameFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(EnemyLimitTest, EnemiesMoveAndLeaveOnlyPastTheSidesOrTheBottom) {
  const LimitCase& c = GetParam();
  // Slot 30 lies clear of the twenty fillers below, which hold the field at the spawn limit.
  game().Enemies[30] = {c.x, c.y, c.angle, c.speed, 3, 0, 1};
  for (int32_t slot = 0; slot < 20; ++slot)
    PlaceEnemy(slot, 1, 100, 100, 1);  // no spawns
  UpdateEnemies(*run);
  const ObjectRecord& enemy = game().Enemies[30];
  const base::Step step = base::AngleStep(c.angle, c.speed);
  // Removal only frees Kind, so the moved position can be checked for removed enemies too.
  EXPECT_EQ(enemy.X, c.x + step.Dx);
  EXPECT_EQ(enemy.Y, c.y + step.Dy);
  EXPECT_EQ(enemy.Kind, c.removed ? kFreeKind : 3);
}

// The limits are strict and tested after the move: x = 20480 stays, 20481 leaves. There is no
// upper limit, since enemies enter from above.
INSTANTIATE_TEST_SUITE_P(
    UpdateEnemies, EnemyLimitTest,
    ::testing::Values(LimitCase{"PastTheRightEdgeAboveTheField", 20480, -5000, 0, 1, true},
                      LimitCase{"OnTheRightEdge", 20480, -5000, 0, 0, false},
                      LimitCase{"PastTheLeftLimitAboveTheField", -4096, -5000, 2048, 1, true},
                      LimitCase{"OnTheLeftLimit", -4096, -5000, 2048, 0, false},
                      LimitCase{"FarAboveTheTopStays", 5000, -200000, 3072, 40, false},
                      LimitCase{"PastTheBottom", 5000, 20480, 1024, 1, true},
                      LimitCase{"DiagonalCourse", 8000, 3000, 700, 96, false}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// A slot emptied during the pass still counts, and is not the one the spawn takes.
TEST_F(EnemiesTest, EnemyLeavingThisFrameStillCountsAndKeepsItsSlot) {
  for (int32_t slot = 0; slot < 20; ++slot)
    PlaceEnemy(slot, 1, 100, 100, 1);
  // One step takes this enemy from 20480 to 20544, past the right edge, during the pass.
  game().Enemies[0] = {20480, 0, 0, 64, 1, 0, 1};
  UpdateEnemies(*run);
  EXPECT_EQ(game().EnemyCount, 20);
  EXPECT_EQ(CountEnemies(), 19);  // no spawn this frame

  ClearField();
  for (int32_t slot = 0; slot < 19; ++slot)
    PlaceEnemy(slot, 1, 100, 100, 1);
  game().Enemies[0] = {20480, 0, 0, 64, 1, 0, 1};
  game().ScriptPos = 40;
  UpdateEnemies(*run);
  EXPECT_EQ(game().EnemyCount, 19);
  EXPECT_EQ(game().Enemies[0].Kind, kFreeKind);
  // Slot 19 was free before the pass; slot 0, freed during it, is passed over.
  EXPECT_EQ(game().Enemies[19].Kind, EntryAt(10).kind);
}

TEST_F(EnemiesTest, BossPhaseMovesEnemiesButSpawnsNothing) {
  game().BossPhase = true;
  // A recount would give 1 here, so the 7 shows that the boss phase leaves the count alone.
  game().EnemyCount = 7;
  game().ScriptPos = 100;
  PlaceEnemy(2, 1, 100, 100, 1, 1024, 64);
  UpdateEnemies(*run);
  EXPECT_EQ(game().Enemies[2].Y, 100 * 64 + 64);
  EXPECT_EQ(CountEnemies(), 2);  // the enemy and the boss, which the boss step places in slot 63
  EXPECT_EQ(game().EnemyCount, 7);
  EXPECT_EQ(game().ScriptPos, 100);
}

}  // namespace
}  // namespace voq::game

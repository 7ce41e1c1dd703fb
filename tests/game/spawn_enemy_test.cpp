#include <gtest/gtest.h>

#include "game/boss.h"
#include "game/enemies.h"
#include "game_fixture.h"

namespace voq::game {
namespace {

using SpawnEnemyTest = GameFixture;

TEST_F(SpawnEnemyTest, CentresTheEnemyWithTableValuesAndAWarpIn) {
  game().SpeedRow = game().HpRow = 36;
  PlaceEnemy(0, 1, 10, 10, 1);
  SpawnEnemy(*run, EnemyKind::Maw, 8000, 4000, 1024, kTableValue, kTableValue);
  const ObjectRecord& enemy = game().Enemies[1];
  EXPECT_EQ(enemy.Kind, 5);
  EXPECT_EQ(enemy.X, 8000 - 48 * 32);  // 48 x 48 sprite
  EXPECT_EQ(enemy.Y, 4000 - 48 * 32);
  EXPECT_EQ(enemy.Angle, 1024);
  EXPECT_EQ(enemy.Speed, SpeedTable[36 + 4]);
  EXPECT_EQ(enemy.Hp, HpTable[36 + 4]);
  EXPECT_EQ(enemy.Frame, 0);
  ASSERT_EQ(CountEffects(11), 1);
  const auto& ring = run->effects.EffectTable[0];
  EXPECT_EQ(ring.Angle, 1024 + 2047);
  EXPECT_EQ(ring.Speed, kTableValue);  // the speed as asked for
  EXPECT_EQ(CountParticles(), 8);      // two jets of four
}

TEST_F(SpawnEnemyTest, GivenSpeedAndHitPointsAreKept) {
  SpawnEnemy(*run, EnemyKind::Rockets, 5000, -8192, 1024, 160, 3);
  EXPECT_EQ(game().Enemies[0].Speed, 160);
  EXPECT_EQ(game().Enemies[0].Hp, 3);
  EXPECT_EQ(game().Enemies[0].Y, -8192 - 160 * 32);
}

TEST_F(SpawnEnemyTest, NeverTakesTheBossSlotAndDoesNothingWhenFull) {
  for (int32_t slot = 0; slot < kBossSlot; ++slot)
    PlaceEnemy(slot, 1, 10, 10, 1);
  SpawnEnemy(*run, EnemyKind::Arrowhead, 5000, 5000, 1024, kTableValue, kTableValue);
  EXPECT_EQ(game().Enemies[kBossSlot].Kind, kFreeKind);
  EXPECT_EQ(CountEffects(), 0);
  EXPECT_EQ(CountParticles(), 0);
}

}  // namespace
}  // namespace voq::game

#include "game/impacts.h"

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "support/print_types.h"

namespace voq::game {
namespace {

using ImpactsTest = GameFixture;

struct DamageCase {
  const char* name;
  int32_t kind, speed, hp;
  int32_t damage;
};

class ImpactDamageTest : public GameFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ImpactDamageTest, EnemyReachingTheBottomBandBecomesAnImpact) {
  const DamageCase& c = GetParam();
  game().ImpactNext = 40;
  game().Enemies[7] = {3000, 318 * 64, 1024, c.speed, c.kind, 2, c.hp};
  EXPECT_EQ(ImpactDamage(game().Enemies[7]), c.damage) << "asked before it falls";
  UpdateImpacts(*run);
  EXPECT_EQ(game().Enemies[7].Kind, kFreeKind);
  const ImpactRecord& impact = game().Impacts[40];
  EXPECT_EQ(impact.Kind, c.kind);
  EXPECT_EQ(impact.X, 3000);
  EXPECT_EQ(impact.Speed, c.speed);
  EXPECT_EQ(impact.Progress, c.speed);  // it starts falling in the same frame
  EXPECT_EQ(impact.Damage, c.damage);
  EXPECT_EQ(game().ImpactNext, 41);
}

// (speed div 16) x hit points + kind; the boss kind always does 100.
INSTANTIATE_TEST_SUITE_P(
    UpdateImpacts, ImpactDamageTest,
    ::testing::Values(DamageCase{"Kind1", 1, 32, 1, 3}, DamageCase{"Kind4", 4, 24, 1, 5},
                      DamageCase{"Kind7", 7, 16, 3, 10}, DamageCase{"Kind11", 11, 128, 6, 59},
                      DamageCase{"DamagedKind7", 7, 16, 1, 8},
                      DamageCase{"SlowerThanSixteen", 3, 15, 4, 3},
                      DamageCase{"Kind12", 12, 32, 4, 100}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(ImpactsTest, BottomBandStartsAtRow318) {
  game().Enemies[0] = {3000, 318 * 64 - 1, 1024, 32, 1, 0, 1};  // top still in row 317
  game().Enemies[1] = {3000, 318 * 64, 1024, 32, 1, 0, 1};
  UpdateImpacts(*run);
  EXPECT_EQ(game().Enemies[0].Kind, 1);
  EXPECT_EQ(game().Enemies[1].Kind, kFreeKind);
  EXPECT_EQ(game().ImpactNext, 1);
}

struct FallCase {
  int32_t speed;
  int32_t framesToStrike;
};

class ImpactFallTest : public GameFixture, public ::testing::WithParamInterface<FallCase> {};

TEST_P(ImpactFallTest, ImpactStrikesAfterFallingMoreThan80Pixels) {
  const FallCase& c = GetParam();
  game().Enemies[3] = {3000, 318 * 64, 1024, c.speed, 4, 0, 2};
  const int32_t damage = c.speed / 16 * 2 + 4;
  game().HebPower = 100;
  int32_t frame = 0;
  while (game().Shield == 80 && frame < 1000) {
    ++frame;
    UpdateImpacts(*run);
  }
  EXPECT_EQ(frame, c.framesToStrike);
  EXPECT_EQ(game().Shield, 80 - damage);
  EXPECT_EQ(game().ShieldFlash, 44);  // 48, less this frame's fade
  EXPECT_EQ(game().HebPower, 100 + damage);
  EXPECT_EQ(game().Impacts[0].Kind, kFreeKind);
  EXPECT_EQ(sounds(), std::vector<std::string>{"sfx HitShield"});
  EXPECT_TRUE(run->loop.Playing);
}

INSTANTIATE_TEST_SUITE_P(UpdateImpacts, ImpactFallTest,
                         ::testing::Values(FallCase{32, 161}, FallCase{64, 81}, FallCase{128, 41}));

TEST_F(ImpactsTest, ShieldHitChargesTheHebUpTo2048) {
  game().HebPower = 2040;
  game().Impacts[5] = {0, 5100, 128, 59, 11};
  UpdateImpacts(*run);
  EXPECT_EQ(game().HebPower, 2048);
  EXPECT_EQ(game().Shield, 21);
}

// The ring holds 63 impacts: a 64th in flight overwrites the oldest, which never lands.
TEST_F(ImpactsTest, SixtyFourthImpactOverwritesTheOldest) {
  for (int32_t slot = 0; slot < kEnemySlots; ++slot) {
    game().Enemies[static_cast<size_t>(slot)] = {slot * 64, 318 * 64, 1024, 64, 1, 0, 1};
  }
  UpdateImpacts(*run);
  EXPECT_EQ(game().ImpactNext, 1);
  EXPECT_EQ(game().Impacts[0].X, 63 * 64);  // the last enemy took the first slot again
  EXPECT_EQ(game().Impacts[62].X, 62 * 64);
  EXPECT_EQ(game().Impacts[63].Kind, kFreeKind);
  game().Shield = 1000;
  for (int32_t frame = 0; frame < 100; ++frame)
    UpdateImpacts(*run);
  EXPECT_EQ(game().Shield, 1000 - 63 * 5);  // 63 strikes of (64 div 16) x 1 + 1
}

TEST_F(ImpactsTest, FatalStrikeEndsTheGameWithTheGunsExplosion) {
  PlaceShot(0, 100, 100);
  PlaceShot(kHebSlot, 100, 50);
  run->loop.SceneTick = 9;
  run->loop.SceneStep = 3;
  game().Impacts[10] = {6000, 5100, 32, 100, 12};
  UpdateImpacts(*run);
  EXPECT_FALSE(run->loop.Playing);
  EXPECT_EQ(run->loop.SceneId, loop::Scene::GameOverReport);
  EXPECT_EQ(run->loop.SceneTick, 0);
  EXPECT_EQ(run->loop.SceneStep, 0);
  EXPECT_EQ(game().Shield, 0);  // 80 - 100, never shown below 0
  for (const ObjectRecord& shot : game().Shots)
    EXPECT_EQ(shot.Kind, kFreeKind);
  EXPECT_EQ(CountEffects(), 3 * 64);
  EXPECT_EQ(CountEffects(11), 64);
  for (const auto& e : run->effects.EffectTable) {
    if (e.Kind == -1) continue;
    EXPECT_EQ(e.X, 9728 - 1024);  // centred on the gun
    EXPECT_EQ(e.Y, 20480 - 1024);
    EXPECT_GE(e.Angle, 2048);  // upward, within a half turn
    EXPECT_LE(e.Angle, 4095);
  }
  EXPECT_EQ(run->effects.EffectTable[189].Frame, -63);  // unfolding over 64 frames
  EXPECT_EQ(sounds(), (std::vector<std::string>{"sfx HitShield", "music stop"}));
}

TEST_F(ImpactsTest, ShieldHitAfterTheGameWasWonInTheSameFrameDoesNotLoseIt) {
  run->loop.Playing = false;
  run->loop.SceneId = loop::Scene::BossDestruction;
  game().Impacts[10] = {6000, 5100, 32, 100, 12};
  UpdateImpacts(*run);
  EXPECT_EQ(run->loop.SceneId, loop::Scene::BossDestruction);
  EXPECT_EQ(CountEffects(), 0);
  EXPECT_EQ(game().Shield, 0);
}

TEST_F(ImpactsTest, ShieldFlashFadesByFourToZero) {
  const std::pair<int32_t, int32_t> cases[] = {{48, 44}, {10, 6}, {2, 0}, {0, 0}};
  for (const auto& [before, after] : cases) {
    game().ShieldFlash = before;
    UpdateImpacts(*run);
    EXPECT_EQ(game().ShieldFlash, after) << "from " << before;
  }
}

}  // namespace
}  // namespace voq::game

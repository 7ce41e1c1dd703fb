#include "game/hits.h"

#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"

namespace voq::game {
namespace {

struct OverlapCase {
  const char* name;
  int32_t left, top, right, bottom;
  bool overlaps;
};

class RectsOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(RectsOverlapTest, ClosedIntervalsOnBothAxes) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(RectsOverlap(10, 10, 25, 25, c.left, c.top, c.right, c.bottom), c.overlaps);
  EXPECT_EQ(RectsOverlap(c.left, c.top, c.right, c.bottom, 10, 10, 25, 25), c.overlaps);
}

INSTANTIATE_TEST_SUITE_P(
    RectsOverlap, RectsOverlapTest,
    ::testing::Values(OverlapCase{"LeftEdgeOnRightEdge", 25, 10, 40, 25, true},
                      OverlapCase{"OnePixelRight", 26, 10, 40, 25, false},
                      OverlapCase{"TopEdgeOnBottomEdge", 10, 25, 25, 40, true},
                      OverlapCase{"OnePixelBelow", 10, 26, 25, 40, false},
                      OverlapCase{"CornersTouch", 25, 25, 30, 30, true},
                      OverlapCase{"Inside", 12, 12, 14, 14, true},
                      OverlapCase{"Around", 0, 0, 100, 100, true},
                      OverlapCase{"Crossing", 5, 15, 30, 20, true},
                      OverlapCase{"BesideButApartVertically", 10, 40, 25, 50, false}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

class HitsTest : public GameFixture {
 protected:
  // A shot centred on the given pixel.
  ObjectRecord& ShootAt(int32_t slot, int32_t x, int32_t y) {
    return PlaceShot(slot, x - 8, y - 8);
  }

  std::string TextOf(int32_t slot) {
    return std::string(run->effects.FloatingTextTable[static_cast<size_t>(slot)].Text.data());
  }
};

struct LayerCase {
  int32_t enemyY;  // top of a kind-1 enemy, whose hit-box centre is 6 pixels lower
  int32_t multiplier;
  int32_t textY;  // where "xN" appears
};

class LayerTest : public HitsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerTest, KillLowOnTheFieldPaysTheLayerMultiplier) {
  const LayerCase& c = GetParam();
  PlaceEnemy(4, 1, 100, c.enemyY, 1);
  EXPECT_EQ(LayerMultiplierAt((c.enemyY + 6) * 64), c.multiplier) << "asked before the kill";
  ShootAt(0, 107, c.enemyY + 6);
  ResolveHits(*run);
  ASSERT_EQ(game().Enemies[4].Kind, kFreeKind);
  EXPECT_EQ(game().GameScore, 10 * c.multiplier);
  for (int32_t i = 0; i < kLayerBonusSlots; ++i) {
    EXPECT_EQ(game().LayerBonusCount[static_cast<size_t>(i)], (i + 1) * 2 == c.multiplier ? 1 : 0);
  }
  const auto& text = run->effects.FloatingTextTable[0];
  if (c.multiplier == 1) {
    EXPECT_LT(text.Timer, 0);
  } else {
    EXPECT_EQ(text.Timer, 64);
    EXPECT_EQ(text.X, 107);
    EXPECT_EQ(text.Y, c.textY);
    EXPECT_EQ(TextOf(0), "x" + std::to_string(c.multiplier));
  }
}

INSTANTIATE_TEST_SUITE_P(
    ResolveHits, LayerTest,
    ::testing::Values(LayerCase{-30, 1, 0},  // centre above the field: layer 0
                      LayerCase{-6, 1, 0}, LayerCase{153, 1, 0}, LayerCase{154, 2, 160},
                      LayerCase{201, 2, 207}, LayerCase{202, 4, 208}, LayerCase{218, 6, 224},
                      LayerCase{234, 8, 240}, LayerCase{250, 10, 256}, LayerCase{266, 12, 272},
                      LayerCase{282, 14, 288}, LayerCase{298, 16, 304}, LayerCase{313, 16, 319},
                      LayerCase{324, 16, 319}));  // centre below the field: layer 19

struct PayCase {
  const char* name;
  int32_t combo;
  int32_t kind;
  int32_t enemyY;  // pixels; the layers are as the layer test pins them
  int32_t shotY;
  int32_t score;
  int32_t comboAfter;
};

class PayoutTest : public HitsTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PayoutTest, KillPaysScoreAndComboTimesTheMultiplier) {
  const PayCase& c = GetParam();
  game().Combo = c.combo;
  game().MaxCombo = 500;
  PlaceEnemy(9, c.kind, 130, c.enemyY, 1);
  ShootAt(3, 140, c.shotY);
  ResolveHits(*run);
  EXPECT_EQ(game().Enemies[9].Kind, kFreeKind);
  EXPECT_EQ(game().GameScore, c.score);
  EXPECT_EQ(game().Combo, c.comboAfter);
  EXPECT_EQ(game().MaxCombo, std::max(500, c.comboAfter));
  EXPECT_EQ(game().Kills, 1);
  EXPECT_EQ(game().ComboTimer, 58);  // 8 for the hit, 50 for the kill
  EXPECT_EQ(game().HebPower, 1282);
  EXPECT_EQ(game().ShotsMissed, -1);  // the fixture fired nothing: only the hit is counted
}

INSTANTIATE_TEST_SUITE_P(
    ResolveHits, PayoutTest,
    ::testing::Values(PayCase{"FirstKillPaysTheBaseScore", 0, 4, 50, 70, 80, 8},
                      PayCase{"ComboIsPaidTimesTheLayer", 100, 1, 300, 306, 1760, 101},
                      PayCase{"ComboStopsAt1000", 995, 4, 50, 70, 1075, 1000},
                      PayCase{"ComboAt1000StaysAndStillPays", 1000, 12, 260, 307, 96000, 1000}),
    [](const ::testing::TestParamInfo<PayCase>& info) { return info.param.name; });

TEST_F(HitsTest, ComboTimerIsCappedAt64) {
  PlaceEnemy(0, 1, 100, 50, 1);
  PlaceEnemy(1, 1, 200, 50, 1);
  ShootAt(0, 107, 56);
  ShootAt(1, 207, 56);
  ResolveHits(*run);
  EXPECT_EQ(game().Kills, 2);
  EXPECT_EQ(game().ComboTimer, 64);
  EXPECT_EQ(game().Combo, 2);
  EXPECT_EQ(game().MaxCombo, 2);
}

TEST_F(HitsTest, TwoShotsOnAOneHitEnemyUseOnlyTheLowerNumberedShot) {
  PlaceEnemy(6, 1, 100, 50, 1);
  ShootAt(2, 107, 56);
  ShootAt(5, 108, 57);
  ResolveHits(*run);
  EXPECT_EQ(game().Enemies[6].Kind, kFreeKind);
  EXPECT_EQ(game().Shots[2].Kind, kFreeKind);
  EXPECT_EQ(game().Shots[5].Kind, 1);  // flies on
  EXPECT_EQ(game().ShotsMissed, -1);
  EXPECT_EQ(sounds(), std::vector<std::string>{"sfx Destroy1"});
}

TEST_F(HitsTest, EveryOverlappingShotTakesAHitPoint) {
  PlaceEnemy(6, 7, 100, 50, 3);
  ShootAt(2, 110, 60);
  ShootAt(5, 112, 80);
  ResolveHits(*run);
  EXPECT_EQ(game().Enemies[6].Hp, 1);
  EXPECT_EQ(game().Shots[2].Kind, kFreeKind);
  EXPECT_EQ(game().Shots[5].Kind, kFreeKind);
  EXPECT_EQ(game().ComboTimer, 16);
  EXPECT_EQ(game().Kills, 0);
  EXPECT_EQ(CountEffects(9), 2);  // a spark where each shot struck
  EXPECT_EQ(CountParticles(), 2);
  EXPECT_EQ(sounds(), std::vector<std::string>{"sfx ShotHit"});
}

struct SoundCase {
  int32_t kind;
  std::vector<std::string> sounds;
};

class DestructionSoundTest : public HitsTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(DestructionSoundTest, EachKindHasItsExplosionSounds) {
  const SoundCase& c = GetParam();
  PlaceEnemy(20, c.kind, 100, 50, 1);
  ShootAt(0, 108, 60);
  ResolveHits(*run);
  EXPECT_EQ(game().Enemies[20].Kind, kFreeKind);
  EXPECT_EQ(sounds(), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(
    ResolveHits, DestructionSoundTest,
    ::testing::Values(
        SoundCase{1, {"sfx Destroy1"}}, SoundCase{2, {"sfx Destroy1"}},
        SoundCase{3, {"sfx Destroy2"}}, SoundCase{4, {"sfx Destroy2"}},
        SoundCase{5, {"sfx Destroy1", "sfx Destroy2"}},
        SoundCase{6, {"sfx Destroy1", "sfx Destroy4"}},
        SoundCase{7, {"sfx Destroy1", "sfx Destroy2"}},
        SoundCase{8, {"sfx Destroy2", "sfx Destroy4"}},
        SoundCase{9, {"sfx Destroy2", "sfx Destroy4"}},
        SoundCase{10, {"sfx Destroy1", "sfx Destroy2", "sfx Destroy3", "sfx Destroy4"}},
        SoundCase{11,
                  {"sfx Destroy1", "sfx Destroy2", "sfx Destroy3", "sfx Destroy4", "sfx Destroy5"}},
        SoundCase{12, {"sfx DestroyBoss"}}));

TEST_F(HitsTest, OnlyTheHighestSlotsKillIsHeard) {
  PlaceEnemy(2, 1, 100, 50, 1);
  PlaceEnemy(5, 10, 200, 50, 1);
  ShootAt(0, 107, 56);
  ShootAt(1, 232, 83);
  ResolveHits(*run);
  EXPECT_EQ(game().Kills, 2);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"sfx Destroy1", "sfx Destroy2", "sfx Destroy3",
                                                "sfx Destroy4"}));
}

TEST_F(HitsTest, HitAfterTheLastKillAddsTheHitSound) {
  PlaceEnemy(2, 10, 200, 50, 1);
  PlaceEnemy(5, 7, 100, 50, 3);
  ShootAt(0, 232, 83);
  ShootAt(1, 110, 60);
  ResolveHits(*run);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"sfx Destroy1", "sfx Destroy2", "sfx Destroy3",
                                                "sfx Destroy4", "sfx ShotHit"}));
}

TEST_F(HitsTest, BossBroughtDownKeepsItsSlotAndRetreats) {
  game().BossPhase = true;
  PlaceEnemy(kBossSlot, 12, 100, 50, 1);
  ShootAt(0, 147, 97);
  ResolveHits(*run);
  const ObjectRecord& boss = game().Enemies[kBossSlot];
  EXPECT_EQ(boss.Kind, 12);
  EXPECT_EQ(boss.Hp, 1);
  EXPECT_EQ(game().BossRetreat, 60);
  EXPECT_EQ(game().GameScore, 5000);
  EXPECT_EQ(sounds(), std::vector<std::string>{"sfx DestroyBoss"});
}

// The HEB sits at (100, 200); its 16x16 hit box is its sprite's top-left quarter.
class HebBurstTest : public HitsTest {
 protected:
  HebBurstTest() {
    PlaceShot(kHebSlot, 100, 200);
    game().HebMissed = 1;
  }
};

TEST_F(HebBurstTest, HebThatKillsExplodesTheEnemyAndStillBursts) {
  PlaceEnemy(0, 1, 100, 200, 1);
  game().HebPower = 100;
  ResolveHits(*run);
  EXPECT_EQ(game().Enemies[0].Kind, kFreeKind);
  EXPECT_EQ(game().Shots[kHebSlot].Kind, kFreeKind);
  EXPECT_EQ(game().HebMissed, 0);
  EXPECT_EQ(game().HebPower, 102);
  EXPECT_EQ(game().Kills, 1);
  EXPECT_EQ(CountEffects(11), 3);  // the full explosion's wreckage
  EXPECT_EQ(game().HebBlastY, 216);
  EXPECT_EQ(game().HebBlastTimer, 32);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"sfx Destroy1", "sfx HebHit"}));
}

TEST_F(HebBurstTest, BurstHitsHardNearItsTopLeftAndLightlyEverywhereElse) {
  PlaceEnemy(0, 7, 95, 190, 100);  // struck by the HEB, centre (109, 228)
  PlaceEnemy(1, 1, 157, 194, 40);  // centre exactly 64 pixels to the right
  PlaceEnemy(2, 1, 158, 194, 40);  // one pixel further
  PlaceEnemy(3, 1, 10, 10, 40);
  PlaceEnemy(4, 3, 250, 50, 4);    // destroyed by the light damage, layer 3
  PlaceEnemy(5, 2, 100, 240, 20);  // destroyed by the heavy damage, layer 15 (x8)
  game().HebPower = 100;
  ResolveHits(*run);
  EXPECT_EQ(game().Enemies[0].Hp, 100 - 1 - 32);
  EXPECT_EQ(game().Enemies[1].Hp, 40 - 32);
  EXPECT_EQ(game().Enemies[2].Hp, 40 - 4);
  EXPECT_EQ(game().Enemies[3].Hp, 40 - 4);
  EXPECT_EQ(game().Enemies[4].Kind, kFreeKind);
  EXPECT_EQ(game().Enemies[5].Kind, kFreeKind);
  EXPECT_EQ(game().Kills, 2);
  EXPECT_EQ(game().GameScore, 40 + (20 + 4) * 8);  // paid in slot order, the combo grown by 4
  EXPECT_EQ(game().Combo, 6);
  EXPECT_EQ(game().LayerBonusCount[3], 1);
  EXPECT_EQ(game().HebPower, 100);  // burst kills earn no charge
  // The hit spark, then fire and a spark per kind level for each burst kill; no explosions.
  EXPECT_EQ(CountEffects(), 1 + 2 * 3 + 2 * 2);
  EXPECT_EQ(CountEffects(11), 0);
  // The hit's particle, 2 x 32 rounds of three burst particles, kind x 5 + 1 sparks per kill.
  EXPECT_EQ(CountParticles(), 1 + 2 * 32 * 3 + 16 + 11);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"sfx ShotHit", "sfx HebHit"}));
}

TEST_F(HebBurstTest, BurstWithoutParticleAmountStillDamagesAndPays) {
  run->render.Display.ParticleAmount = 0;
  PlaceEnemy(0, 7, 95, 190, 100);
  PlaceEnemy(1, 1, 10, 10, 2);
  ResolveHits(*run);
  EXPECT_EQ(game().Enemies[0].Hp, 67);
  EXPECT_EQ(game().Enemies[1].Kind, kFreeKind);
  EXPECT_EQ(game().GameScore, 10);
  EXPECT_EQ(CountParticles(), 1 + 6);  // the hit's particle and the kill's sparks
}

struct CrowdedBurstCase {
  const char* name;
  int32_t amount;     // ParticleAmount: 32 rounds of three burst particles each
  int32_t freeSlots;  // fewer than the hit's particle and the burst's take
};

class CrowdedBurstTest : public HebBurstTest,
                         public ::testing::WithParamInterface<CrowdedBurstCase> {};

// A burst that fills the particle table, or finds it full, still makes every
// draw of its own and of its kills' sparks, as it does with particles off;
// the particles that found a slot add one gravity draw each.
TEST_P(CrowdedBurstTest, DrawsWhatItDrawsWithParticlesOffAndTheSpawnsGravity) {
  const CrowdedBurstCase& c = GetParam();
  run->render.Display.ParticleAmount = c.amount;
  PlaceEnemy(0, 7, 95, 190, 100);
  PlaceEnemy(4, 3, 250, 50, 4);    // shattered by the light damage
  PlaceEnemy(5, 2, 100, 240, 20);  // shattered by the heavy damage
  auto off = CopyWithParticlesOff();
  FillParticleTable(c.freeSlots);
  ResolveHits(*off);
  ResolveHits(*run);
  base::Rng expected = off->rng;
  for (int32_t i = 0; i < c.freeSlots; ++i)
    base::Random(expected, 1);
  EXPECT_EQ(run->rng.State, expected.State);
  EXPECT_EQ(CountParticles(), effects::kParticleSpawnSlots);
  EXPECT_EQ(game().Kills, 2);
  EXPECT_EQ(CountEffects(), 1 + 2 * 3 + 2 * 2);
}

INSTANTIATE_TEST_SUITE_P(HebBurst, CrowdedBurstTest,
                         ::testing::Values(CrowdedBurstCase{"Full", 2, 0},
                                           CrowdedBurstCase{"OneFreeForTheHit", 2, 1},
                                           CrowdedBurstCase{"FillsInTheFirstRound", 1, 3},
                                           CrowdedBurstCase{"FillsLater", 8, 50}),
                         [](const ::testing::TestParamInfo<CrowdedBurstCase>& info) {
                           return info.param.name;
                         });

TEST_F(HebBurstTest, HebMissingEverythingDoesNotBurst) {
  PlaceEnemy(0, 1, 10, 10, 40);
  ResolveHits(*run);
  EXPECT_EQ(game().Shots[kHebSlot].Kind, 40);
  EXPECT_EQ(game().Enemies[0].Hp, 40);
  EXPECT_EQ(game().HebBlastTimer, -1);
  EXPECT_TRUE(sounds().empty());
}

}  // namespace
}  // namespace voq::game

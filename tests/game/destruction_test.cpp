#include "game/destruction.h"

#include <gtest/gtest.h>

#include "game_fixture.h"

namespace voq::game {
namespace {

using ExplosionTest = GameFixture;

struct CompositionCase {
  int32_t kind;
  int32_t explosions;  // the kind's own composition: fire explosions (effect kind 10)
};

class DestroyEffectTest : public GameFixture,
                          public ::testing::WithParamInterface<CompositionCase> {};

// Every kind: its explosions, then kind + 2 wreckage groups of a ring, a fire and two
// sparks each, and kind x 17 + 1 particle sparks.
TEST_P(DestroyEffectTest, SpawnsTheKindsCompositionAndTheCommonWreckage) {
  const CompositionCase& c = GetParam();
  DestroyEffect(*run, 6400, 6400, c.kind, 1024, 40);
  // Kind 4, for example, has 5 explosions and 6 groups: 11 effects of kind 10, 6 of kind 11 and 12
  // of kind 9, 29 in all, plus 69 particles.
  const int32_t groups = c.kind + 2;
  EXPECT_EQ(CountEffects(10), c.explosions + groups);
  EXPECT_EQ(CountEffects(11), groups);
  EXPECT_EQ(CountEffects(9), 2 * groups);
  EXPECT_EQ(CountEffects(), c.explosions + 4 * groups);
  EXPECT_EQ(CountParticles(), c.kind * 17 + 1);
}

TEST_P(DestroyEffectTest, SpawnsNoParticlesWithParticlesOff) {
  const CompositionCase& c = GetParam();
  run->render.Display.ParticleMode = render::ParticleStyle::Off;
  DestroyEffect(*run, 6400, 6400, c.kind, 1024, 40);
  EXPECT_EQ(CountEffects(), c.explosions + 4 * (c.kind + 2));
  EXPECT_EQ(CountParticles(), 0);
}

// Into a full table the sparks are dropped, and only their own four draws
// each (place, angle and spread) are made, one after another.
TEST_P(DestroyEffectTest, IntoAFullParticleTableMakesOnlyTheSparksOwnDraws) {
  const CompositionCase& c = GetParam();
  auto off = CopyWithParticlesOff();  // draws nothing for the sparks
  FillParticleTable();
  DestroyEffect(*off, 6400, 6400, c.kind, 1024, 40);
  DestroyEffect(*run, 6400, 6400, c.kind, 1024, 40);
  base::Rng expected = off->rng;
  for (int32_t i = 0; i < 4 * (c.kind * 17 + 1); ++i)
    base::Random(expected, 1);
  EXPECT_EQ(run->rng.State, expected.State);
  EXPECT_EQ(CountEffects(), c.explosions + 4 * (c.kind + 2));
  EXPECT_EQ(CountParticles(), effects::kParticleSpawnSlots);
}

INSTANTIATE_TEST_SUITE_P(DestroyEffect, DestroyEffectTest,
                         ::testing::Values(CompositionCase{1, 2}, CompositionCase{2, 2},
                                           CompositionCase{3, 2}, CompositionCase{4, 5},
                                           CompositionCase{5, 8}, CompositionCase{6, 9},
                                           CompositionCase{7, 9}, CompositionCase{8, 10},
                                           CompositionCase{9, 10}, CompositionCase{10, 13},
                                           CompositionCase{11, 20}, CompositionCase{12, 10}),
                         [](const ::testing::TestParamInfo<CompositionCase>& info) {
                           return "Kind" + std::to_string(info.param.kind);
                         });

TEST_F(ExplosionTest, WreckageKeepsTheObjectsCourseAndSpeedsUpPerGroup) {
  DestroyEffect(*run, 6400, 6400, 1, 700, 0);
  std::vector<std::pair<int32_t, int32_t>> rings;  // (speed, frame)
  for (const auto& e : run->effects.EffectTable) {
    if (e.Kind != 11) continue;
    EXPECT_EQ(e.Angle, 700);
    rings.emplace_back(e.Speed, e.Frame);
  }
  EXPECT_EQ(rings, (std::vector<std::pair<int32_t, int32_t>>{{19, -1}, {38, -2}, {57, -3}}));
}

// The rocket's sixteen blasts line its 160-pixel length at fixed heights from its centre.
TEST_F(ExplosionTest, RocketBlastsRunAlongItsSpine) {
  const int32_t x = 6400, y = 3200;
  DestroyEffect(*run, x, y, 11, 1024, 128);
  const int32_t cx = x + 32 * 32, cy = y + 160 * 32;
  const int32_t heights[] = {512,  1024,  1536,  2048,  2560,  3074,  3584,  4096,
                             -512, -1024, -1536, -2048, -2560, -3074, -3584, -4096};
  const int32_t sides[] = {1, -1, -1, 1, 1, -1, -1, 1, 1, -1, -1, 1, 1, -1, -1, 1};
  for (int32_t i = 0; i < 16; ++i) {
    const auto& e = run->effects.EffectTable[static_cast<size_t>(i)];
    ASSERT_EQ(e.Kind, 10);
    EXPECT_EQ(e.Y, cy + heights[i] - 1024) << "blast " << i;
    const int32_t left = cx - 64 + sides[i] * 512 - 1024;
    EXPECT_GE(e.X, left);
    EXPECT_LT(e.X, left + 128);
    EXPECT_EQ(e.ScaleW, 512);
    EXPECT_EQ(e.ScaleH, 512);
    EXPECT_EQ(e.Speed, 0);
  }
}

// 66 effects and 205 sparks for the boss; whatever does not fit is dropped.
TEST_F(ExplosionTest, BossExplosionFillsWhatIsLeftOfTheTables) {
  for (int32_t i = 0; i < 250; ++i)
    run->effects.EffectTable[static_cast<size_t>(i)].Kind = 13;
  for (int32_t i = 0; i < 900; ++i)
    run->effects.ParticleTable[static_cast<size_t>(i)].Life = 10;
  DestroyEffect(*run, 6400, 6400, 12, 1024, 32);
  EXPECT_EQ(CountEffects(13), 250);
  EXPECT_EQ(CountEffects(), 255);
  EXPECT_EQ(run->effects.EffectTable[255].Kind, -1);  // never handed out by a spawn
  EXPECT_EQ(CountParticles(), 1023);
}

}  // namespace
}  // namespace voq::game

#include "present/boss_destruction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/effect_tables.h"
#include "frame_fixture.h"
#include "game/game_state.h"
#include "support/fake_platform.h"
#include "support/print_types.h"

namespace voq::present {
namespace {

using namespace effects;  // the tables these scenes spawn into

using testing::Colour;
using testing::PixelAt;

constexpr int32_t kBoss = game::kBossSlot;

class BossDestructionTest : public ::testing::Test {
 protected:
  BossDestructionTest() {
    loop::AttachPlatform(*run, platform);
    run->loop.SceneId = loop::Scene::BossDestruction;
  }

  // The scene step of tick t, as the dispatcher calls it.
  void Tick(int32_t t) {
    run->loop.SceneTick = t;
    BossDestructionStep(*run);
  }

  // Every tick from the one after `from` up to `to`; returns the sounds of each tick.
  std::vector<std::vector<std::string>> RunTicks(int32_t from, int32_t to) {
    std::vector<std::vector<std::string>> sounds;
    for (int32_t t = from + 1; t <= to; ++t) {
      platform.log.clear();
      Tick(t);
      sounds.push_back(platform.log);
    }
    return sounds;
  }

  int32_t CountEffects() {
    return static_cast<int32_t>(std::count_if(run->effects.EffectTable.begin(),
                                              run->effects.EffectTable.end(),
                                              [](const EffectSlot& e) { return e.Kind != -1; }));
  }
  int32_t CountParticles() {
    return static_cast<int32_t>(std::count_if(run->effects.ParticleTable.begin(),
                                              run->effects.ParticleTable.end(),
                                              [](const Particle& p) { return p.Life > 0; }));
  }

  int32_t GreyAt(int32_t x, int32_t y) {
    const Colour c = PixelAt(*run, x, y);
    EXPECT_TRUE(c.R == c.G && c.G == c.B) << "at " << x << ", " << y;
    return c.R;
  }

  std::unique_ptr<voq::Run> run = testing::MakeFrameRun();  // spelled out: Test has a Run()
  testing::FakePlatform platform;
};

TEST_F(BossDestructionTest, FirstTickClearsWhatTheFightLeftAndPlacesTheBossAtHome) {
  game::GameState& g = run->game;
  for (auto& e : g.Enemies)
    e = {100, 100, 0, 10, 3, 0, 1};
  g.Enemies[kBoss] = {9000, 12000, 512, 300, 12, 3, 40};  // wherever the fight ended
  for (auto& s : g.Shots)
    s.Kind = 1;
  for (auto& i : g.Impacts)
    i.Kind = 4;
  g.ImpactNext = 17;
  for (auto& e : run->effects.EffectTable)
    e = {0, 0, 0, 0, 20, 0, 256, 256};
  for (auto& p : run->effects.ParticleTable)
    p.Life = 100;
  for (auto& t : run->effects.FloatingTextTable)
    t.Timer = 30;
  g.GameTime = 500;
  Tick(1);
  const game::ObjectRecord& boss = g.Enemies[kBoss];
  EXPECT_EQ(boss.Kind, 12);
  EXPECT_EQ(boss.X, 7680);
  EXPECT_EQ(boss.Y, 768);
  EXPECT_EQ(boss.Frame, 0);
  EXPECT_EQ(boss.Hp, 9999);
  for (int32_t slot = 0; slot < kBoss; ++slot)
    EXPECT_EQ(g.Enemies[static_cast<size_t>(slot)].Kind, -1);
  for (const auto& s : g.Shots)
    EXPECT_EQ(s.Kind, -1);
  for (const auto& i : g.Impacts)
    EXPECT_EQ(i.Kind, -1);
  EXPECT_EQ(g.ImpactNext, 0);
  for (const auto& t : run->effects.FloatingTextTable)
    EXPECT_EQ(t.Timer, -1);
  for (const auto& e : run->effects.EffectTable)
    EXPECT_NE(e.Kind, 20);
  // Only this tick's spark and wreckage remain: the boss's 205 sparks, one spark effect,
  // 10 explosions and 14 wreckage groups of four.
  EXPECT_EQ(CountParticles(), 205);
  EXPECT_EQ(CountEffects(), 1 + 10 + 56);
  EXPECT_EQ(g.GameTime, 501);  // the world behind keeps its clock
}

TEST_F(BossDestructionTest, SoundsAndSpawnsFollowTheTimeline) {
  const auto sounds = RunTicks(0, 179);
  for (size_t i = 0; i < sounds.size(); ++i) {
    ASSERT_EQ(sounds[i].size(), 1u) << "tick " << i + 1;
    EXPECT_TRUE(sounds[i][0] == "sfx Destroy1" || sounds[i][0] == "sfx Destroy2" ||
                sounds[i][0] == "sfx Destroy3");
  }
  // Ticks 180..199: the shudder is over; what it threw off keeps flying and dies away.
  int32_t effects = CountEffects(), particles = CountParticles();
  for (int32_t t = 180; t < 200; ++t) {
    platform.log.clear();
    Tick(t);
    EXPECT_TRUE(platform.log.empty()) << "tick " << t;
    EXPECT_LE(CountEffects(), effects) << "tick " << t;
    EXPECT_LE(CountParticles(), particles) << "tick " << t;
    effects = CountEffects();
    particles = CountParticles();
  }
  for (int32_t t = 200; t <= 350; ++t) {
    platform.log.clear();
    Tick(t);
    std::vector<std::string> expected;
    if (t == 200) expected = {"sfx DestroyBoss", "sfx Destroy5"};  // the burst
    if (t == 208) expected = {"sfx DestroyBoss"};                  // the boss is gone
    EXPECT_EQ(platform.log, expected) << "tick " << t;
    EXPECT_EQ(run->game.Enemies[kBoss].Kind, t < 208 ? 12 : -1) << "tick " << t;
  }
  EXPECT_EQ(run->loop.SceneId, loop::Scene::BossDestruction);
  Tick(351);
  EXPECT_EQ(run->loop.SceneId, loop::Scene::Ending);
  EXPECT_EQ(run->loop.SceneTick, 0);
  EXPECT_EQ(run->loop.SceneStep, 0);
}

TEST_F(BossDestructionTest, BurstOfTick200FillsTheTablesWithDoubleSizeFireAndSparks) {
  for (const int32_t mode : {0, 1}) {
    run = testing::MakeFrameRun();
    loop::AttachPlatform(*run, platform);
    run->render.Display.ParticleMode = render::ParticleStyle{mode};
    RunTicks(0, 199);
    const int32_t freeSlots = static_cast<int32_t>(std::count_if(
        run->effects.EffectTable.begin(), run->effects.EffectTable.begin() + kEffectSpawnSlots,
        [](const EffectSlot& e) { return e.Kind == -1; }));
    Tick(200);
    const int32_t doubled = static_cast<int32_t>(
        std::count_if(run->effects.EffectTable.begin(), run->effects.EffectTable.end(),
                      [](const EffectSlot& e) { return e.Kind == 10 && e.ScaleW == 512; }));
    EXPECT_EQ(doubled, std::min(225, freeSlots)) << "particle mode " << mode;
    if (mode == 0) {
      EXPECT_EQ(CountParticles(), 0);
    } else {
      EXPECT_GT(CountParticles(), 900);  // as many of the 1001 as there is room for
    }
  }
}

TEST_F(BossDestructionTest, FlashAndAfterglowBandsByTickAndRow) {
  struct Case {
    int32_t tick, row, grey;
  };
  const Case cases[] = {
      // The flash, k = 1: four bands of 64 around row 64, plus 128 on rows 64..65.
      {201, 59, 0},
      {201, 60, 64},
      {201, 61, 128},
      {201, 62, 192},
      {201, 63, 255},
      {201, 64, 255},
      {201, 66, 128},
      {201, 67, 64},
      {201, 68, 0},
      // k = 5: the bands have opened.
      {205, 43, 0},
      {205, 44, 64},
      {205, 49, 128},
      {205, 54, 192},
      {205, 59, 255},
      {205, 83, 64},
      {205, 84, 0},
      // Tick 210 belongs to neither range.
      {210, 44, 0},
      {210, 62, 0},
      {210, 64, 0},
      // The afterglow, m = 127, c = 63.
      {211, 61, 0},
      {211, 62, 63},
      {211, 63, 126},
      {211, 64, 253},
      {211, 65, 253},
      {211, 66, 126},
      {211, 67, 63},
      {211, 68, 0},
      // Its last tick, m = 1, c = 0; then nothing.
      {337, 62, 0},
      {337, 64, 1},
      {338, 64, 0},
  };
  run->render.Display.ParticleMode = render::ParticleStyle::Off;  // no sparks over the bands
  for (const Case& c : cases) {
    Tick(c.tick);
    EXPECT_EQ(GreyAt(5, c.row), c.grey) << "tick " << c.tick << " row " << c.row;
  }
}

TEST_F(BossDestructionTest, StreakGrowsOutToBothSidesOfTheGlow) {
  run->render.Display.ParticleMode = render::ParticleStyle::Off;
  Tick(150);  // from (160, 64) out to columns 270 and 50, white fading to black
  EXPECT_GT(GreyAt(161, 64), 200);
  EXPECT_GT(GreyAt(159, 64), 200);
  EXPECT_GT(GreyAt(265, 64), 0);
  EXPECT_EQ(GreyAt(272, 64), 0);
  EXPECT_GT(GreyAt(55, 64), 0);
  EXPECT_EQ(GreyAt(48, 64), 0);
  EXPECT_EQ(GreyAt(160, 63), 0);
  Tick(100);  // the range is open at both ends
  EXPECT_EQ(GreyAt(161, 64), 0);
  Tick(200);
  EXPECT_EQ(GreyAt(161, 64), 0);
}

TEST_F(BossDestructionTest, GlowSwellsOnlyWhenEffectsAreScaled) {
  struct Case {
    int32_t spriteMode, tick, width;
  };
  const Case cases[] = {
      {1, 101, 32 * 276 / 256},
      {1, 150, 32 * 1256 / 256},
      {1, 199, 32 * 2236 / 256},
      {0, 199, 32},  // copied at natural size
  };
  testing::PaintSprite(*run, 39, {40, 40, 40});
  run->render.Display.ParticleMode = render::ParticleStyle::Off;
  for (const Case& c : cases) {
    run->render.Display.SpriteMode = render::SpriteStyle{c.spriteMode};
    Tick(c.tick);
    int32_t lit = 0;
    for (int32_t x = 0; x < 320; ++x)
      lit += PixelAt(*run, x, 68) != testing::kBlack;  // through the ball's middle
    EXPECT_EQ(lit, c.width) << "sprite mode " << c.spriteMode << " tick " << c.tick;
  }
}

TEST_F(BossDestructionTest, AfterTick350TheEndingTakesOverWithoutAFrame) {
  testing::FillFrame(*run, {1, 2, 3});
  run->game.GameTime = 77;
  Tick(351);
  EXPECT_EQ(run->loop.SceneId, loop::Scene::Ending);
  EXPECT_EQ(PixelAt(*run, 160, 64), (Colour{1, 2, 3}));
  EXPECT_EQ(run->game.GameTime, 77);
  EXPECT_TRUE(platform.log.empty());
}

}  // namespace
}  // namespace voq::present

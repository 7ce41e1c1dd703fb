#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/angle.h"
#include "effects/effect_tables.h"
#include "game/boss.h"
#include "game/enemies.h"
#include "game/hits.h"
#include "game_fixture.h"
#include "loop/scene_table.h"
#include "present/reports.h"
#include "render/sprite_rects.h"
#include "support/print_types.h"

namespace voq::game {
namespace {

constexpr int32_t kHomeX = 7680, kHomeY = 768;

class BossTest : public GameFixture {
 protected:
  BossTest() {
    game().SpeedRow = game().HpRow = 36;
    for (int32_t n = 1; n <= 7; ++n)
      run->musicFiles[static_cast<size_t>(n)] = "/m/musivoq" + std::to_string(n) + ".wav";
  }

  ObjectRecord& boss() { return game().Enemies[kBossSlot]; }

  // One frame of the fight as the playing loop runs it, with nobody at the gun.
  void Frame() {
    run->loop.FrameCounter = (run->loop.FrameCounter + 1) & 0xFFFF;
    AdvanceGameClock(*run);
    UpdateEnemies(*run);
  }

  // The boss at home at the start of `stage`, as the end of a retreat leaves it.
  void EnterStage(int32_t stage, bool rain = true, bool barrage = true) {
    game().BossPhase = true;
    game().BossRainUnlocked = rain;
    game().BossBarrageUnlocked = barrage;
    game().BossStage = stage - 1;
    game().BossRetreat = 1;
    boss() = {kHomeX, kHomeY, 1024, 0, KindNumber(EnemyKind::Boss), 0, 80};
    UpdateBoss(*run);
    effects::ClearEffects(*run);
    sounds().clear();
  }

  // The missiles and waves in slots 0..62, taken off the field so that the next
  // frame's launches can be told apart.
  std::vector<ObjectRecord> TakeLaunches() {
    std::vector<ObjectRecord> launched;
    for (int32_t slot = 0; slot < kBossSlot; ++slot) {
      ObjectRecord& e = game().Enemies[static_cast<size_t>(slot)];
      if (e.Kind == kFreeKind) continue;
      launched.push_back(e);
      e.Kind = kFreeKind;
    }
    return launched;
  }

  int32_t CountKind(int32_t kind) {
    int32_t n = 0;
    for (int32_t slot = 0; slot < kBossSlot; ++slot)
      n += game().Enemies[static_cast<size_t>(slot)].Kind == kind;
    return n;
  }

  // Music requests that started a file, as the numbers of the files.
  std::vector<int32_t> MusicFilesPlayed() {
    std::vector<int32_t> n;
    for (const std::string& s : sounds()) {
      if (s.rfind("file /m/musivoq", 0) == 0) n.push_back(s[15] - '0');
    }
    return n;
  }
};

TEST_F(BossTest, UnhurtBossRunsEveryStageOnItsClockWithItsMusic) {
  game().GameTime = 6000;
  std::map<int32_t, int32_t> stageStarts;          // stage -> frame it was first seen
  std::vector<std::pair<int32_t, int32_t>> music;  // (frame, file number)
  int32_t wonAt = 0;
  for (int32_t frame = 1; frame <= 30000 && wonAt == 0; ++frame) {
    const size_t heard = sounds().size();
    Frame();
    stageStarts.emplace(game().BossStage, frame);
    for (size_t i = heard; i < sounds().size(); ++i) {
      if (sounds()[i].rfind("file /m/musivoq", 0) == 0)
        music.emplace_back(frame, sounds()[i][15] - '0');
    }
    if (!run->loop.Playing) wonAt = frame;
  }
  // Set-up and warning at once, 321 frames of warning, 104 of entry; then each stage
  // runs out its 4000 frames (2000 for the pause) and a 60-frame retreat. Stage 3's
  // limit started with the boss phase.
  const std::map<int32_t, int32_t> expected = {
      {1, 1},     {2, 322},   {3, 426},   {4, 4061},  {5, 8122},
      {6, 10183}, {7, 14244}, {8, 18305}, {9, 22366}, {10, 26427},
  };
  EXPECT_EQ(stageStarts, expected);
  EXPECT_EQ(wonAt, 26428);
  EXPECT_EQ(run->loop.SceneId, loop::Scene::BossDestruction);
  const std::vector<std::pair<int32_t, int32_t>> expectedMusic = {
      {1, 1}, {4061, 2}, {8122, 3}, {10183, 4}, {14244, 5}, {18305, 6}, {22366, 7}};
  EXPECT_EQ(music, expectedMusic);
  EXPECT_EQ(sounds().back(), "music stop");
}

TEST_F(BossTest, TheBossTakesSlot63FromWhateverHeldIt) {
  PlaceEnemy(kBossSlot, 5, 40, 40, 3, 1024, 24);  // a scripted enemy
  game().GameTime = 6000;
  Frame();
  EXPECT_EQ(boss().Kind, KindNumber(EnemyKind::Boss));
  EXPECT_EQ(boss().X, 7168);
  EXPECT_EQ(boss().Y, -10240);
  EXPECT_EQ(boss().Angle, 1024);
  EXPECT_EQ(boss().Speed, 0);
  EXPECT_EQ(boss().Hp, 80);
  EXPECT_EQ(game().BossStage, 1);
  EXPECT_EQ(game().BossWarningTimer, 320);
}

TEST_F(BossTest, EntryDivesInStopsAndClimbsBackBeforeTheFirstSweep) {
  game().GameTime = 6000;
  while (game().BossStage < 2)
    Frame();
  EXPECT_EQ(boss().Y, -5120);
  EXPECT_EQ(boss().Speed, 512);
  while (game().GameTime < 32)
    Frame();
  EXPECT_EQ(boss().Y, -5120 + 32 * 512);
  EXPECT_EQ(boss().Speed, 0);
  while (game().BossStage < 3)
    Frame();
  // Forty frames up from 448, braking by 8 a frame.
  EXPECT_EQ(boss().Y, -5120 + 32 * 512 - 40 * (448 + 136) / 2);
  EXPECT_EQ(boss().X, 7168);
  EXPECT_EQ(boss().Angle, 2048);
  EXPECT_EQ(boss().Speed, 256);
}

TEST_F(BossTest, RetreatIsUntouchableSilentAndTimeless) {
  EnterStage(3);
  for (int32_t i = 0; i < 10; ++i)
    Frame();
  TakeLaunches();
  game().Combo = 1000;      // no bonus rain either
  game().BossRetreat = 60;  // as a kill's payout starts it
  const int32_t timer = game().BossStageTimer;
  for (int32_t frame = 1; frame < 60; ++frame) {
    Frame();
    if (frame == 1) {
      EXPECT_EQ(boss().Speed, 60 * 7 + 8);  // steered home, slowing down
      EXPECT_EQ(CountEffects(9), 1);        // a spark falls from the hull
    }
    // A shot on the boss's hull every frame.
    PlaceShot(0, boss().X / 64 + 40, boss().Y / 64 + 40);
    ResolveHits(*run);
    ASSERT_EQ(boss().Hp, 9998) << "frame " << frame;
    ASSERT_EQ(game().BossStage, 3);
    ASSERT_EQ(game().BossStageTimer, timer);
    ASSERT_TRUE(TakeLaunches().empty()) << "frame " << frame;
  }
  Frame();
  EXPECT_EQ(game().BossStage, 4);
  EXPECT_EQ(boss().X, kHomeX);
  EXPECT_EQ(boss().Y, kHomeY);
  EXPECT_EQ(boss().Hp, 80);
  EXPECT_EQ(game().GameTime, 0);
  EXPECT_EQ(game().BossStageTimer, 4000);
  EXPECT_EQ(MusicFilesPlayed(), std::vector<int32_t>{2});
}

TEST_F(BossTest, ALongPauseUnlocksTheRocketRainAndTheBarrage) {
  struct Case {
    int32_t pauseFrames;
    std::vector<int32_t> stagesAfter;
  };
  const Case cases[] = {
      {800, {6, 8, 10}},
      {801, {6, 7, 8, 10}},
      {1400, {6, 7, 8, 10}},
      {1401, {6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    EnterStage(5, false, false);
    while (game().GameTime < c.pauseFrames)
      Frame();
    game().BossRetreat = 60;  // brought down on the pause's last frame
    std::vector<int32_t> stages;
    int32_t stage = 5;
    bool wonOnTheFrameAfterTheRetreat = false;
    while (run->loop.Playing) {
      Frame();
      if (game().BossStage != stage && run->loop.Playing) {
        stage = game().BossStage;
        stages.push_back(stage);
        const bool rain = c.pauseFrames > 800;
        if (stage == 8 && !rain) {
          EXPECT_EQ(game().BossLevel, 64);  // as the rain would have started
        }
        if (stage != 10) game().BossRetreat = 60;  // each later stage is cut short at once
        if (stage == 10) {
          Frame();
          wonOnTheFrameAfterTheRetreat = !run->loop.Playing;
        }
      }
    }
    EXPECT_EQ(stages, c.stagesAfter) << "pause of " << c.pauseFrames;
    EXPECT_TRUE(wonOnTheFrameAfterTheRetreat);
    // Music 5 starts the rain or, when it is skipped, the dash; 6 starts only a dash
    // that follows the rain.
    const bool rain = c.pauseFrames > 800;
    std::vector<int32_t> music = {4, 5};
    if (rain) music.push_back(6);
    music.push_back(7);
    EXPECT_EQ(MusicFilesPlayed(), music) << "pause of " << c.pauseFrames;
    run->loop.Playing = true;
  }
}

TEST_F(BossTest, SweepsFireByStageStepAndTurn) {
  struct Case {
    int32_t stage, step, turn;
    int32_t kind, count, speed;
  };
  // 64 frames of one phase with BossLevel 3.
  const Case cases[] = {
      {3, 1, 0, 2, 4, 99},  {3, 1, 1, 2, 4, 99}, {3, 1, 2, 2, 4, 99}, {3, 1, 3, 2, 4, 131},
      {3, 0, 1, 2, 0, 0},   {4, 1, 0, 0, 0, 0},  {4, 1, 1, 3, 2, 99}, {4, 1, 2, 0, 0, 0},
      {4, 1, 3, 1, 4, 131}, {4, 0, 3, 0, 0, 0},  {6, 1, 0, 2, 4, 96}, {6, 0, 1, 2, 4, 96},
      {6, 1, 3, 2, 4, 128},
  };
  for (const Case& c : cases) {
    EnterStage(c.stage);
    game().BossStep = c.step;
    game().BossTurn = c.turn;
    game().BossLevel = 3;
    boss().Speed = c.step == 0 ? 256 : 0;
    std::vector<ObjectRecord> launched;
    for (int32_t i = 0; i < 64; ++i) {
      Frame();
      for (const ObjectRecord& e : TakeLaunches())
        launched.push_back(e);
    }
    const std::string what = "stage " + std::to_string(c.stage) + " step " +
                             std::to_string(c.step) + " turn " + std::to_string(c.turn);
    ASSERT_EQ(static_cast<int32_t>(launched.size()), c.count) << what;
    for (const ObjectRecord& e : launched) {
      EXPECT_EQ(e.Kind, c.kind) << what;
      EXPECT_EQ(e.Speed, c.speed) << what;
    }
  }
}

TEST_F(BossTest, SweepStillPhaseFiresFiveMissilesFromTheMuzzle) {
  EnterStage(3);
  while (game().BossStep == 0)
    Frame();
  EXPECT_EQ(game().GameTime, 0);  // after 65 frames of moving
  EXPECT_EQ(game().BossLevel, 1);
  EXPECT_EQ(boss().Speed, 0);
  std::vector<ObjectRecord> launched = TakeLaunches();
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].X, boss().X + 640 - 8 * 64);  // centred on the muzzle
  EXPECT_EQ(launched[0].Y, boss().Y + 5632 - 8 * 64);
  while (game().BossStep == 1) {
    Frame();
    for (const ObjectRecord& e : TakeLaunches())
      launched.push_back(e);
  }
  EXPECT_EQ(launched.size(), 5u);  // GameTime 0, 16, 32, 48, 64
  EXPECT_EQ(game().BossTurn, 1);
  EXPECT_EQ(boss().Angle, 0);  // the next move goes right
}

TEST_F(BossTest, SecondSweepSendsWavesFromTheSideEdgesThatGrowWithTheLevel) {
  struct Case {
    int32_t turnBefore;
    std::vector<int32_t> kinds, speeds;
    int32_t centreX;
  };
  const Case cases[] = {
      {0, {4, 4, 5, 6, 5, 5}, {64, 64, 80, 96, 96, 96}, -1024},
      {1, {}, {}, 0},
      {2, {4, 4, 5, 6, 6, 6}, {64, 72, 80, 96, 104, 104}, 20480},
      {3, {}, {}, 0},
  };
  for (const Case& c : cases) {
    EnterStage(4);
    game().BossStep = 1;
    game().BossTurn = c.turnBefore;
    game().BossLevel = 5;  // two more than the four
    game().GameTime = 64;
    Frame();
    ASSERT_EQ(game().BossStep, 0);
    const std::vector<ObjectRecord> wave = TakeLaunches();
    std::vector<int32_t> kinds, speeds;
    for (const ObjectRecord& e : wave) {
      kinds.push_back(e.Kind);
      speeds.push_back(e.Speed);
      const int32_t w = render::SpriteRects[static_cast<size_t>(e.Kind + 4)].W;
      EXPECT_EQ(e.X, c.centreX - w * 32);
    }
    EXPECT_EQ(kinds, c.kinds) << "turn " << c.turnBefore;
    EXPECT_EQ(speeds, c.speeds) << "turn " << c.turnBefore;
  }
}

TEST_F(BossTest, RocketsFallEachOneAFrameSoonerDownToSeventeenApart) {
  EnterStage(7);
  ASSERT_EQ(game().BossStage, 7);
  std::vector<int32_t> spawnFrames;
  for (int32_t frame = 1; frame <= 3000; ++frame) {
    Frame();
    for (int32_t slot = 0; slot < kBossSlot; ++slot) {
      const ObjectRecord& e = game().Enemies[static_cast<size_t>(slot)];
      if (e.Kind != 11 || e.Y != -8192 - 80 * 64) continue;  // not moved yet: new this frame
      spawnFrames.push_back(frame);
      EXPECT_GE(e.X, 40 * 64 - 1024);
      EXPECT_LT(e.X, 280 * 64 - 1024);
      EXPECT_EQ(e.Speed, 160);
    }
  }
  ASSERT_GT(spawnFrames.size(), 60u);
  EXPECT_EQ(spawnFrames[0], 65);
  for (size_t i = 1; i < spawnFrames.size(); ++i) {
    const int32_t expected = std::max(65 - static_cast<int32_t>(i), 17);
    ASSERT_EQ(spawnFrames[i] - spawnFrames[i - 1], expected) << "gap " << i;
  }
}

TEST_F(BossTest, RocketExhaustIsFireOnEvenFramesAndTwoParticlesEveryFrame) {
  for (const int32_t gameTime : {10, 11}) {
    EnterStage(7);
    game().BossLevel = 1000;  // no new rocket
    game().GameTime = gameTime;
    effects::ClearParticles(*run);
    const ObjectRecord& rocket = PlaceEnemy(5, 11, 100, 50, 7, 1024, 160);
    UpdateBoss(*run);
    std::vector<effects::EffectSlot> fire;
    for (int32_t slot = 0; slot < effects::kEngineFlameFirstSlot; ++slot) {
      const effects::EffectSlot& e = run->effects.EffectTable[static_cast<size_t>(slot)];
      if (e.Kind != -1) fire.push_back(e);
    }
    if (gameTime % 2 == 0) {
      ASSERT_EQ(fire.size(), 1u);
      EXPECT_EQ(fire[0].Kind, 10);
      EXPECT_EQ(fire[0].X, rocket.X);  // centred 16 pixels in, on the rocket's top edge
      EXPECT_EQ(fire[0].Y, rocket.Y - 1024);
      EXPECT_EQ(fire[0].Speed, 256);
      EXPECT_EQ(fire[0].Frame, -1);
    } else {
      EXPECT_TRUE(fire.empty());
    }
    ASSERT_EQ(CountParticles(), 2);
    EXPECT_EQ(run->effects.ParticleTable[0].StartColor.G, 255);  // yellow to red
    EXPECT_EQ(run->effects.ParticleTable[0].EndColor.G, 0);
  }
}

TEST_F(BossTest, DashHeadsBackTowardTheMiddleFromEachCell) {
  struct Case {
    int32_t x, y;  // the boss's top-left, pixels
    int32_t base;
  };
  const Case cases[] = {
      {-30, -20, 512},  {100, 10, 1024},  {200, 70, 1024},  {300, 10, 1536},
      {10, 100, 0},     {100, 100, 3072}, {250, 100, 2048}, {10, 170, 3584},
      {170, 200, 3072}, {300, 170, 2560}, {10, 250, 3584},  {400, 300, 2560},
  };
  for (const Case& c : cases) {
    EnterStage(8);
    boss().X = c.x * 64;
    boss().Y = c.y * 64;
    // The engine flame draws three numbers before the stage step.
    base::Rng replay = run->rng;
    base::Random(replay, 8);
    base::RandomAngle(replay);
    base::Random(replay, 8);
    const int32_t expected = base::JitterAngle(replay, c.base, 800);
    UpdateBoss(*run);
    EXPECT_EQ(boss().Angle, expected) << "at " << c.x << ", " << c.y;
    EXPECT_EQ(boss().Speed, 300);
    EXPECT_EQ(game().BossStep, 1);
  }
}

TEST_F(BossTest, DashBrakesRestsAndFiresOnTheRestsSecondFrame) {
  EnterStage(8);
  std::vector<std::pair<int32_t, int32_t>> steps;  // (frame, new step)
  std::vector<int32_t> fired;
  int32_t step = 0;
  for (int32_t frame = 1; frame <= 34; ++frame) {
    Frame();
    if (game().BossStep != step) steps.emplace_back(frame, step = game().BossStep);
    if (!TakeLaunches().empty()) fired.push_back(frame);
    if (frame == 24) {
      EXPECT_EQ(boss().Speed, 300 - 4 * 23);
    }
  }
  const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 1}, {25, 2}, {33, 0}, {34, 1}};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(fired, std::vector<int32_t>{27});
}

TEST_F(BossTest, DashFireDependsOnTheBossHeight) {
  struct Case {
    int32_t y;                                   // pixels
    std::vector<int32_t> kinds, speeds, angles;  // angle -1: jittered about straight down
  };
  const Case cases[] = {
      {-10, {1, 1, 1}, {64, 48, 64}, {724, 1024, 1324}},
      {79, {1, 1, 1}, {64, 48, 64}, {724, 1024, 1324}},
      {80, {2, 2}, {48, 32}, {-1, -1}},
      {160, {3}, {24}, {1024}},
      {240, {5}, {16}, {1024}},
      {319, {5}, {16}, {1024}},
  };
  for (const Case& c : cases) {
    EnterStage(8);
    boss().Y = c.y * 64;
    game().BossStep = 2;
    game().GameTime = 2;
    UpdateBoss(*run);
    std::vector<int32_t> kinds, speeds, angles;
    for (const ObjectRecord& e : TakeLaunches()) {
      kinds.push_back(e.Kind);
      speeds.push_back(e.Speed);
      const bool jittered = e.Angle >= 1024 - 300 && e.Angle < 1024 + 300;
      angles.push_back(c.angles[0] == -1 && jittered ? -1 : e.Angle);
    }
    EXPECT_EQ(kinds, c.kinds) << "at row " << c.y;
    EXPECT_EQ(speeds, c.speeds) << "at row " << c.y;
    EXPECT_EQ(angles, c.angles) << "at row " << c.y;
  }
}

TEST_F(BossTest, BarrageFiresAHeavierKindEachCycleUntilTheLimit) {
  EnterStage(9);
  ASSERT_EQ(game().BossStep, 1);
  std::map<int32_t, int32_t> fired;  // kind -> missiles
  std::vector<int32_t> order;
  while (game().BossStage == 9 && game().BossRetreat == 0) {
    Frame();
    for (const ObjectRecord& e : TakeLaunches()) {
      EXPECT_EQ(e.Speed, 111);
      if (fired[e.Kind]++ == 0) order.push_back(e.Kind);
    }
  }
  // 104 missiles a cycle (every fourth frame of 281..699), five cycles in 4000 frames.
  const std::map<int32_t, int32_t> expected = {{1, 104}, {2, 104}, {3, 104}, {4, 104}, {5, 104}};
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(game().BossStep, 6);
}

TEST_F(BossTest, BarrageNeverGoesPastKindEight) {
  EnterStage(9);
  game().BossStep = 8;
  game().GameTime = 760;
  Frame();
  EXPECT_EQ(game().BossStep, 8);
  EXPECT_EQ(game().GameTime, 0);
}

TEST_F(BossTest, ChargingParticlesMeetAtTheMuzzleWhenTheirLifeEnds) {
  struct Case {
    int32_t gameTime;
    effects::Rgb start, end;
    int32_t speed, fade;
  };
  const Case cases[] = {
      {4, {0, 0, 255}, {0, 255, 255}, 128, 64},
      {5, {0, 0, 255}, {0, 255, 255}, 128, 64},
      {6, {0, 255, 0}, {255, 255, 255}, 128, 64},
      {7, {255, 0, 0}, {255, 0, 255}, 192, 32},
  };
  for (const Case& c : cases) {
    EnterStage(9);
    effects::ClearParticles(*run);
    game().GameTime = c.gameTime - 1;
    Frame();
    ASSERT_EQ(CountParticles(), 1) << "GameTime " << c.gameTime;
    const effects::Particle& p =
        *std::find_if(run->effects.ParticleTable.begin(), run->effects.ParticleTable.end(),
                      [](const effects::Particle& q) { return q.Life > 0; });
    const int32_t muzzleX = boss().X + 640, muzzleY = boss().Y + 5632;
    EXPECT_EQ(p.StartColor.R, c.start.R);
    EXPECT_EQ(p.StartColor.G, c.start.G);
    EXPECT_EQ(p.StartColor.B, c.start.B);
    EXPECT_EQ(p.EndColor.R, c.end.R);
    EXPECT_EQ(p.EndColor.G, c.end.G);
    EXPECT_EQ(p.EndColor.B, c.end.B);
    EXPECT_EQ(p.Speed, c.speed);
    EXPECT_EQ(p.FadeFrames, c.fade);
    EXPECT_EQ(p.Life, 64);
    for (int32_t i = 0; i < 64; ++i)
      effects::UpdateEffects(*run);
    EXPECT_NEAR(p.X, muzzleX, 64) << "GameTime " << c.gameTime;
    EXPECT_NEAR(p.Y, muzzleY, 64) << "GameTime " << c.gameTime;
  }
}

TEST_F(BossTest, FullComboRainsSmallEnemiesEvery32Frames) {
  struct Case {
    int32_t stage, combo, expected;
  };
  // From the set-up on (its own frame included, with the boss still above the field),
  // or from the start of a later stage, over 96 more frames.
  const Case cases[] = {{0, 1000, 4}, {0, 999, 0}, {5, 1000, 3}};
  for (const Case& c : cases) {
    ClearField();
    game().Combo = c.combo;
    if (c.stage == 0) {
      game().BossPhase = false;
      game().GameTime = 6000;
      Frame();
    } else {
      EnterStage(c.stage);
    }
    for (int32_t i = 0; i < 96; ++i)
      Frame();
    EXPECT_EQ(CountKind(1), c.expected) << "stage " << c.stage << " combo " << c.combo;
  }
}

TEST_F(BossTest, EngineFlamesAreWrittenStraightIntoTheTopSixteenEffectSlots) {
  struct Case {
    int32_t frameCounter, slot, dx;
  };
  const Case cases[] = {{0, 255, 896}, {5, 250, 896 + 2240}, {15, 240, 896 + 2240}, {16, 255, 896}};
  for (const Case& c : cases) {
    EnterStage(3);
    effects::EffectSlot& flame = run->effects.EffectTable[static_cast<size_t>(c.slot)];
    flame.ScaleW = flame.ScaleH = 777;
    run->loop.FrameCounter = c.frameCounter;
    UpdateBoss(*run);
    EXPECT_EQ(flame.Kind, 11) << "frame " << c.frameCounter;  // always a ring up to stage 3
    EXPECT_EQ(flame.X, boss().X + c.dx);
    EXPECT_EQ(flame.Y, boss().Y + 3904);
    EXPECT_EQ(flame.Frame, 0);
    EXPECT_GE(flame.Speed, 8);
    EXPECT_LE(flame.Speed, 15);
    EXPECT_EQ(flame.ScaleW, 777);  // scales are left as they were
  }
  EnterStage(9);
  int32_t fire = 0, rings = 0;
  for (int32_t frame = 0; frame < 160; ++frame) {
    run->loop.FrameCounter = frame;
    UpdateBoss(*run);
    const int32_t kind = run->effects.EffectTable[static_cast<size_t>(255 - (frame & 15))].Kind;
    fire += kind == 10;
    rings += kind == 11;
  }
  EXPECT_GT(fire, 0);  // later stages mix fire in
  EXPECT_GT(rings, 0);
  EXPECT_EQ(fire + rings, 160);
}

TEST_F(BossTest, FinalStepPaysTheBonusAndEndsTheGameWithTheBossInPlace) {
  game().BossPhase = true;
  game().BossStage = 10;
  boss() = {5000, 3000, 2048, 200, KindNumber(EnemyKind::Boss), 0, 80};
  game().Shield = 50;
  game().HebPower = 1000;
  game().Kills = 123;
  game().GameScore = 777;
  UpdateBoss(*run);
  EXPECT_EQ(game().GameScore, 777 + 100000 + 50 * 1000 + 1000 * 5 + 123 * 10);
  EXPECT_FALSE(run->loop.Playing);
  EXPECT_EQ(run->loop.SceneId, loop::Scene::BossDestruction);
  EXPECT_EQ(run->loop.SceneTick, 0);
  EXPECT_EQ(run->loop.SceneStep, 0);
  EXPECT_EQ(sounds(), std::vector<std::string>{"music stop"});
  EXPECT_EQ(boss().Kind, KindNumber(EnemyKind::Boss));
  EXPECT_EQ(boss().Hp, 9999);
  EXPECT_EQ(boss().Speed, 8);
  EXPECT_GE(CountEffects(10), 10);  // the boss's explosions have begun
}

TEST_F(BossTest, TheFightGoesOnBehindTheGameOverReport) {
  struct Case {
    int32_t stage, retreat;
    int32_t stageAfter;
    loop::Scene sceneAfter;
  };
  const Case cases[] = {
      {3, 1, 4, loop::Scene::GameOverReport},     // a retreat completes: the next stage begins
      {10, 0, 10, loop::Scene::BossDestruction},  // the final step still wins the game
  };
  for (const Case& c : cases) {
    game().BossPhase = true;
    game().BossStage = c.stage;
    game().BossRetreat = c.retreat;
    boss() = {kHomeX, kHomeY, 1024, 0, KindNumber(EnemyKind::Boss), 0, 9999};
    run->loop.Playing = false;
    loop::ChangeScene(run->loop, loop::Scene::GameOverReport);
    run->loop.SceneTick = 31;  // the base burns and the enemies move on
    present::GameOverReportStep(*run);
    EXPECT_EQ(game().BossStage, c.stageAfter);
    EXPECT_EQ(run->loop.SceneId, c.sceneAfter);
  }
}

TEST_F(BossTest, AFatalStrikeInTheFrameOfTheWinIsNoGameOver) {
  game().BossPhase = true;
  game().BossStage = 10;
  boss() = {kHomeX, kHomeY, 1024, 0, KindNumber(EnemyKind::Boss), 0, 80};
  game().Shield = 10;
  game().Impacts[0] = {6000, 5100, 64, 100, 12};  // strikes this frame
  int32_t hebPowerAtTheWin = 0;
  for (const loop::StepFn step : loop::GameplaySteps) {
    if (step == &UpdateEnemies) hebPowerAtTheWin = game().HebPower;
    step(*run);
  }
  EXPECT_EQ(run->loop.SceneId, loop::Scene::BossDestruction);
  EXPECT_EQ(game().Shield, 0);
  EXPECT_EQ(game().GameScore, 100000 + 10 * 1000 + hebPowerAtTheWin * 5);  // paid before the strike
  int32_t stops = 0;
  for (const std::string& s : sounds())
    stops += s == "music stop";
  EXPECT_EQ(stops, 1);  // no second ending
}

}  // namespace
}  // namespace voq::game

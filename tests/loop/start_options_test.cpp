/*
 * Applies start points to a loop that has just been started and checks the scene, the playing flag
 * and the game values they leave behind. The fixture brings the run up in a fixed order: the
 * platform, then FormCreate, then StartLoop. Most results are read straight after
 * ApplyStartOptions, but the boss phase needs one RunFrame to show.
 */
#include "loop/start_options.h"

#include <gtest/gtest.h>

#include "game/game.h"
#include "loop/main_loop.h"
#include "run.h"
#include "support/display_numbers.h"
#include "support/fake_platform.h"
#include "support/print_types.h"

namespace voq::loop {
namespace {

class StartOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loop::AttachPlatform(*run, platform);
    FormCreate(*run);
    StartLoop(*run);
  }

  std::unique_ptr<voq::Run> run = MakeRun();
  testing::FakePlatform platform;
};

TEST_F(StartOptionsTest, IntroLeavesTheLoopAsItStarts) {
  ApplyStartOptions(*run, StartPoint::Intro, front::DisplayPreset::None);
  EXPECT_EQ(run->loop.SceneId, Scene::Intro);
  EXPECT_EQ(run->loop.SceneTick, 0);
  EXPECT_FALSE(run->loop.Playing);
}

TEST_F(StartOptionsTest, TitleBeginsAtItsEnterStep) {
  ApplyStartOptions(*run, StartPoint::Title, front::DisplayPreset::Left);
  EXPECT_EQ(run->loop.SceneId, Scene::Title);
  EXPECT_EQ(run->loop.SceneTick, 0);
  EXPECT_EQ(run->loop.SceneStep, 0);
  EXPECT_FALSE(run->loop.Playing);
}

TEST_F(StartOptionsTest, GameIsAFreshGameWithThePresetsSettings) {
  struct Case {
    front::DisplayPreset preset;
    testing::DisplayNumbers settings;
  };
  const Case cases[] = {
      {front::DisplayPreset::None, {0, 1, 1, 8, 2}},
      {front::DisplayPreset::Down, {0, 0, 0, 0, 0}},
      {front::DisplayPreset::Up, {1, 2, 1, 32, 8}},
  };
  for (const Case& c : cases) {
    // Starts the loop again on the same run, so that a preset meets a loop at its start and not
    // the game of the previous case. For the first case this repeats the SetUp that the framework
    // has already called.
    SetUp();
    ApplyStartOptions(*run, StartPoint::Game, c.preset);
    EXPECT_TRUE(run->loop.Playing);
    EXPECT_EQ(run->loop.SceneId, Scene::Title);  // where the title menu leaves it
    EXPECT_EQ(run->game.HebPower, 1280);         // the values of a new game
    EXPECT_EQ(run->game.EnemyCount, 4);
    EXPECT_EQ(testing::NumbersOf(run->render.Display), c.settings);
  }
}

TEST_F(StartOptionsTest, BossPhaseBeginsOnTheFirstFrame) {
  ApplyStartOptions(*run, StartPoint::Boss, front::DisplayPreset::None);
  EXPECT_FALSE(run->game.BossPhase);
  // Applying the option leaves BossPhase false and the first frame raises it, so the flag cannot
  // be relied on between the two calls.
  RunFrame(*run);
  EXPECT_TRUE(run->game.BossPhase);
  EXPECT_TRUE(run->loop.Playing);
}

TEST_F(StartOptionsTest, EndingRunsTheBossDestructionOfAFreshGame) {
  ApplyStartOptions(*run, StartPoint::Ending, front::DisplayPreset::None);
  EXPECT_FALSE(run->loop.Playing);
  EXPECT_EQ(run->loop.SceneId, Scene::BossDestruction);
  EXPECT_EQ(run->loop.SceneTick, 0);
  EXPECT_EQ(run->game.Shield, 80);
}

}  // namespace
}  // namespace voq::loop

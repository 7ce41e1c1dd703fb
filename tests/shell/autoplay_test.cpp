#include "shell/autoplay.h"

#include <gtest/gtest.h>

#include "run.h"
#include "shell/input_handlers.h"

namespace voq::shell {
namespace {

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& e : run->game.Enemies)
      e.Kind = game::kFreeKind;
  }
  void Scene(int32_t id, int32_t step) {
    run->shell.Playing = false;
    run->shell.SceneId = id;
    run->shell.SceneStep = step;
  }
  const InputState& Input() const { return run->shell.Input; }

  std::unique_ptr<voq::Run> run = MakeRun();
  AutoplayState state{};
};

TEST_F(AutoplayTest, SkipsIntroReportsAndEndingWithTheRightButton) {
  for (const int32_t scene :
       {kSceneIntro, kSceneGameOverReport, kSceneEnding, kSceneAllClearReport}) {
    Scene(scene, 0);
    DriveAutoplay(*run, state);
    EXPECT_TRUE(Input().MouseRight) << scene;
    EXPECT_FALSE(Input().MouseLeft) << scene;
  }
}

TEST_F(AutoplayTest, PressesTheButtonAgainWhenAReportClearsIt) {
  Scene(kSceneAllClearReport, 0);
  DriveAutoplay(*run, state);
  run->shell.Input.MouseRight = false;  // the report ignores buttons held over from the fight
  DriveAutoplay(*run, state);
  EXPECT_TRUE(Input().MouseRight);
}

TEST_F(AutoplayTest, ChoosesScoreAttackOnceTheTitleMenuIsShown) {
  Scene(kSceneTitle, 1);  // still fading in
  DriveAutoplay(*run, state);
  EXPECT_FALSE(Input().MouseLeft);
  Scene(kSceneTitle, 2);
  DriveAutoplay(*run, state);
  EXPECT_TRUE(Input().MouseLeft);
  EXPECT_LE(Input().MouseY, 152);  // the rows that select "score attack"
  EXPECT_GE(Input().MouseY, 0);
}

TEST_F(AutoplayTest, LeavesTheRankingViewByItsBottomRow) {
  Scene(kSceneRankingView, 0);
  DriveAutoplay(*run, state);
  EXPECT_TRUE(Input().MouseLeft);
  EXPECT_GE(Input().MouseY / 8, 34);
}

TEST_F(AutoplayTest, AimsAtTheLowestEnemyOnTheFieldAndFires) {
  run->shell.Playing = true;
  run->game.HebPower = 1280;
  // Standing still (speed 0), so no lead: 16x16 kinds 1 at (100,50) and (200,150)
  // pixels, and one below the field that is already out of reach.
  run->game.Enemies[0] = {100 * 64, 50 * 64, 1024, 0, 1, 0, 1};
  run->game.Enemies[5] = {200 * 64, 150 * 64, 1024, 0, 1, 0, 1};
  run->game.Enemies[9] = {50 * 64, 330 * 64, 1024, 0, 1, 0, 1};
  DriveAutoplay(*run, state);
  // A shot flies toward the 16x16 cell whose top-left is the pointer minus 8.
  EXPECT_EQ(Input().MouseX, 200);
  EXPECT_EQ(Input().MouseY, 150);
  EXPECT_TRUE(Input().MouseLeft);
  EXPECT_FALSE(Input().MouseRight);  // three enemies, no HEB charge: no HEB
}

TEST_F(AutoplayTest, LeadsAMovingEnemy) {
  run->shell.Playing = true;
  run->game.Enemies[0] = {152 * 64, 100 * 64, 1024, 64, 1, 0, 1};  // one pixel a frame down
  DriveAutoplay(*run, state);
  EXPECT_EQ(Input().MouseX, 152);
  EXPECT_GT(Input().MouseY, 100 + 20);  // some 40 frames of shot flight ahead
}

TEST_F(AutoplayTest, FiresTheHebIntoACrowdWhenCharged) {
  run->shell.Playing = true;
  run->game.HebPower = 1600;
  for (int32_t i = 0; i < 6; ++i)
    run->game.Enemies[i] = {i * 40 * 64, 60 * 64, 0, 0, 2, 0, 1};
  DriveAutoplay(*run, state);
  EXPECT_TRUE(Input().MouseRight);
}

TEST_F(AutoplayTest, LetsGoWhenNothingIsThereToCharge) {
  run->shell.Playing = true;
  run->shell.Input.MouseLeft = true;
  DriveAutoplay(*run, state);
  EXPECT_FALSE(Input().MouseLeft);
  EXPECT_FALSE(Input().MouseRight);
}

}  // namespace
}  // namespace voq::shell

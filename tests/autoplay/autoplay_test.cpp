/*
 * Checks the mouse input that DriveAutoplay writes into the loop, from the intro through the menus
 * and a game to the staff roll. Many tests pose a scene and tick by hand and call DriveAutoplay
 * alone, so nothing else moves the scene on; the title and game tests also run real frames. The
 * autoplay state lives in the fixture and carries over from call to call within a test, as it
 * would from frame to frame.
 */
#include "autoplay/autoplay.h"

#include <gtest/gtest.h>

#include "autoplay/gunner.h"
#include "loop/input_handlers.h"
#include "loop/main_loop.h"
#include "loop/start_options.h"
#include "run.h"
#include "support/fake_platform.h"
#include "support/print_types.h"

namespace voq::autoplay {
namespace {

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loop::AttachPlatform(*run, platform);
    loop::FormCreate(*run);
    loop::StartLoop(*run);
  }

  // Jumps straight to a moment of a scene. The input and the autoplay state are left as they were,
  // so the pointer and held buttons carry over from the call before.
  void Scene(loop::Scene id, int32_t step, int32_t tick) {
    run->loop.Playing = false;
    run->loop.SceneId = id;
    run->loop.SceneStep = step;
    run->loop.SceneTick = tick;
  }

  const loop::InputState& Input() const { return run->loop.Input; }
  // MouseY lies 8 pixels above the playfield row it stands for: 152 is row 160.
  int32_t PointerRow() const { return Input().MouseY + 8; }  // playfield pixels

  // The real loop: the player's input, then the frame.
  void Frame() {
    // The input has to be in place before RunFrame, which acts on it in the same frame.
    DriveAutoplay(*run, state);
    loop::RunFrame(*run);
  }

  std::unique_ptr<voq::Run> run = MakeRun();
  testing::FakePlatform platform;
  AutoplayState state{};
};

TEST_F(AutoplayTest, WatchesTheIntroAndTheBossDestructionWithoutTouchingAButton) {
  for (const loop::Scene scene : {loop::Scene::Intro, loop::Scene::BossDestruction}) {
    for (int32_t tick = 0; tick <= 400; ++tick) {
      Scene(scene, 0, tick);
      DriveAutoplay(*run, state);
      ASSERT_FALSE(Input().MouseLeft || Input().MouseRight) << scene << " tick " << tick;
    }
  }
}

TEST_F(AutoplayTest, ReadsEachReportToItsEndThenLeavesWithTheRightButton) {
  struct Case {
    loop::Scene scene;
    int32_t hintTick;  // the tick from which the skip hint is shown
  };
  for (const Case c :
       {Case{loop::Scene::GameOverReport, 406}, Case{loop::Scene::AllClearReport, 106}}) {
    // The button goes down exactly 100 ticks after the hint appears: not at 505 but at 506 for the
    // game over report, not at 205 but at 206 for the all clear one.
    Scene(c.scene, 0, c.hintTick + 99);
    DriveAutoplay(*run, state);
    EXPECT_FALSE(Input().MouseRight) << c.scene;
    Scene(c.scene, 0, c.hintTick + 100);
    DriveAutoplay(*run, state);
    EXPECT_TRUE(Input().MouseRight) << c.scene;
    EXPECT_FALSE(Input().MouseLeft) << c.scene;
  }
}

TEST_F(AutoplayTest, PressesTheButtonAgainWhenAReportClearsIt) {
  // Tick 300 is well past the 206 at which this report is left, so the first call already presses
  // the button. The second must set it again at the same tick, not rely on having pressed it once.
  Scene(loop::Scene::AllClearReport, 0, 300);
  DriveAutoplay(*run, state);
  run->loop.Input.MouseRight = false;  // as the report does with a button held over from the fight
  DriveAutoplay(*run, state);
  EXPECT_TRUE(Input().MouseRight);
}

TEST_F(AutoplayTest, ShowsTheTitleMenuOffThenClicksScoreAttackWithThePointerOnIt) {
  loop::ApplyStartOptions(*run, loop::StartPoint::Title, front::DisplayPreset::None);
  int32_t frames = 0;
  int32_t menuFrames = 0;
  bool pressed = false;
  // The limit of 600 frames ends the test if the menu is never left; the checks after the loop
  // then fail.
  while (!run->loop.Playing && frames < 600) {
    Frame();
    ++frames;
    if (run->loop.SceneStep == 2) ++menuFrames;
    // Only the first press is examined, since later frames may hold the button or move the
    // pointer.
    if (Input().MouseLeft && !pressed) {
      pressed = true;
      EXPECT_LE(PointerRow(), 167);  // on the "score attack" row
      EXPECT_GE(PointerRow(), 160);
      EXPECT_GE(Input().MouseX + 8, 224);  // over its caption
      EXPECT_GE(menuFrames, 150);
    }
  }
  EXPECT_TRUE(run->loop.Playing);
  EXPECT_LT(frames, 300);
}

TEST_F(AutoplayTest, StrollsThroughTheGlowBandWhileTheMenuIsShown) {
  // Both start at the far end from what they look for, so the first row sampled replaces them.
  int32_t lowest = 320, highest = 0;
  for (int32_t tick = 0; tick < 150; ++tick) {
    Scene(loop::Scene::Title, 2, tick);
    DriveAutoplay(*run, state);
    EXPECT_FALSE(Input().MouseLeft);
    if (tick < 40) continue;  // still gliding in from where the pointer was
    lowest = std::min(lowest, PointerRow());
    highest = std::max(highest, PointerRow());
  }
  EXPECT_GE(lowest, 32);  // the band's rows 32 .. 127
  EXPECT_LE(highest, 127);
  // A pointer standing still inside the band would pass the two checks above; it must also cover
  // more than 40 of the 96 rows.
  EXPECT_GT(highest - lowest, 40);
}

TEST_F(AutoplayTest, LeavesTheRankingViewByItsBottomRowAfterTheFireworks) {
  Scene(loop::Scene::RankingView, 0, 0);
  // Stays -1 if no click comes, which fails the check against 300 below.
  int32_t clickTick = -1;
  for (int32_t tick = 1; tick < 400 && clickTick < 0; ++tick) {
    run->loop.SceneTick = tick;
    DriveAutoplay(*run, state);
    if (Input().MouseLeft) clickTick = tick;
  }
  EXPECT_GE(clickTick, 300);
  EXPECT_GE(Input().MouseY / 8, 34);  // the rows that select "exit"
}

TEST_F(AutoplayTest, PaintsGlowsAlongTheStaffRollAndWatchesItToTheEnd) {
  int32_t painted = 0;
  for (int32_t tick = 1; tick <= 2200; ++tick) {
    Scene(loop::Scene::Ending, 0, tick);
    DriveAutoplay(*run, state);
    ASSERT_FALSE(Input().MouseRight) << tick;
    if (Input().MouseLeft) {
      ++painted;
      EXPECT_LE(tick, 1852) << "the glows only show during the roll";
    }
  }
  // Without this, an autoplay that never painted would pass, as the check inside the loop runs
  // only on a press.
  EXPECT_GT(painted, 300);
}

TEST_F(AutoplayTest, PlaysAGameByTheGunnersOrdersWithThePointerOnItsCell) {
  loop::ApplyStartOptions(*run, loop::StartPoint::Game, front::DisplayPreset::None);
  for (int32_t i = 0; i < 1000; ++i) {
    // Planned before DriveAutoplay and RunFrame so that both plans start from the same game state;
    // after the frame the enemies have moved and the orders could differ. This relies on
    // PlanGunnery changing nothing in the run.
    const GunnerOrders orders = PlanGunnery(*run);
    DriveAutoplay(*run, state);
    ASSERT_EQ(Input().MouseX, orders.CellX) << i;
    ASSERT_EQ(Input().MouseY, orders.CellY) << i;
    ASSERT_EQ(Input().MouseLeft, orders.Fire) << i;
    ASSERT_EQ(Input().MouseRight, orders.Heb) << i;
    loop::RunFrame(*run);
  }
  EXPECT_GT(run->game.Kills, 0);
}

}  // namespace
}  // namespace voq::autoplay

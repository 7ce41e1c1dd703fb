#include "front/result_scenes.h"

#include <gtest/gtest.h>

#include <string>

#include "front/ranking_fixture.h"
#include "game/game.h"
#include "loop/main_loop.h"
#include "support/print_types.h"

namespace voq::front {
namespace {

using testing::EncodeScores;
using testing::FileScores;
using testing::kDefaultScores;
using testing::ReadBytes;
using testing::TableScores;
using testing::WriteBytes;

// A game lost while the boss makes its last retreat: the game-over report
// runs the boss on, the retreat ends, the final step pays the bonus and the
// all-clear report follows. The game is one game, ranked once, with the score
// it ended with.
TEST(ResultScenes, AGameLostInTheBossesLastRetreatIsRankedOnceWithItsFinalScore) {
  testing::RankingRig rig;
  WriteBytes(rig.file, EncodeScores(kDefaultScores));
  voq::Run& run = *rig.run;
  loop::FormCreate(run);
  game::NewGame(run);
  game::GameState& g = run.game;
  g.GameScore = 15000;
  g.BossPhase = true;
  g.BossStage = 9;     // the barrage, the last stage
  g.BossRetreat = 20;  // ends while the base burns (report ticks 31 to 119)
  game::ObjectRecord& boss = g.Enemies[game::kBossSlot];
  boss = {};
  boss.Kind = 12;
  boss.X = 7680;
  boss.Y = 768;
  boss.Hp = 9999;
  run.loop.Playing = false;
  loop::ChangeScene(run.loop, loop::Scene::GameOverReport);

  loop::SceneDispatch(run);
  EXPECT_EQ(run.report.ReportRank, 0);
  EXPECT_EQ(FileScores(rig.file)[0], 15000) << "the game-over report ranks the game at once";
  int32_t frames = 0;
  while (!(run.loop.SceneId == loop::Scene::AllClearReport && run.loop.SceneTick == 1) &&
         frames < 100000) {
    loop::SceneDispatch(run);
    ++frames;
  }
  ASSERT_EQ(run.loop.SceneId, loop::Scene::AllClearReport) << "after " << frames << " frames";
  const int32_t finalScore = g.GameScore;
  ASSERT_GT(finalScore, 15000) << "the bonus was paid";

  const RankedScores once = {finalScore, 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000};
  EXPECT_EQ(TableScores(run), once);
  EXPECT_EQ(FileScores(rig.file), once);
  EXPECT_EQ(run.report.ReportRank, 0);
}

TEST(ResultScenes, ALossThatStandsKeepsItsPlaceWhenALaterGameIsWon) {
  testing::RankingRig rig;
  WriteBytes(rig.file, EncodeScores(kDefaultScores));
  voq::Run& run = *rig.run;
  loop::FormCreate(run);
  game::NewGame(run);
  run.game.GameScore = 15000;
  loop::ChangeScene(run.loop, loop::Scene::GameOverReport);
  loop::SceneDispatch(run);
  run.loop.Input.MouseRight = true;  // skips the report: back to the title
  loop::SceneDispatch(run);
  ASSERT_EQ(run.loop.SceneId, loop::Scene::Title);

  run.loop.Input.MouseRight = false;
  game::NewGame(run);
  run.game.GameScore = 12000;
  loop::ChangeScene(run.loop, loop::Scene::AllClearReport);
  loop::SceneDispatch(run);
  EXPECT_EQ(run.report.ReportRank, 1);
  EXPECT_EQ(FileScores(rig.file),
            (RankedScores{15000, 12000, 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000}));
}

}  // namespace
}  // namespace voq::front

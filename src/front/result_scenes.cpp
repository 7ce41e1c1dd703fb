#include "front/result_scenes.h"

#include <algorithm>

#include "front/ranking.h"
#include "present/reports.h"
#include "run.h"

namespace voq::front {

namespace {

// Before anything else of the report's first tick, so that the ranking file's
// random digits are drawn ahead of the report's own draws.
void EnterRankingOnFirstTick(Run& run) {
  if (run.loop.SceneTick != 1) return;
  run.ranking.RankingTable[kCandidateSlot].Score = run.game.GameScore;
  run.report.ReportRank = InsertRanking(run);
}

void KeepTableBeforeGameOver(RankingState& ranking) {
  std::copy_n(ranking.RankingTable.begin(), kRankedSlots, ranking.TableBeforeGameOver.begin());
  ranking.GameOverRanked = true;
}

// The game the game-over report ranked was won after all: its entry goes
// before the game is ranked with its final score.
void WithdrawGameOverEntry(RankingState& ranking) {
  if (!ranking.GameOverRanked) return;
  std::copy(ranking.TableBeforeGameOver.begin(), ranking.TableBeforeGameOver.end(),
            ranking.RankingTable.begin());
  ranking.GameOverRanked = false;
}

}  // namespace

void GameOverReportScene(Run& run) {
  if (run.loop.SceneTick == 1) KeepTableBeforeGameOver(run.ranking);
  EnterRankingOnFirstTick(run);
  present::GameOverReportStep(run);
  // Back at the title the loss stands; only the boss's final step leaves otherwise.
  if (run.loop.SceneId == loop::Scene::Title) run.ranking.GameOverRanked = false;
}

void AllClearReportScene(Run& run) {
  if (run.loop.SceneTick == 1) WithdrawGameOverEntry(run.ranking);
  EnterRankingOnFirstTick(run);
  present::AllClearReportStep(run);
}

}  // namespace voq::front

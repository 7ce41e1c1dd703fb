#include "front/result_scenes.h"

#include "front/ranking.h"
#include "present/reports.h"
#include "run.h"

namespace voq::front {

namespace {

// Before anything else of the report's first tick, so that the ranking file's
// random digits are drawn ahead of the report's own draws.
void EnterRankingOnFirstTick(Run& run) {
  if (run.shell.SceneTick != 1) return;
  run.ranking.RankingTable[kCandidateSlot].Score = run.game.GameScore;
  run.report.ReportRank = InsertRanking(run);
}

}  // namespace

void GameOverReportScene(Run& run) {
  EnterRankingOnFirstTick(run);
  present::GameOverReportStep(run);
}

void AllClearReportScene(Run& run) {
  EnterRankingOnFirstTick(run);
  present::AllClearReportStep(run);
}

}  // namespace voq::front

#include "loop/game_at_stake.h"

#include <gtest/gtest.h>

namespace voq::loop {
namespace {

TEST(IsGameAtStake, FromTheGamesFirstFrameUntilItsReportEntersTheScore) {
  struct Case {
    bool playing;
    int32_t scene;
    int32_t tick;
    bool atStake;
  };
  const Case cases[] = {
      {false, kSceneIntro, 5, false},
      {false, kSceneTitle, 300, false},
      {false, kSceneRankingView, 3, false},
      {true, kSceneTitle, 300, true},  // gameplay keeps the title's scene number
      {false, kSceneBossDestruction, 40, true},
      {false, kSceneEnding, 900, true},
      {false, kSceneGameOverReport, 0, true},  // the first tick enters the score
      {false, kSceneGameOverReport, 1, false},
      {false, kSceneAllClearReport, 0, true},
      {false, kSceneAllClearReport, 2, false},
  };
  for (const Case& c : cases) {
    LoopState s{};
    s.Playing = c.playing;
    s.SceneId = c.scene;
    s.SceneTick = c.tick;
    EXPECT_EQ(IsGameAtStake(s), c.atStake) << "scene " << c.scene << " tick " << c.tick;
  }
}

}  // namespace
}  // namespace voq::loop

/*
 * Checks, over a table of loop states, when IsGameAtStake reports a game that would be lost:
 * during play, the closing scenes and a report that has not ticked yet.
 */
#include "loop/game_at_stake.h"

#include <gtest/gtest.h>

namespace voq::loop {
namespace {

TEST(IsGameAtStake, FromTheGamesFirstFrameUntilItsReportEntersTheScore) {
  struct Case {
    bool playing;
    Scene scene;
    int32_t tick;
    bool atStake;
  };
  const Case cases[] = {
      {false, Scene::Intro, 5, false},
      {false, Scene::Title, 300, false},
      {false, Scene::RankingView, 3, false},
      {true, Scene::Title, 300, true},  // gameplay keeps the title's scene number
      {false, Scene::BossDestruction, 40, true},
      {false, Scene::Ending, 900, true},
      {false, Scene::GameOverReport, 0, true},  // the first tick enters the score
      {false, Scene::GameOverReport, 1, false},
      {false, Scene::AllClearReport, 0, true},
      {false, Scene::AllClearReport, 2, false},
  };
  for (const Case& c : cases) {
    // The other fields stay zeroed, so the answer can come only from these three; Title at tick
    // 300 gives both answers, depending on Playing.
    LoopState s{};
    s.Playing = c.playing;
    s.SceneId = c.scene;
    s.SceneTick = c.tick;
    EXPECT_EQ(IsGameAtStake(s), c.atStake)
        << "scene " << static_cast<int32_t>(c.scene) << " tick " << c.tick;
  }
}

}  // namespace
}  // namespace voq::loop

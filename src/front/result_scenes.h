// The result reports as scenes: scene 5 after a loss, scene 8 after the boss.
// On its first tick a report enters the game's score in the ranking (which is
// saved at once); the report itself shows the place it took.
#pragma once

namespace voq {
struct Run;
}

namespace voq::front {

void GameOverReportScene(Run& run);
void AllClearReportScene(Run& run);

}  // namespace voq::front

// The result reports that end every game: scene 5 after a loss, scene 8 after
// the boss. The scenes enter the score in the ranking before the first step
// (front/result_scenes.h); the steps show the place it took.
#pragma once

#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::present {

void GameOverReportStep(Run& run);
void AllClearReportStep(Run& run);

// The first scene tick that shows the report's last line, the skip hint.
int32_t GameOverSkipHintTick();
int32_t AllClearSkipHintTick();

}  // namespace voq::present

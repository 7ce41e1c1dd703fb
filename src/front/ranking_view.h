// Scene 4: the ranking table over fireworks.
#pragma once

#include <cstdint>

#include "front/menu_point.h"

namespace voq {
struct Run;
}

namespace voq::front {

void RankingViewScene(Run& run);

// Whether the pointer's MouseY picks the bottom row, "exit", back to the title.
bool IsRankingExitRowAt(int32_t mouseY);

// The middle of the "exit" caption.
MenuPoint RankingExitCentre();

}  // namespace voq::front

// Scene 4: the ranking table over fireworks.
#pragma once

namespace voq {
struct Run;
}

namespace voq::front {

void RankingViewStep(Run& run);

}  // namespace voq::front

// Scene 7: the death of the boss.
#pragma once

namespace voq {
struct Run;
}

namespace voq::present {

void BossDestructionStep(Run& run);

}  // namespace voq::present

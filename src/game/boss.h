// The boss's stage machine and the launching of enemies.
#pragma once

#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::game {

inline constexpr int32_t kTableValue = -1;  // speed or hit points from the tables

void UpdateBoss(Run& run);

// An enemy centred on (x, y) in the first free slot 0..62, with its warp-in ring and jets.
void SpawnEnemy(Run& run, int32_t kind, int32_t x, int32_t y, int32_t angle, int32_t speed,
                int32_t hp);

}  // namespace voq::game

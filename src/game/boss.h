// The boss's stage machine and the launching of enemies.
#pragma once

#include <cstdint>

#include "base/units.h"
#include "game/enemies.h"

namespace voq {
struct Run;
}

namespace voq::game {

inline constexpr int32_t kTableValue = -1;  // speed or hit points from the tables

// Where the boss waits between stages and meets its end.
inline constexpr int32_t kBossHomeX = base::SubPixels(120), kBossHomeY = base::SubPixels(12);
// A stage's time limit, how long a retreat lasts and the warning before the
// boss comes in, in frames.
inline constexpr int32_t kBossStageFrames = 4000;
inline constexpr int32_t kBossRetreatFrames = 60;
inline constexpr int32_t kBossWarningFrames = 320;
// Hit points it is given every frame while shots must not bring it down.
inline constexpr int32_t kBossUntouchableHp = 9999;

void UpdateBoss(Run& run);

// A spark falling from the middle of the boss's hull, as it does while it is hurt.
void SpawnBossSpark(Run& run);

// An enemy centred on (x, y) in the first free slot 0..62, with its warp-in ring and jets.
void SpawnEnemy(Run& run, EnemyKind kind, int32_t x, int32_t y, int32_t angle, int32_t speed,
                int32_t hp);

}  // namespace voq::game

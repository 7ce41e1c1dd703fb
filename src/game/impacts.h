// Enemies that get past the bottom fall onto the shield; a used-up shield ends the game.
#pragma once

#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::game {

// The boss falling on the base does this much damage; an enemy's fall slows
// by this much per point of damage it does.
inline constexpr int32_t kBossImpactDamage = 100;
inline constexpr int32_t kSpeedPerDamage = 16;

void UpdateImpacts(Run& run);

}  // namespace voq::game

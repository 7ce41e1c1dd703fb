// Enemies that get past the bottom fall onto the shield; a used-up shield ends the game.
#pragma once

#include <cstdint>

#include "game/game_state.h"

namespace voq {
struct Run;
}

namespace voq::game {

// An enemy whose top reaches this pixel row leaves the field and falls on the base.
inline constexpr int32_t kImpactRow = 318;

// What an enemy takes off the shield when it falls, by its values as it leaves the field.
int32_t ImpactDamage(const ObjectRecord& enemy);

void UpdateImpacts(Run& run);

}  // namespace voq::game

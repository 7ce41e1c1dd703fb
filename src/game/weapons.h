// The player's gun: shots, the HEB and its charge.
#pragma once

namespace voq {
struct Run;
}

namespace voq::game {

void UpdatePlayerWeapons(Run& run);

}  // namespace voq::game

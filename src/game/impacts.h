// Enemies that get past the bottom fall onto the shield; a used-up shield ends the game.
#pragma once

namespace voq {
struct Run;
}

namespace voq::game {

void UpdateImpacts(Run& run);

}  // namespace voq::game

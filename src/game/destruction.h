// The explosion composition of a destroyed enemy.
#pragma once

#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::game {

// x, y: top-left of the destroyed object in sub-pixels.
void DestroyEffect(Run& run, int32_t x, int32_t y, int32_t kind, int32_t angle, int32_t speed);

}  // namespace voq::game
